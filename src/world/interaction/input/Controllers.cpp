/*
 * Turns what a left or right controller reports into one state of buttons, touches and axes per
 * update, and sends pulses back to it. One path reads named actions that it binds itself once a
 * headset runs; the other asks the node's device for features by name. Both start from a fresh
 * state and fill in the controls only while the controller is tracked, so a lost controller lets
 * go of them. Both end by moving the current state into the previous one, and comparing the two
 * gives the presses and releases.
 */
#include "world/interaction/input/Controllers.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/xr/IHeadset.h"

namespace atrium::interaction {

namespace {

using Button = XRInput::Button;
using Touch = XRInput::Touch;
using Axis1D = XRInput::Axis1D;
using Axis2D = XRInput::Axis2D;

constexpr float kPress = XRInput::AXIS_BUTTON_THRESHOLD, kTouch = XRInput::AXIS_TOUCH_THRESHOLD;
/// Above it the tracking action counts as tracked.
constexpr float kTrackedThreshold = 0.2f;
constexpr float kLegacyPulseSeconds = 1;

// One row of a binding table: memberName begins the action's name, usage ends its binding path,
// and member is the key under which the action is found again.
template <class Member>
struct ActionRow {
    Member member;
    std::string_view memberName, usage;
};

// The first row becomes the action "One Button", bound to primaryButton and stored under
// Button::One.
constexpr ActionRow<Button> kButtonActions[] = {{Button::One, "One", "primaryButton"},
                                                {Button::Two, "Two", "secondaryButton"},
                                                {Button::Thumbstick, "Thumbstick", "primary2DAxisClick"},
                                                {Button::Start, "Start", "menu"},
                                                {Button::IndexTrigger, "IndexTrigger", "triggerButton"},
                                                {Button::HandTrigger, "HandTrigger", "gripButton"}};
// The grip has no row here, since its touch is worked out from how far it is pulled.
constexpr ActionRow<Touch> kTouchActions[] = {{Touch::One, "One", "primaryTouch"},
                                              {Touch::Two, "Two", "secondaryTouch"},
                                              {Touch::Thumbstick, "Thumbstick", "primary2DAxisTouch"},
                                              {Touch::IndexTrigger, "IndexTrigger", "triggerTouch"},
                                              {Touch::ThumbRest, "ThumbRest", "thumbrestTouch"}};
constexpr ActionRow<Axis1D> kAxis1DActions[] = {{Axis1D::IndexTrigger, "IndexTrigger", "trigger"},
                                                {Axis1D::IndexTriggerCurl, "IndexTriggerCurl", "triggercurl"},
                                                {Axis1D::HandTrigger, "HandTrigger", "grip"}};
constexpr ActionRow<Axis2D> kAxis2DActions[] = {{Axis2D::Thumbstick, "Thumbstick", "primary2DAxis"}};

/// The three controls that a thumb presses, with the bit that both their button and their touch carry.
constexpr std::pair<Button, Touch> kThumbControls[] = {
    {Button::One, Touch::One}, {Button::Two, Touch::Two}, {Button::Thumbstick, Touch::Thumbstick}};

// Gives a plain mask from a member of any of the enums, and 0 when the condition fails, so the
// result can be or-ed in without a branch.
uint32_t BitIf(bool condition, auto bit) {
    return condition ? uint32_t(bit) : 0;
}

std::string_view HandWordOf(XRInput::Controller controller) {
    return xr::HandWord(controller == XRInput::Controller::LController ? xr::Side::Left : xr::Side::Right);
}

// Any value but LController counts as the right hand, here and in HandWordOf, so pass a single
// controller and not a combination.
xr::Side SideOf(XRInput::Controller controller) {
    return controller == XRInput::Controller::LController ? xr::Side::Left : xr::Side::Right;
}

// The axes are tested apart: a stick pushed far enough both up and to the right sets two direction
// bits, and one inside the threshold on both axes sets none.
void ReadStick(Vec2 stick, XRInput::ControllerState& next) {
    next.Buttons |= BitIf(stick.y >= kPress, Button::ThumbstickUp);
    next.Buttons |= BitIf(stick.y <= -kPress, Button::ThumbstickDown);
    next.Buttons |= BitIf(stick.x <= -kPress, Button::ThumbstickLeft);
    next.Buttons |= BitIf(stick.x >= kPress, Button::ThumbstickRight);
}

}  // namespace

XRInput::ControllerOpenXR::ControllerOpenXR(Controller controller)
    : ControllerBase(controller), _controller(controller) {
    // This may find nothing yet; _sendImpulse looks again before a pulse.
    _xrController = xr::RumbleController::Find(HandWordOf(controller));
}

void XRInput::ControllerOpenXR::_initialize() {
    xr::IHeadset* display = FindPort<xr::IHeadset>();
    if (!display || !display->IsRunning()) return;
    std::string hand(HandWordOf(_controller));
    _inputActionMap.emplace("OpenXRController " + hand);
    Log::Info("Init openxr actions");
    // Doubled braces print as single ones, so the usage grip ends the path as /{grip}, after the
    // hand's word in braces of its own.
    auto add = [&](std::string name, std::string_view usage) {
        return &_inputActionMap->AddAction(std::move(name), fmt::format("<XRController>{{{}}}/{{{}}}", hand, usage));
    };
    _boolActionsDict.emplace("isTracked", add("isTracked Bool", "isTracked"));
    for (auto [member, name, usage] : kButtonActions)
        _buttonActionsDict[member] = add(fmt::format("{} Button", name), usage);
    for (auto [member, name, usage] : kTouchActions)
        _touchActionsDict[member] = add(fmt::format("{} Touch", name), usage);
    for (auto [member, name, usage] : kAxis1DActions)
        _axis1DActionsDict[member] = add(fmt::format("{} Axis1D", name), usage);
    for (auto [member, name, usage] : kAxis2DActions)
        _axis2DActionsDict[member] = add(fmt::format("{} Axis2D", name), usage);
    _inputActionMap->Enable();
    // Set last, so the early return above leaves the flag false and the next update tries again.
    _isInitialized = _isOpenXRLoaded = true;
}

// An action that was not added reads as 0, which the callers take as not pressed, not touched or
// not pulled.
float XRInput::ControllerOpenXR::_read(const auto& actions, auto member) const {
    auto found = actions.find(member);
    return found == actions.end() ? 0 : found->second->ReadValue();
}

// The update that builds the actions still stores an empty state; the first readings come with the
// one after it.
void XRInput::ControllerOpenXR::UpdateState() {
    // This is the state before the last one, because currentState keeps the last update's values
    // until the exchange at the end. The thumb controls are therefore judged against what was
    // stored two updates ago.
    const ControllerState& older = previousState;
    ControllerState next;
    if (!_isInitialized) {
        _initialize();
    } else {
        next.IsConnected = true;
        next.IsTracked = _read(_boolActionsDict, "isTracked") > kTrackedThreshold;
    }
    if (next.IsTracked) {
        for (auto [button, touch] : kThumbControls) {
            // A press needs its touch in the older state. If an untouched button goes down in
            // update 1, updates 1 and 2 store only the touch, and update 3, which looks back at
            // update 1, stores the press as well.
            if (_read(_buttonActionsDict, button) > 0) {
                next.Touches |= uint32_t(touch);
                next.Buttons |= uint32_t(button) & older.Touches;
            } else if (_read(_touchActionsDict, touch) > 0) {
                next.Touches |= uint32_t(touch);
            } else {
                // The touch outlasts the press. After a long press last stored in update 7,
                // updates 8 and 9 look back at 6 and 7 and keep the touch; update 10 drops it.
                next.Touches |= uint32_t(touch) & older.Buttons;
            }
        }
        next.Buttons |= BitIf(_read(_buttonActionsDict, Button::Start) > 0, Button::Start);
        // The trigger's and the grip's own button actions are read, but the pulls decide.
        float trigger = _read(_axis1DActionsDict, Axis1D::IndexTrigger);
        (void)_read(_buttonActionsDict, Button::IndexTrigger);
        next.Buttons |= BitIf(trigger >= kPress, Button::IndexTrigger);
        // Either source is enough, so a light pull counts as a touch even where the touch action
        // reads 0.
        next.Touches |=
            BitIf(_read(_touchActionsDict, Touch::IndexTrigger) > 0 || trigger > kTouch, Touch::IndexTrigger);
        float grip = _read(_axis1DActionsDict, Axis1D::HandTrigger);
        (void)_read(_buttonActionsDict, Button::HandTrigger);
        next.Buttons |= BitIf(grip >= kPress, Button::HandTrigger);
        next.Touches |= BitIf(grip > kTouch, Touch::HandTrigger);
        // Unlike _read, at throws for a missing key. A tracked state is reached only after
        // _initialize has filled this map, so the key is there.
        Vec2 stick = _axis2DActionsDict.at(Axis2D::Thumbstick)->ReadVector2();
        ReadStick(stick, next);
        next.IndexTrigger = trigger;
        next.IndexTriggerCurl = _read(_axis1DActionsDict, Axis1D::IndexTriggerCurl);
        next.HandTrigger = grip;
        next.Thumbstick = stick;
    }
    // The states move on by one update even when nothing was read, so a button held when tracking
    // ends is still in the previous state and gone from the current one.
    previousState = std::exchange(currentState, next);
}

void XRInput::ControllerOpenXR::_sendImpulse(float amplitude, float duration) {
    // The device is looked up again when there is none or the kept one is no longer attached, so a
    // controller that comes back later can still buzz.
    if (!_xrController || !_xrController->IsAttached())
        _xrController = xr::RumbleController::Find(HandWordOf(_controller));
    if (!_xrController) {
        Log::Warning("[XRInput] The rumble controller is null: no pulse on the {} controller", HandWordOf(_controller));
        return;
    }
    // A pulse that fails with a standard exception is logged and dropped, and does not interrupt
    // the caller's frame.
    try {
        _xrController->SendImpulse(0, amplitude, duration);
    } catch (const std::exception& error) {
        Log::Error("[XRInput] Haptics failed: {}", error.what());
    }
}

void XRInput::ControllerOpenXR::SendHapticsPulse(float amplitude, float duration, float) {
    _sendImpulse(amplitude, duration);
}

// A pulse of no strength and no length serves as the stop. It takes the same way as the others, so
// it also looks for the device and warns if there is none.
void XRInput::ControllerOpenXR::CancelHapticsPulse() {
    _sendImpulse(0, 0);
}

XRInput::ControllerXR::ControllerXR(Controller controller)
    : ControllerBase(controller), _device(xr::NodeDevice::At(SideOf(controller))) {}

// A feature that the device doesn't list keeps index -1 and both flags false. One that is listed
// twice is taken from its last entry, as the search doesn't stop at the first.
void XRInput::ControllerXR::_findFeatures() {
    _inputFeatures = _device.FeatureUsages();
    for (auto [name, feature] : {std::pair{"IndexTouch", &_indexTouch}, {"Thumbrest", &_thumbrest}}) {
        for (size_t i = 0; i < _inputFeatures.size(); ++i) {
            if (_inputFeatures[i].name != name) continue;
            *feature = {.index = int(i),
                        .isBoolean = _inputFeatures[i].type == xr::UsageType::Boolean,
                        .isFloat = _inputFeatures[i].type == xr::UsageType::Float};
        }
    }
}

void XRInput::ControllerXR::UpdateState() {
    const ControllerState& older = previousState;
    ControllerState next;
    // The node's device is looked up again at each read, so an invalid one is fetched anew every update.
    if (_device.IsValid()) {
        next.IsConnected = true;
        next.IsTracked = _device.ReadBool("isTracked").value_or(false);
        // The level is scaled to percent and its decimals are cut off: 0.756 is stored as 75.
        // Without a reading the default stays.
        if (auto level = _device.ReadFloat("batteryLevel")) next.BatteryPercentRemaining = uint8_t(*level * 100);
        // An empty list is asked for again at the next update; a filled one is kept from then on.
        if (_inputFeatures.empty()) _findFeatures();
    }
    if (next.IsTracked) {
        float trigger = _device.ReadFloat("trigger").value_or(0), grip = _device.ReadFloat("grip").value_or(0);
        next.IndexTrigger = trigger;
        next.HandTrigger = grip;
        next.Thumbstick = _device.ReadVector2("primary2DAxis").value_or(Vec2());
        for (auto [touchName, buttonName, bit] : {std::tuple{"primaryTouch", "primaryButton", Button::One},
                                                  {"secondaryTouch", "secondaryButton", Button::Two},
                                                  {"primary2DAxisTouch", "primary2DAxisClick", Button::Thumbstick}}) {
            // An empty value, meaning no reading, is kept apart from false: the steps below infer
            // a touch from the button only when there is no reading.
            std::optional<bool> touch = _device.ReadBool(touchName);
            if (touch.value_or(false)) next.Touches |= uint32_t(bit);
            std::optional<bool> pressed = _device.ReadBool(buttonName);
            if (!pressed) continue;
            if (*pressed) {
                next.Touches |= BitIf(!touch, bit);
                // As with the actions, the press waits until the older state holds the touch. The
                // button's bit is tested against the touches, which works because both enums use
                // the same bit for these three controls.
                next.Buttons |= uint32_t(bit) & older.Touches;
            } else {
                next.Touches |= BitIf(!touch, bit) & older.Buttons;
            }
        }
        next.Touches |= BitIf(grip >= kTouch, Touch::HandTrigger);
        next.Buttons |= BitIf(_device.ReadBool("menuButton").value_or(false), Button::Start);
        next.Buttons |= BitIf(_device.ReadBool("secondary2DAxisClick").value_or(false), Button::Touchpad);
        next.Buttons |= BitIf(trigger >= kPress, Button::IndexTrigger);
        next.Buttons |= BitIf(grip >= kPress, Button::HandTrigger);
        // The type that was found decides how the feature is read: a number counts as a touch
        // above 0, a flag when it is true. An index of -1 ends the test before any read.
        bool indexTouched =
            _indexTouch.index >= 0 &&
            (_indexTouch.isFloat ? _device.ReadFloat("IndexTouch").value_or(0) > 0
                                 : _indexTouch.isBoolean && _device.ReadBool("IndexTouch").value_or(false));
        next.Touches |= BitIf(indexTouched || trigger > kTouch, Touch::IndexTrigger);
        next.Touches |= BitIf(_thumbrest.isBoolean && _device.ReadBool("Thumbrest").value_or(false), Touch::ThumbRest);
        // Must come after Thumbstick is filled above, as the direction bits are taken from it.
        ReadStick(next.Thumbstick, next);
    }
    previousState = std::exchange(currentState, next);
}

void XRInput::ControllerXR::SendHapticsPulse(float amplitude, float, float) {
    _device.SendHapticImpulse(0, amplitude, kLegacyPulseSeconds);
}

void XRInput::ControllerXR::CancelHapticsPulse() {
    _device.StopHaptics();
}

}  // namespace atrium::interaction
