#include "world/interaction/input/XRInput.h"

#include "platform/base/Text.h"
#include "platform/xr/Tracking.h"

namespace atrium::interaction {

namespace {

using Button = XRInput::Button;
using ControllerState = XRInput::ControllerState;
using HandState = XRInput::HandState;
template <class State>
using Devices = xr::PerSide<XRInput::Device<State>>;

constexpr float kPinchThreshold = 0.5f;
/// Drivers other than OpenXR buzz for this long, or until they are stopped.
constexpr float kLegacyPulseSeconds = 1;

enum class Backend { Unchosen, Fallback, Legacy, OpenXR };

struct Snapshots {
    Backend backend = Backend::Unchosen;
    Devices<ControllerState> controllers;
    Devices<HandState> hands;
    double suppressHapticsUntil = -1;
};

Snapshots& All() {
    return Slot<Snapshots>();
}

/// Chosen for good once there is a headset.
Backend ChooseBackend() {
    Backend& backend = All().backend;
    if (backend > Backend::Fallback) return backend;
    if (auto* headset = FindPort<xr::IHeadset>()) {
        backend =
            ToLower(headset->Facts().displayId).find("openxr") != std::string::npos ? Backend::OpenXR : Backend::Legacy;
        Log::Info("XR Input as {}", backend == Backend::OpenXR ? "OpenXR" : "XR");
    } else if (std::exchange(backend, Backend::Fallback) == Backend::Unchosen) {
        Log::Info("XR Input as fallback!");
    }
    return backend;
}

uint32_t BitIf(bool condition, auto bit) {
    return condition ? uint32_t(bit) : 0;
}

/// A thumb's press counts only when the thumb was on that control in the `older` snapshot, two updates ago.
void ReadThumb(const xr::ControllerState& device, const ControllerState& older, bool isLegacy, ControllerState& next) {
    for (auto [control, bit] : {std::pair{xr::Button::Primary, Button::One},
                                {xr::Button::Secondary, Button::Two},
                                {xr::Button::Stick, Button::Thumbstick}}) {
        bool isPressed = device.pressed.Has(control), lingers = !isLegacy && (older.Buttons & uint32_t(bit));
        next.Touches |= BitIf(isPressed || device.touched.Has(control) || lingers, bit);
        next.Buttons |= BitIf(isPressed, bit) & older.Touches;
    }
    next.Touches |= BitIf(isLegacy && device.touched.Has(xr::Button::ThumbRest), XRInput::Touch::ThumbRest);
}

ControllerState ReadController(const xr::ControllerState& device, const ControllerState& older, bool isLegacy) {
    ControllerState next{.IsConnected = device.isConnected, .IsTracked = device.isTracked};
    if (isLegacy) next.BatteryPercentRemaining = uint8_t(Clamp01(device.battery) * 100);
    if (!next.IsTracked) return next;

    constexpr float kPress = XRInput::AXIS_BUTTON_THRESHOLD, kTouch = XRInput::AXIS_TOUCH_THRESHOLD;
    ReadThumb(device, older, isLegacy, next);
    next.Buttons |= BitIf(device.pressed.Has(xr::Button::Menu), Button::Start);
    next.Buttons |= BitIf(device.trigger >= kPress, Button::IndexTrigger);
    next.Buttons |= BitIf(device.grip >= kPress, Button::HandTrigger);
    next.Buttons |= BitIf(device.stick.y >= kPress, Button::ThumbstickUp);
    next.Buttons |= BitIf(device.stick.y <= -kPress, Button::ThumbstickDown);
    next.Buttons |= BitIf(device.stick.x <= -kPress, Button::ThumbstickLeft);
    next.Buttons |= BitIf(device.stick.x >= kPress, Button::ThumbstickRight);
    next.Touches |= BitIf(device.touched.Has(xr::Button::Trigger) || device.trigger > kTouch, Button::IndexTrigger);
    next.Touches |= BitIf(isLegacy ? device.grip >= kTouch : device.grip > kTouch, Button::HandTrigger);
    next.IndexTrigger = device.trigger;
    next.IndexTriggerCurl = isLegacy ? 0 : device.triggerCurl;
    next.HandTrigger = device.grip;
    next.Thumbstick = device.stick;
    return next;
}

HandState ReadHand(xr::Side side, const xr::HandState& hand, const HandState& last) {
    auto pinches = [&](xr::Finger finger) { return hand.Pinch(finger) > kPinchThreshold; };
    const xr::JointState& wrist = hand[xr::Joint::Wrist];
    return {.IsConnected = true,
            .IsTracked = hand.isTracked,
            .Pinches = BitIf(pinches(xr::Finger::Index), 1) | BitIf(pinches(xr::Finger::Middle), 2),
            .GripPose = wrist.isValid ? XRInput::GripOf(side, wrist.pose) : last.GripPose};
}

template <class State>
void Advance(XRInput::Device<State>& device, State next) {
    device.previousState = std::exchange(device.currentState, next);
}

bool Names(auto mask, xr::Side side) {
    return int(mask) & int(XRInput::MaskOf(side));
}

/// Whether the devices that answer have one of the bits, in either snapshot.
struct Held {
    bool before = false, now = false;

