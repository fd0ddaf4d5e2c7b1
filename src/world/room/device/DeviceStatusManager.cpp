/*
 * Watches the device and the two servers, and raises an event when a value changes. One timer
 * checks the servers every second, a slower one reads battery, network and volume, and the
 * information objects pass their own changes on through the handlers attached in `OnCreate`. The
 * static `IsConnected` stands apart from this: it asks the network port and caches the answer, so
 * it works without an instance.
 */
#include "world/room/device/DeviceStatusManager.h"

#include <cmath>

#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/net/Network.h"
#include "platform/relay/Client.h"

namespace atrium::room {

namespace {

// The offset puts the hardware checks between two server checks: they run at 1.5 s, 11.5 s and so
// on, the others at 1 s, 2 s, 3 s.
constexpr float kCheckInterval = 1, kHardwareInterval = 10 * kCheckInterval, kHardwareOffset = 0.5f;
constexpr float kFloatTolerance = 0.01f;
constexpr double kConnectivityCacheDuration = 5;

struct Reachability {
    bool isConnected = false;
    // Far enough in the past for the first call to read: at time 0 the age is 100 s, above the
    // limit of 5 s.
    double readAt = -100;
};

class Connectivity final : public api::IConnectivity {
    bool IsConnected() override { return DeviceStatusManager::IsConnected(); }
};

}  // namespace

bool DeviceStatusManager::IsConnected() {
    auto& cache = Slot<Reachability>();
    if (Time::Now() - cache.readAt >= kConnectivityCacheDuration) {
        auto* network = FindPort<net::INetwork>();
        // A missing network port counts as unreachable, and that answer is cached like any other.
        cache = {network && network->IsReachable(), Time::Now()};
    }
    return cache.isConnected;
}

void DeviceStatusManager::OnCreate() {
    Instance() = this;
    // One that the app was given beforehand stays.
    if (!FindPort<api::IConnectivity>()) Provide<api::IConnectivity>(std::make_shared<Connectivity>());
    _batteryInformation.OnLevelChanged.Add(this, [this] { OnBatterLevelChanged(BatterLevel()); });
    _batteryInformation.OnStateChanged.Add(this, [this] { OnBatteryStatusChanged(BatteryState()); });
    _wifiInformation.OnStrengthChanged.Add(this, [this] { OnWifiSignalStrengthChanged(WifiSignalStrength()); });
    _wifiInformation.OnSsidChanged.Add(this, [this] {
        // Comes before the event, so that listeners get the name without its quotation marks.
        _readSsid();
        OnWifiSsidChanged(_wifiSsid);
    });
    _wifiInformation.OnHasInternetConnectionChanged.Add(this, &DeviceStatusManager::_onReachabilityChanged);
    // The first checks follow the subscriptions, so that what they find reaches the handlers
    // above. The timers start later, in `OnStart`.
    _check();
    _checkHardware();
}

void DeviceStatusManager::OnStart() {
    CallEvery("_check", kCheckInterval, kCheckInterval, {this, &DeviceStatusManager::_check});
    CallEvery("_checkHardware", kCheckInterval + kHardwareOffset, kHardwareInterval,
              {this, &DeviceStatusManager::_checkHardware});
}

void DeviceStatusManager::OnFocus(bool focused) {
    if (focused) _wifiInformation.Update();
}

void DeviceStatusManager::_check() {
    const bool connected = relay::Client::Current().IsConnected();
    // The exchange stores the new state before the event, so a listener that asks the manager sees
    // the value it was told.
    if (std::exchange(_isConnectedToPhotonServer, connected) != connected)
        OnIsConnectedToPhotonServerChanged(connected);
    if (api::ApiV2::Current()) {
        // Not awaited: the rest of the check goes on, and the flag follows when the answer
        // arrives.
        _askBackEnd();
    } else {
        _setBackEndConnected(false);
    }
    _reportedVolume = _volumeLevel;
}

Task<> DeviceStatusManager::_askBackEnd() {
    try {
        // An answer that carries an error counts as disconnected, just as a failed request does.
        _setBackEndConnected((co_await api::Core::GetNetworkConfig()).error.empty());
    } catch (const api::RequestFailure&) {
        _setBackEndConnected(false);
    }
}

void DeviceStatusManager::_checkHardware() {
    _batteryInformation.Update();
    if (!relay::Client::Current().InRoom()) _wifiInformation.Update();
    _volumeLevel = core::DeviceInfo::VolumeLevel();
    // The reported volume starts at -1, so even a first reading of 0 differs by 1 and is
    // announced.
    if (std::abs(_volumeLevel - _reportedVolume) > kFloatTolerance)
        OnVolumeLevelChanged(_reportedVolume = _volumeLevel);
    _readSsid();
}

void DeviceStatusManager::_setBackEndConnected(bool connected) {
    if (std::exchange(_isConnectedToZarnServer, connected) != connected) OnIsConnectedToZarnServerChanged(connected);
}

void DeviceStatusManager::_readSsid() {
    // An empty name leaves the last known one in place.
    if (!_wifiInformation.Ssid().empty()) _wifiSsid = Replace(_wifiInformation.Ssid(), "\"", "");
}

void DeviceStatusManager::_onReachabilityChanged() {
    OnHasInternetConnectionChanged(HasInternetConnection());
    if (!HasInternetConnection()) {
        core::Signals::Dispatch(model::PLAY_SYSTEM_SOUND, model::SystemSoundsEnum::WifiProblems);
    }
}

}  // namespace atrium::room
