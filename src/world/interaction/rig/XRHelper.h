#pragma once

#include <optional>

#include "platform/scene/Node.h"

namespace atrium::interaction {

/// Questions about the headset and the loaded rig.
class XRHelper {
public:
    static bool isPresent();
    static bool isVREnabled();
    /// The headset is the app's whenever one is there: there is nothing to switch or to load.
    static void setVREnabled(bool) {}
    static void LoadDeviceByName(const std::string&) {}
    static void LoadDeviceByName(const std::vector<std::string>&) {}
    /// The headset's maker, or else its name, as `FixDeviceName` gives it.
    static std::optional<std::string> model();
    static std::optional<std::string> loadedDeviceName() { return model(); }
    static std::vector<std::string> supportedDevices();

    static bool isSetupLoaded() { return bool(getSetupBoundaries()); }
    /// The play area.
    static Ref<scene::Node> getSetupBoundaries();

    /// One word, with each maker's present name.
    static std::string FixDeviceName(std::string name);
};

}  // namespace atrium::interaction
