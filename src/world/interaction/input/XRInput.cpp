/*
 * Answers questions about buttons, touches, axes and pinches for one side or both, and passes
 * pulses on to the controllers. One shared record holds a device per side, and the kind of device
 * is chosen when a headset is first found. Update then refreshes these devices, and the queries
 * compare each one's previous and current state without changing anything. Call Update once per
 * frame: another call moves the states on again, and presses that were new would no longer look
 * new.
 */
#include "world/interaction/input/XRInput.h"

#include "platform/base/Text.h"
#include "platform/xr/Tracking.h"
#include "world/interaction/input/Controllers.h"
#include "world/interaction/input/Hands.h"

namespace atrium::interaction {

namespace {

using Button = XRInput::Button;
using ControllerState = XRInput::ControllerState;
using HandState = XRInput::HandState;

// The order matters: ChooseBackend treats whatever comes after Fallback as a final choice.
enum class Backend { Unchosen, Fallback, Legacy, OpenXR };

struct Snapshots {
    Backend backend = Backend::Unchosen;
    // There is a controller on both sides from the start, so they are used without a null check.
    // The hands stay null until a headset is found.
    xr::PerSide<std::unique_ptr<XRInput::ControllerBase>> controllers{
        std::make_unique<XRInput::ControllerBase>(XRInput::Controller::LController),
        std::make_unique<XRInput::ControllerBase>(XRInput::Controller::RController)};
    xr::PerSide<std::unique_ptr<XRInput::HandBase>> hands;
    double suppressHapticsUntil = -1;
};

Snapshots& All() {
    return Slot<Snapshots>();
}

template <class Backend>
void MakeControllers() {
    // The former controllers are destroyed here, so a reference taken from LeftController or
    // RightController before the choice must not be kept.
    All().controllers.left = std::make_unique<Backend>(XRInput::Controller::LController);
    All().controllers.right = std::make_unique<Backend>(XRInput::Controller::RController);
}

/// Chosen for good once there is a headset; until then the controllers are the inert fallback.
Backend ChooseBackend() {
    Backend& backend = All().backend;
    if (backend > Backend::Fallback) return backend;
    if (auto* headset = FindPort<xr::IHeadset>()) {
        backend =
            ToLower(headset->Facts().displayId).find("openxr") != std::string::npos ? Backend::OpenXR : Backend::Legacy;
        Log::Info("XR Input as {}", backend == Backend::OpenXR ? "OpenXR" : "XR");
        if (backend == Backend::OpenXR) {
            MakeControllers<XRInput::ControllerOpenXR>();
        } else {
            MakeControllers<XRInput::ControllerXR>();
        }
        All().hands.left = std::make_unique<XRInput::HandMeta>(XRInput::Hand::LHand);
        All().hands.right = std::make_unique<XRInput::HandMeta>(XRInput::Hand::RHand);
    } else if (std::exchange(backend, Backend::Fallback) == Backend::Unchosen) {
        Log::Info("XR Input as fallback!");
    }
    return backend;
}

uint32_t BitIf(bool condition, auto bit) {
    return condition ? uint32_t(bit) : 0;
}

bool Names(auto mask, xr::Side side) {
    return int(mask) & int(XRInput::MaskOf(side));
}

/// Whether the devices that answer have one of the bits, in either snapshot.
struct Held {
    bool before = false, now = false;

