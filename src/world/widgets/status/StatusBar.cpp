/*
 * Builds a row of status icons on a canvas and keeps them in step with the device. The battery,
 * Wi-Fi and room parts follow the one `DeviceStatusManager`: once enabled, each shows a first
 * state and then subscribes to changes, under an owner object that lives until the part is
 * disabled. The volume part stands apart and asks the device on a timer. `AddStatusBar` lays out
 * the pictures and hands each part those it has to switch.
 */
#include "world/widgets/status/StatusBar.h"

#include <cmath>

#include "foundation/core/device/DeviceInfo.h"
#include "platform/canvas/Build.h"
#include "platform/scene/Tween.h"

namespace atrium::widgets {

using canvas::Place;
using room::DeviceStatusManager;
using scene::Node;

namespace {

constexpr float kShowRedAtValue = 0.2f, kColorSeconds = 0.1f;
constexpr float kVolumeTolerance = 0.02f, kVolumeInterval = 5;

Place At(float x, Vec2 size, float y = 0) {
    return Place::Pinned({0, 0.5f}, {x, y}, size);
}

}  // namespace

// Runs from `OnStart` as well, which gives a part a second try if there was no manager at the
// first. `_listening` is filled only when a manager is found, so after a successful first call the
// second does nothing, and no event is subscribed to twice.
void DeviceStatusUi::OnEnable() {
    if (!_listening && DeviceStatusManager::Instance()) Listen(*DeviceStatusManager::Instance(), &_listening.emplace());
}

void BatteryStateUi::Listen(DeviceStatusManager& status, Object* listener) {
    // Read once for each subscription. A level of 0 counts as having no battery, and the bar then
    // stays full and white.
    const bool hasBattery = core::DeviceInfo::BatteryLevel() > 0;
    const Action<> show{listener, [this, &status, hasBattery] {
                            const bool isCharging =
                                hasBattery && status.BatteryState() == core::BatteryStatusEnum::Charging;
                            bar->fillAmount = hasBattery ? status.BatterLevel() : 1;
                            loadingIndicator->SetEnabled(isCharging);
                            const Color healthy = isCharging ? kGreenBar : kWhite;
                            // A low level wins over charging: at 0.15 the bar is red even with the
                            // flash shown, while at 0.5 it is green when charging and white
                            // otherwise.
                            scene::Tween(bar, &canvas::Image::color,
                                         bar->fillAmount > kShowRedAtValue ? healthy : kRedBar, kColorSeconds);
                        }};
    show();
    status.OnBatterLevelChanged.Add(listener, show);
    status.OnBatteryStatusChanged.Add(listener, show);
}

void WifiInfoStrengthUi::Listen(DeviceStatusManager& status, Object* listener) {
    // Only reachability is read here, so a reachable network starts with all four bars lit, until
    // the first change of strength arrives.
    _showReachable(status.HasInternetConnection());
    status.OnWifiSignalStrengthChanged.Add(listener,
                                           [this](core::WifiInformationSignalStrength now) { _showStrength(now); });
    status.OnHasInternetConnectionChanged.Add(listener, [this](bool reachable) { _showReachable(reachable); });
}

void WifiInfoStrengthUi::_showStrength(core::WifiInformationSignalStrength strength) {
    // Indexed by the number of the enum's value, which must lie between 0 and 7. A value of 3
    // gives 2, so the two weakest bars are on and the others off.
    constexpr size_t kBarsByStrength[] = {4, 4, 3, 2, 2, 1, 0, 0};
    for (size_t i = 0; i < bars.size(); ++i) bars[i]->SetEnabled(i < kBarsByStrength[size_t(strength)]);
}

void WifiInfoStrengthUi::_showReachable(bool reachable) {
    connected->SetEnabled(reachable);
    for (const auto& bar : bars) bar->SetEnabled(reachable);
}

void WifiSsidUi::Listen(DeviceStatusManager& status, Object* listener) {
    const auto show = [this](const std::string& ssid) { textField->text = "SSID: " + ssid; };
    show(status.WifiSsid());
    status.OnWifiSsidChanged.Add(listener, show);
}

void RoomConnectionUi::OnCreate() {
    connected->SetEnabled(false);
    disconnected->SetEnabled(false);
}

void RoomConnectionUi::Listen(DeviceStatusManager& status, Object* listener) {
    const auto show = [this, &status] {
        // Both flags are read anew whichever event fires, so losing one server is enough to swap
        // the icons.
        const bool isConnected = status.IsConnectedToPhotonServer() && status.IsConnectedToZarnServer();
        connected->SetEnabled(isConnected);
        disconnected->SetEnabled(!isConnected);
    };
    show();
    status.OnIsConnectedToPhotonServerChanged.Add(listener, show);
    status.OnIsConnectedToZarnServerChanged.Add(listener, show);
}

void VolumeLevelUi::OnEnable() {
    Log::Info("**** enable Volume check");
    CallEvery("_check", kVolumeInterval, kVolumeInterval, {this, &VolumeLevelUi::_check});
}

void VolumeLevelUi::OnDisable() {
    Log::Info("**** disable Volume check");
    CancelCalls("_check");
}

void VolumeLevelUi::_check() {
    const float volume = core::DeviceInfo::VolumeLevel();
    // The comparison is with the level last shown, not the one last read, so slow changes add up:
    // from 0.50, a reading of 0.515 changes nothing, but 0.53 does. The start value of -1 lets the
    // first reading through.
    if (std::abs(volume - _lastVolumeLevel) > kVolumeTolerance) bar->fillAmount = _lastVolumeLevel = volume;
}

Node& AddStatusBar(Node& canvasNode, const Place& place) {
    using namespace graphics::theme;
    Node& row = canvas::AddRect(canvasNode, "StatusBar", place).GetNode();
    const auto icon = [&](const char* name, const char* glyph, float x, Color color) -> canvas::Text& {
        return canvas::AddIcon(row, name, glyph, At(x, {20, 20}), color);
    };
    row.Add<RoomConnectionUi>([&](RoomConnectionUi& ui) {
        ui.connected = icon("Connected", "cloud-check", 0, kBrightTeal);
        ui.disconnected = icon("Disconnected", "cloud-outline-off", 0, kDanger);
    });
    row.Add<WifiInfoStrengthUi>([&](WifiInfoStrengthUi& ui) {
        ui.connected = canvas::AddImage(row, "Online", At(30, {4, 4}, -6), kText, 2);
        for (size_t i = 0; i < ui.bars.size(); ++i) {
            // Heights run 7, 10, 13, 16. The offset of half a height less 8 puts the foot of each
            // bar 8 below the row's middle, level with the dot's.
            const float height = 7 + 3 * float(i);
            ui.bars[i] =
                canvas::AddImage(row, "Signal", At(36 + 6 * float(i), {4, height}, height / 2 - 8), kText, 1.5f);
        }
    });
    row.Add<WifiSsidUi>([&](WifiSsidUi& ui) {
        ui.textField = canvas::AddText(row, "Ssid", "", At(66, {100, 20}),
                                       {.size = 13, .color = kMutedText, .overflow = graphics::Overflow::Ellipsis});
    });
    icon("Speaker", "volume-high", 170, kText);
    row.Add<VolumeLevelUi>(
        [&](VolumeLevelUi& ui) { ui.bar = canvas::AddProgressBar(row, "Volume", At(193, {44, 6}), kText); });
    row.Add<BatteryStateUi>([&](BatteryStateUi& ui) {
        ui.loadingIndicator = icon("Charging", "flash", 242, kAmber);
        ui.loadingIndicator->SetEnabled(false);
        canvas::AddImage(row, "BatteryCase", At(262, {34, 17}), kMutedText, 4).borderWidth = 1.5f;
        canvas::AddImage(row, "BatteryTip", At(297, {3, 7}), kMutedText, 1);
        ui.bar = canvas::AddImage(row, "Battery", At(265, {28, 11}), kWhite, 2);
    });
    return row;
}

}  // namespace atrium::widgets
