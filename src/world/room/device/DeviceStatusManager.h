#pragma once

#include "foundation/core/device/BatteryInformation.h"
#include "foundation/core/device/WifiInformation.h"
#include "platform/scene/Component.h"

namespace atrium::room {

/// The one watcher of the battery, the network, the volume and the two servers. It stands in the start-up scene, and
/// is what tells the gateway that the device is online.
class DeviceStatusManager : public scene::Component {
public:
    static Ref<DeviceStatusManager>& Instance() { return Slot<Ref<DeviceStatusManager>>(); }
    /// Whether any network is reachable. The answer may be up to five seconds old.
    static bool IsConnected();

    float BatterLevel() const { return _batteryInformation.Level(); }
    core::BatteryStatusEnum BatteryState() const { return _batteryInformation.BatteryState(); }
    core::WifiInformationSignalStrength WifiSignalStrength() const { return _wifiInformation.Strength(); }
    const std::string& WifiSsid() const { return _wifiSsid; }
    bool HasInternetConnection() const { return _wifiInformation.HasInternetConnection(); }
    /// The room service, and the back end.
    bool IsConnectedToPhotonServer() const { return _isConnectedToPhotonServer; }
    bool IsConnectedToZarnServer() const { return _isConnectedToZarnServer; }
    float VolumeLevel() const { return _reportedVolume; }

    Event<float> OnBatterLevelChanged;
    Event<core::BatteryStatusEnum> OnBatteryStatusChanged;
    Event<core::WifiInformationSignalStrength> OnWifiSignalStrengthChanged;
    Event<const std::string&> OnWifiSsidChanged;
    Event<bool> OnHasInternetConnectionChanged;
    Event<bool> OnIsConnectedToPhotonServerChanged, OnIsConnectedToZarnServerChanged;
    Event<float> OnVolumeLevelChanged;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFocus(bool focused) override;
    int Order() const override { return -100; }
    void _check();
    Task<> _askBackEnd();
    void _checkHardware();
    void _setBackEndConnected(bool connected);
    void _readSsid();
    void _onReachabilityChanged();

    core::BatteryInformation _batteryInformation;
    core::WifiInformation _wifiInformation;
    std::string _wifiSsid;
    bool _isConnectedToPhotonServer = false, _isConnectedToZarnServer = false;
    float _volumeLevel = -1, _reportedVolume = -1;
};

}  // namespace atrium::room
