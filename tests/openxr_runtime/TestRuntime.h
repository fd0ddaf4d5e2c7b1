#pragma once

#include <openxr/openxr.h>

#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace atrium::test {

/// The far side of the OpenXR loader: a runtime without a device, which a test scripts and inspects.
/// Everything here is in OpenXR's own terms, and so right-handed.
struct TestRuntime {
    static constexpr int kEyeSize = 96;

    /// The process's one runtime: the loader can reach no other.
    static TestRuntime& Get();
    /// Its `xrEnumerateSwapchainImages`, to call without the loader.
    static const PFN_xrEnumerateSwapchainImages kListImages;

    // What it offers and reports.
    bool offersExtras = true;
    bool tracksHands = false;
    XrPosef head{{0, 0, 0, 1}, {0, 1.6f, 0}};
    std::array<XrPosef, 2> controllers{{{{0, 0, 0, 1}, {-0.2f, 1, 0}}, {{0, 0, 0, 1}, {0.2f, 1, 0}}}};
    /// By the Touch controller's paths, such as "/user/hand/right/input/squeeze/value".
    std::map<std::string, float> inputs;
    std::deque<XrSessionState> states;
    bool recenters = false;

    /// The `XrGraphicsBindingEGLMNDX` of the session that is being made.
    const void* graphicsBinding = nullptr;

    // What it has seen.
    int sessions = 0;
    int frames = 0;
    bool showsRoom = false;
    /// The last frame's pictures, four bytes a pixel.
    std::array<std::vector<uint8_t>, 2> eyes;
    std::set<std::string> profiles;
    std::vector<std::pair<std::string, float>> vibrations;
    float refreshRate = 0;
    XrFoveationLevelFB foveation = XR_FOVEATION_LEVEL_NONE_FB;
    /// Calls that came out of order.
    std::vector<std::string> faults;
};

}  // namespace atrium::test
