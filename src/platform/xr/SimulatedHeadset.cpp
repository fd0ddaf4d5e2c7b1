/*
 * Keeps one `TrackingState` that callers edit, directly or through the helpers, and returns a copy
 * of it from each `Poll`. A side shows either a tracked controller or a bare hand when the helpers
 * are used, and the eyes are derived from the head at the last moment.
 */
#include "platform/xr/SimulatedHeadset.h"

#include "platform/xr/Gesture.h"

namespace atrium::xr {
namespace {

constexpr float kHalfEyeDistance = 0.032f;

}  // namespace

Pose SimulatedHeadset::RestingHand(Side side) {
    // With the head level at 1.6 above the origin, the left hand hangs at (-0.24, 1.05, 0.12).
    return {{side == Side::Left ? -0.24f : 0.24f, -0.55f, 0.12f}};
}

SimulatedHeadset::SimulatedHeadset(DeviceFacts facts) : facts(std::move(facts)) {
    state.isHeadTracked = state.isWorn = state.isFocused = true;
    state.head.position = kUp * kEyeHeight;
    for (Side side : kSides) {
        // Also marks the controller as connected and tracked.
        HideHand(side);
        PlaceController(side, state.head * RestingHand(side));
        state.controllers[side].battery = 1;
    }
}

void SimulatedHeadset::PlaceController(Side side, const Pose& pose) {
    state.controllers[side].gripPose = state.controllers[side].aimPose = pose;
}

void SimulatedHeadset::SetButton(Side side, Button button, bool pressed) {
    ControllerState& controller = state.controllers[side];
    controller.pressed.Set(button, pressed && button != Button::ThumbRest);
    controller.touched.Set(button, pressed);
    // The flag becomes a full pull of 1 or none at 0.
    if (button == Button::Trigger) controller.trigger = controller.triggerCurl = pressed;
    if (button == Button::Grip) controller.grip = pressed;
}

void SimulatedHeadset::ShowHand(Side side, const Pose& palm, const std::array<float, kFingerCount>& curls) {
    state.controllers[side].isTracked = false;
    state.hands[side] = PosedHand(side, palm, curls);
}

void SimulatedHeadset::HideHand(Side side) {
    state.controllers[side].isConnected = state.controllers[side].isTracked = true;
    state.hands[side] = {};
}

TrackingState SimulatedHeadset::Poll() {
    OnPolling();
    // Comes after the listeners, so a head they have moved carries its eyes along.
    state.eyes.left.pose = state.head * Pose{-kRight * kHalfEyeDistance};
    state.eyes.right.pose = state.head * Pose{kRight * kHalfEyeDistance};
    return state;
}

float SimulatedHeadset::DisplayStatistic(std::string_view name) const {
    const auto found = displayStatistics.find(name);
    return found == displayStatistics.end() ? 0 : found->second;
}

}  // namespace atrium::xr
