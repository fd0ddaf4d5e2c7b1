#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Event.h"

namespace atrium::core {

enum class WifiInformationSignalStrength { Maximum, Excellent, Good, Reliable, Weak, Unreliable, Low, NotAvailable };

struct WifiInfoObject {
    std::string ssid, bssid, signalStrength, didAutoJoin, isSecure;
    std::string describeContents, frequency, hiddenSSID, iPAddress, linSpeed, macAddress, networkID;
};

/// The headset's Wi-Fi plugin, whose class the setting "wifiPluginClass" names.
struct WifiInfo {
    /// Null where there is none.
    static std::shared_ptr<void> PluginInstance();
    /// Nothing without the permission to know the location. On a desktop it reads "N/A".
    static std::optional<WifiInfoObject> GetWifiInfoObject();
};

/// The last reading of the network. Its owner calls `Update`.
class WifiInformation {
public:
    static constexpr const char* kNotAvailable = "N/A";
    /// Signal levels in dBm. A level belongs to the band of the first of these below `Maximum` that it is above.
    static constexpr int Maximum = -30, Excellent = -50, Good = -60, Reliable = -67, Weak = -70, Unreliable = -80,
                         Low = -90;

    Event<> OnHasInternetConnectionChanged, OnStrengthChanged, OnSsidChanged;

    /// Reads whether the network is reachable, and nothing else.
    void Update();
    /// For a platform that can tell the network's name and its level in dBm.
    void SetSignal(const std::string& ssid, int level);

    bool HasInternetConnection() const { return _hasInternetConnection; }
    WifiInformationSignalStrength Strength() const { return _strength; }
    const std::string& Ssid() const { return _ssid; }

private:
    void _updateStrength();

    bool _hasInternetConnection = false;
    /// In dBm.
    int _strengthInt = 0;
    WifiInformationSignalStrength _strength = WifiInformationSignalStrength::NotAvailable;
    std::string _ssid;
};

}  // namespace atrium::core