    // Both sides are merged before this test. If the left button was already held when the right
    // one goes down, before and now are both true and no new press is told.
    bool WentDown() const { return now && !before; }
    bool WentUp() const { return before && !now; }
};

const XRInput::Device<ControllerState>& DeviceOf(const xr::PerSide<std::unique_ptr<XRInput::ControllerBase>>& devices,
                                                 xr::Side side) {
    return *devices[side];
}

const XRInput::Device<HandState>& DeviceOf(const xr::PerSide<std::unique_ptr<XRInput::HandBase>>& devices,
                                           xr::Side side) {
    // Stands in for a hand that doesn't exist yet, so callers need no null check. It is static
    // because a reference to it is returned.
    static const XRInput::Device<HandState> kNone;
    return devices[side] ? *devices[side] : kNone;
}

template <class State>
Held Ask(const auto& devices, auto deviceMask, uint32_t State::* field, auto bits) {
    Held held;
    for (xr::Side side : xr::kSides) {
        // The names are bound by the order in which Device declares its two states; swapping them
        // there would turn presses into releases.
        const auto& [previous, current] = DeviceOf(devices, side);
        // Only the current state decides whether a device takes part. One that has just lost
        // tracking is left out with both its states, so a button held until then is not told as
        // released.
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

// The right side goes first, and the left one is used only if the right isn't asked for or doesn't
// answer. With both asked and tracked, a resting right trigger gives 0 even while the left one is
// pulled.
ControllerState LastAnswering(XRInput::Controller controllers) {
    for (xr::Side side : {xr::Side::Right, xr::Side::Left}) {
        const ControllerState& state = All().controllers[side]->currentState;
        if (Names(controllers, side) && state.IsConnected && state.IsTracked) return state;
    }
    return {};
}

}  // namespace

const XRInput::Device<ControllerState>& XRInput::ControllerOn(xr::Side side) {
    return *All().controllers[side];
}

XRInput::ControllerBase& XRInput::LeftController() {
    return *All().controllers.left;
}

XRInput::ControllerBase& XRInput::RightController() {
    return *All().controllers.right;
}

const XRInput::Device<HandState>& XRInput::HandOn(xr::Side side) {
    return DeviceOf(All().hands, side);
}

// Null until a headset has been found.
XRInput::HandBase* XRInput::LeftHand() {
    return All().hands.left.get();
}

XRInput::HandBase* XRInput::RightHand() {
    return All().hands.right.get();
}

void XRInput::Update() {
    // Choosing comes first, so the devices made in this call are also updated in it.
    if (ChooseBackend() == Backend::Fallback) return;
    for (xr::Side side : xr::kSides) All().controllers[side]->UpdateState();
    for (xr::Side side : xr::kSides) {
        if (All().hands[side]) All().hands[side]->UpdateState();
    }
}

Pose XRInput::GripOf(xr::Side side, const Pose& device) {
    // Measured on the reference headset's hands: the grip sits a little below and before the wrist, rolled a quarter.
    bool isLeft = side == xr::Side::Left;
    // The offset is in the device's own space. For a left device at the origin without rotation,
    // the grip lies at about (0.004, -0.021, 0.082); a rotated device turns the offset along with
    // it.
    Vec3 offset =
        isLeft ? Vec3{0.0042418805f, -0.020539848f, 0.081843972f} : Vec3{-0.0042418805f, -0.020539848f, 0.081760332f};
    // The roll is multiplied on the right, so it turns about the device's own axis and not the
    // world's.
    return {device.position + device.rotation * offset, device.rotation * Euler(0, 0, isLeft ? -90.f : 90.f)};
}

bool XRInput::Get(Button mask, Controller controllers) {
    return Ask(mask, controllers).now;
}

bool XRInput::Get(Touch mask, Controller controllers) {
    return Ask(mask, controllers).now;
}

// Only the index trigger is answered; a mask without it gives 0.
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
    // A pulse asked for too early is dropped and not sent later. Cancelling has no such test, so a
    // running pulse can still be stopped during that time.
    if (Time::Now() < SuppressHapticsUntil()) return;
    // A pulse may be asked for before the first Update, so the choice is made here as well.
    ChooseBackend();
    for (xr::Side side : xr::kSides) {
        if (Names(controllers, side)) All().controllers[side]->SendHapticsPulse(amplitude, duration, 0);
    }
}

void XRInput::CancelHapticsPulse(Controller controllers) {
    ChooseBackend();
    for (xr::Side side : xr::kSides) {
        if (Names(controllers, side)) All().controllers[side]->CancelHapticsPulse();
    }
}

// Returns the stored time itself, so a caller sets the end of the quiet period by assigning to the
// result.
double& XRInput::SuppressHapticsUntil() {
    return All().suppressHapticsUntil;
}

}  // namespace atrium::interaction
