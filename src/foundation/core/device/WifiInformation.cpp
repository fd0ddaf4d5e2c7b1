/*
 * Keeps the last known reachability, signal band and network name, and raises an event for each
 * when its value changes. `Update` polls the first; `SetSignal` is handed the other two. Apart
 * from these, `WifiInfo` gives out the shared plugin object and a record of the connection.
 */
#include "foundation/core/device/WifiInformation.h"

#include <algorithm>

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/device/Devices.h"
#include "platform/base/Settings.h"
#include "platform/net/Network.h"

namespace atrium::core {

namespace {

constexpr int kBandEdges[] = {WifiInformation::Excellent, WifiInformation::Good,       WifiInformation::Reliable,
                              WifiInformation::Weak,      WifiInformation::Unreliable, WifiInformation::Low};

struct WifiPlugin {
    std::shared_ptr<void> instance = AndroidBridge::Current().GetPluginInstance(Setting("wifiPluginClass"));
};

}  // namespace

std::shared_ptr<void> WifiInfo::PluginInstance() {
    return Slot<WifiPlugin>().instance;
}

std::optional<WifiInfoObject> WifiInfo::GetWifiInfoObject() {
    // Off Android no permission is asked for: the first five fields read "N/A" and the others stay
    // empty.
    if (Devices::RunningPlatform() != PlatformEnum::Android) {
        const char* none = WifiInformation::kNotAvailable;
        return WifiInfoObject{none, none, none, none, none};
    }
    if (!AndroidBridge::Current().HasPermission("android.permission.ACCESS_FINE_LOCATION")) return std::nullopt;
    return WifiInfoObject{};
}

void WifiInformation::Update() {
    auto* network = FindPort<net::INetwork>();
    bool reachable = network && network->IsReachable();
    // The new value is stored before the event is raised, so a handler already reads the new
    // state.
    if (std::exchange(_hasInternetConnection, reachable) != reachable) OnHasInternetConnectionChanged();
}

void WifiInformation::SetSignal(const std::string& ssid, int level) {
    _strengthInt = level;
    // The band is settled before the name, so a handler of `OnStrengthChanged` still reads the
    // previous name.
    _updateStrength();
    if (std::exchange(_ssid, ssid) != ssid) OnSsidChanged();
}

/// Above `Excellent` counts as the best band.
void WifiInformation::_updateStrength() {
    // The number of edges at or above the level is used as the enum's value, so both lists must
    // keep the same order. A level of -65 is at or below -50 and -60 only, which gives 2, `Good`.
    auto band = WifiInformationSignalStrength(
        std::ranges::count_if(kBandEdges, [&](int edge) { return _strengthInt <= edge; }));
    if (std::exchange(_strength, band) != band) OnStrengthChanged();
}

}  // namespace atrium::core