    bool WentDown() const { return now && !before; }
    bool WentUp() const { return before && !now; }
};

template <class State>
Held Ask(const Devices<State>& devices, auto deviceMask, uint32_t State::* field, auto bits) {
    Held held;
    for (xr::Side side : xr::kSides) {
        const auto& [previous, current] = devices[side];
        if (!Names(deviceMask, side) || !current.IsConnected || !current.IsTracked) continue;
        held.before |= (previous.*field & uint32_t(bits)) != 0;
        held.now |= (current.*field & uint32_t(bits)) != 0;
    }
    return held;
}

Held Ask(Button mask, XRInput::Controller controllers) {
    return Ask(All().controllers, controllers, &ControllerState::Buttons, mask);
}

Held Ask(XRInput::Touch mask, XRInput::Controller controllers) {
    return Ask(All().controllers, controllers, &ControllerState::Touches, mask);
}

Held Ask(XRInput::HandFinger mask, XRInput::Hand hands) {
    return Ask(All().hands, hands, &HandState::Pinches, mask);
}

ControllerState LastAnswering(XRInput::Controller controllers) {
    for (xr::Side side : {xr::Side::Right, xr::Side::Left}) {
        const ControllerState& state = All().controllers[side].currentState;
        if (Names(controllers, side) && state.IsConnected && state.IsTracked) return state;
    }
    return {};
}

}  // namespace

const XRInput::Device<ControllerState>& XRInput::ControllerOn(xr::Side side) {
    return All().controllers[side];
}

const XRInput::Device<HandState>& XRInput::HandOn(xr::Side side) {
    return All().hands[side];
}

void XRInput::Update() {
    Backend backend = ChooseBackend();
    if (backend == Backend::Fallback) return;
    const xr::Tracking& tracking = xr::Tracking::Current();
    for (xr::Side side : xr::kSides) {
        auto& controller = All().controllers[side];
        Advance(controller,
                ReadController(tracking.Controller(side), controller.previousState, backend == Backend::Legacy));
        auto& hand = All().hands[side];
        Advance(hand, ReadHand(side, tracking.Hand(side), hand.currentState));
    }
}

Pose XRInput::GripOf(xr::Side side, const Pose& device) {
    // Measured on the reference headset's hands: the grip sits a little below and before the wrist, rolled a quarter.
    bool isLeft = side == xr::Side::Left;
    Vec3 offset =
        isLeft ? Vec3{0.0042418805f, -0.020539848f, 0.081843972f} : Vec3{-0.0042418805f, -0.020539848f, 0.081760332f};
    return {device.position + device.rotation * offset, device.rotation * Euler(0, 0, isLeft ? -90.f : 90.f)};
}

bool XRInput::Get(Button mask, Controller controllers) {
    return Ask(mask, controllers).now;
}

bool XRInput::Get(Touch mask, Controller controllers) {
    return Ask(mask, controllers).now;
}

float XRInput::Get(Axis1D mask, Controller controllers) {
    return int(mask) & int(Axis1D::IndexTrigger) ? LastAnswering(controllers).IndexTrigger : 0;
}

Vec2 XRInput::Get(Axis2D mask, Controller controllers) {
    return int(mask) & int(Axis2D::Thumbstick) ? LastAnswering(controllers).Thumbstick : Vec2();
}

bool XRInput::Get(HandFinger mask, Hand hands) {
    return Ask(mask, hands).now;
}

bool XRInput::GetButtonDown(Button mask, Controller controllers) {
    return Ask(mask, controllers).WentDown();
}

bool XRInput::GetButtonUp(Button mask, Controller controllers) {
    return Ask(mask, controllers).WentUp();
}

bool XRInput::GetButtonTouchDown(Touch mask, Controller controllers) {
    return Ask(mask, controllers).WentDown();
}

bool XRInput::GetButtonTouchUp(Touch mask, Controller controllers) {
    return Ask(mask, controllers).WentUp();
}

bool XRInput::GetPinchStart(HandFinger mask, Hand hands) {
    return Ask(mask, hands).WentDown();
}

void XRInput::SendHapticsPulse(float amplitude, Controller controllers, float duration) {
    if (Time::Now() < SuppressHapticsUntil()) return;
    if (ChooseBackend() == Backend::Legacy) duration = kLegacyPulseSeconds;
    for (xr::Side side : xr::kSides) {
        if (Names(controllers, side)) xr::Tracking::Vibrate(side, amplitude, duration);
    }
}

void XRInput::CancelHapticsPulse(Controller controllers) {
    for (xr::Side side : xr::kSides) {
        if (Names(controllers, side)) xr::Tracking::StopVibration(side);
    }
}

double& XRInput::SuppressHapticsUntil() {
    return All().suppressHapticsUntil;
}

}  // namespace atrium::interaction
