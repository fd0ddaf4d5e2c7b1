#pragma once

// clang-format off
#define EGL_NO_X11
#define XR_USE_PLATFORM_EGL
#define XR_USE_GRAPHICS_API_OPENGL_ES
#include <EGL/egl.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
// clang-format on

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Math.h"

/// Calls a function of an extension: `ATRIUM_XR_CALL(runtime, xrCreateHandTrackerEXT)(session, &info, &tracker)`.
#define ATRIUM_XR_CALL(runtime, name) reinterpret_cast<PFN_##name>((runtime).Function(#name))

namespace atrium::xr::openxr {

class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws on a failure: "Could not <what> (<result>)".
void Check(XrResult result, std::string_view what);

/// From OpenXR's right-handed axes to ours.
Pose FromXr(const XrPosef& pose);
inline constexpr XrPosef kIdentity{{0, 0, 0, 1}, {0, 0, 0}};

/// Asks for the count and then for the items; `call` takes (capacity, count, items).
template <class T, class Call>
std::vector<T> Enumerate(std::string_view what, T blank, Call call) {
    uint32_t count = 0;
    Check(call(0, &count, nullptr), what);
    std::vector<T> items(count, blank);
    if (count > 0) Check(call(count, &count, items.data()), what);
    items.resize(count);
    return items;
}

/// An instance, with a session on the process's GL context. All other handles end with these two.
class Runtime {
public:
    /// Throws when there is no runtime, no headset, or no way to draw for it.
    Runtime();
    Runtime(const Runtime&) = delete;
    ~Runtime() { _close(); }

    bool Has(std::string_view extension) const { return _extensions.contains(extension); }
    PFN_xrVoidFunction Function(const char* name) const;
    XrPath Path(const std::string& text) const;

    XrInstance instance = XR_NULL_HANDLE;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    XrSession session = XR_NULL_HANDLE;
    /// With its origin on the floor.
    XrSpace playArea = XR_NULL_HANDLE;
    XrSpace head = XR_NULL_HANDLE;
    std::string systemName;
    bool tracksHands = false;

private:
    void _createInstance();
    void _findSystem();
    void _createSession();
    void _createSpaces();
    void _close();

    std::set<std::string, std::less<>> _extensions;
};

inline constexpr const char* kPicoControllersExtension = "XR_BD_controller_interaction";

}  // namespace atrium::xr::openxr
