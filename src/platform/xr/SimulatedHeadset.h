#pragma once

#include <map>
#include <string>

#include "platform/base/Event.h"
#include "platform/xr/IHeadset.h"

namespace atrium::xr {

/// A headset that reports whatever it is told to: by a test, or by the desktop's mouse and keyboard.
/// It starts running and worn, by someone who stands at the origin with a controller in each hand.
class SimulatedHeadset final : public IHeadset {
public:
    struct Vibration {
        Side side;
        float amplitude;
        float seconds;
    };

    static constexpr float kEyeHeight = 1.6f;
    /// Where an idle hand hangs, as seen from a level head.
    static Pose RestingHand(Side side);

    explicit SimulatedHeadset(DeviceFacts facts = DeviceProfile("Meta_Quest_3"));

    void PlaceController(Side side, const Pose& pose);
    /// Also touches the button, and pulls a trigger or grip all the way.
    void SetButton(Side side, Button button, bool pressed);
    /// Puts the controller down and shows a bare hand, each finger curled from 0 to 1.
    void ShowHand(Side side, const Pose& palm, const std::array<float, kFingerCount>& curls = {});
    /// Picks the controller up again.
    void HideHand(Side side);

    bool Start() override { return _running = true; }
    void Stop() override { _running = false; }
    bool IsRunning() const override { return _running; }
    const DeviceFacts& Facts() const override { return facts; }
    Battery GetBattery() const override { return battery; }
    float HeadBatteryLevel() const override { return headBatteryLevel; }
    float DisplayStatistic(std::string_view name) const override;
    TrackingState Poll() override;
    void Vibrate(Side side, float amplitude, float seconds) override { OnVibrated({side, amplitude, seconds}); }

    /// What the next frame sees. The eyes follow from the head.
    TrackingState state;
    DeviceFacts facts;
    Battery battery{0.8f, BatteryState::Discharging};
    float headBatteryLevel = 0;
    std::map<std::string, float, std::less<>> displayStatistics;
    /// The last chance to change `state` for this frame.
    Event<> OnPolling;
    Event<const Vibration&> OnVibrated;

private:
    bool _running = true;
};

}  // namespace atrium::xr
