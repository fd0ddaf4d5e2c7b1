#include "foundation/core/device/WifiInformation.h"

#include <algorithm>

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/device/Devices.h"
#include "platform/base/Settings.h"
#include "platform/net/Network.h"

namespace atrium::core {

namespace {

/// In dBm. A level belongs to the first band whose edge it is above.
constexpr int kBandEdges[] = {-50, -60, -67, -70, -80, -90};

struct WifiPlugin {
    std::shared_ptr<void> instance = AndroidBridge::Current().GetPluginInstance(Setting("wifiPluginClass"));
};

}  // namespace

std::shared_ptr<void> WifiInfo::PluginInstance() {
    return Slot<WifiPlugin>().instance;
}

std::optional<WifiInfoObject> WifiInfo::GetWifiInfoObject() {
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
    if (std::exchange(_hasInternetConnection, reachable) != reachable) OnHasInternetConnectionChanged();
}

void WifiInformation::SetSignal(const std::string& ssid, int level) {
    auto band =
        WifiInformationSignalStrength(std::ranges::count_if(kBandEdges, [&](int edge) { return level <= edge; }));
    if (std::exchange(_strength, band) != band) OnStrengthChanged();
    if (std::exchange(_ssid, ssid) != ssid) OnSsidChanged();
}

}  // namespace atrium::core
