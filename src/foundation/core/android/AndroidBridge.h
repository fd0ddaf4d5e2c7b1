#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/OrderedMap.h"
#include "platform/base/Slot.h"

namespace atrium::core {

/// A request to start an activity.
struct Intent {
    std::string packageName, className, action;
    OrderedMap<std::string, std::string> extras;
};

/// The system's music volume, in steps.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    /// Called on a worker thread. Nothing when that thread cannot attach itself to the virtual machine.
    virtual std::optional<int> GetStreamVolume() = 0;
    virtual int GetStreamMaxVolume() = 0;
    virtual void SetStreamVolume(int volume, int flags) = 0;
};

/// The port for everything that is a Java call on a headset. This base is the desktop's: it has no serial, no other
/// apps and no plugins, and keeps the volume itself.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    /// The one that was provided, or else the desktop's.
    static AndroidBridge& Current();

    virtual std::string BuildSerial() { return {}; }
    virtual bool HasPermission(std::string_view permission) { return true; }

    /// Asks the user; `HasPermission` tells the answer, once there is one.
    virtual void RequestPermission(std::string_view permission) {}
    /// The intent that started this app.
    virtual Intent GetIntent() { return {}; }
    /// Nothing when the package is not installed.
    virtual std::optional<Intent> GetLaunchIntentForPackage(const std::string& packageName) { return std::nullopt; }
    virtual void StartActivity(const Intent& intent) {}

    /// Null when the service cannot be had.
    virtual std::shared_ptr<IAudioManager> GetAudioManager();
    /// A handle on the instance of a plugin class; null when there is none.
    virtual std::shared_ptr<void> GetPluginInstance(const std::string& className) { return nullptr; }
};

}  // namespace atrium::core
