/*
 * Lets gestures of the bare hand, and other held inputs, act as a controller's buttons, and
 * switches a pointer between controller and hand use. In each update the input maps run first,
 * then the joints are handed on; while the hand is tracked they move the pointer's origin and feed
 * the gesture maps. Hand mode begins after tracking has lasted a while and ends after it has been
 * lost for a while, so brief flickers don't switch it. Two start times drive this, and -1 in
 * either means that its clock isn't running.
 */
#include "world/interaction/input/VRTK_XRHandControllerEvents.h"

#include "platform/xr/Tracking.h"

namespace atrium::interaction {

using toolkit::ButtonAlias;
using toolkit::Edge;

namespace {

constexpr float kHandSelectionDelay = 0.2f;
/// The pointer's selection button in hand mode: the touchpad's press of a controller that has one.
constexpr ButtonAlias kTouchpadPress = ButtonAlias::StickPress;

/// The controller's pressed flag that a gesture for an alias stands for; none for the others.
std::optional<ButtonAlias> FlagOf(ButtonAlias alias) {
    switch (alias) {
        case ButtonAlias::TriggerPress: return ButtonAlias::TriggerPress;
        case ButtonAlias::GripPress: return ButtonAlias::GripPress;
        case ButtonAlias::StickPress: return ButtonAlias::StickPress;
        // A touch alias writes the flag of its press. If maps for both exist, they set the same
        // flag in turn, and the later one in the list decides.
        case ButtonAlias::PrimaryTouch:
        case ButtonAlias::PrimaryPress: return ButtonAlias::PrimaryPress;
        case ButtonAlias::SecondaryTouch:
        case ButtonAlias::SecondaryPress: return ButtonAlias::SecondaryPress;
        default: return {};
    }
}

// Only the first map of an alias is found, so listeners never reach a second one through
// Subscribe. That one still sets the pressed flag.
template <class Maps>
auto* FirstFor(Maps& maps, ButtonAlias alias) {
    auto found = std::ranges::find(maps, alias, &ControllerMap::controllerButton);
    return found == maps.end() ? nullptr : &*found;
}

}  // namespace

void ControllerMap::Update(const toolkit::ControllerButtons& controller, bool detected, std::string_view name) {
    // Nothing is noted without both kinds of listener, so a pose already held when they arrive
    // begins its hold time at that moment.
    if (!HasListeners()) return;
    double now = Time::Now();
    if (detected && !_wasDetected) {
        if (!name.empty())
            Log::Info("Pose detected {} {} {}", name, controller.GetNode().name, EnumName(controllerButton));
        _holdStartTime = now;
    }
    if (_wasDetected && !detected) {
        if (!name.empty()) Log::Info("Pose ended {}", name);
        _wasTriggered = false;
        // Told for a hold that was too short as well, so a listener can hear an end without a
        // start.
        onGestureEnded(controller.Describe(0));
    }
    _wasDetected = detected;
    // With a minimum of 0.2, a pose first seen at 10.0 s starts at the first update after 10.2 s.
    // _wasTriggered then keeps it from starting again during the same hold.
    if (detected && !_wasTriggered && now - _holdStartTime > _minimumHoldTime) {
        _wasTriggered = true;
        if (name.empty()) Log::Info("{}", EnumName(controllerButton));
        onGestureStarted(controller.Describe(0));
    }
    _timeOfLastConditionCheck = now;
}

void ControllerButtonMap::UpdatePose(toolkit::ControllerButtons& controller, const xr::HandState& joints,
                                     const Pose& head) {
    bool detected = handShapeOrPose.Matches(joints, head);
    // The flag follows the pose directly, with no hold time and no need of listeners; both of
    // those concern the events sent by Update.
    if (std::optional<ButtonAlias> flag = FlagOf(controllerButton)) controller.SetPressed(*flag, detected);
    Update(controller, detected, handShapeOrPose.name);
}

void ControllerInputMap::UpdateInput(const toolkit::ControllerButtons& controller) {
    // Calling an empty function would throw. Returning here also leaves a hold that was under way
    // as it is, without an end.
    if (!action) return;
    Update(controller, action(), {});
}

// Subscribe reaches the maps that exist when it is called, so add a map before subscribing to its
// alias.
void VRTK_XRHandControllerEvents::Map(xr::Gesture gesture, ButtonAlias button) {
    ControllerButtonMap& map = mappedButtons.emplace_back();
    map.controllerButton = button;
    map.handShapeOrPose = std::move(gesture);
}

void VRTK_XRHandControllerEvents::Subscribe(ButtonAlias alias, Edge edge, toolkit::ButtonAction action) {
    // The action is copied and not moved, because the maps below need it too.
    ControllerButtons::Subscribe(alias, edge, action);
    for (ControllerMap* map : {static_cast<ControllerMap*>(FirstFor(mappedButtons, alias)),
                               static_cast<ControllerMap*>(FirstFor(mappedInputs, alias))}) {
        if (map) (edge == Edge::Press ? map->onGestureStarted : map->onGestureEnded).Add(action);
    }
}

void VRTK_XRHandControllerEvents::Unsubscribe(ButtonAlias alias, Edge edge, const toolkit::ButtonAction& action) {
    ControllerButtons::Unsubscribe(alias, edge, action);
    for (ControllerMap* map : {static_cast<ControllerMap*>(FirstFor(mappedButtons, alias)),
                               static_cast<ControllerMap*>(FirstFor(mappedInputs, alias))}) {
        if (map) (edge == Edge::Press ? map->onGestureStarted : map->onGestureEnded).Remove(action);
    }
}

void VRTK_XRHandControllerEvents::OnEnable() {
    ControllerButtons::OnEnable();
    _pointer = Get<toolkit::Pointer>();
    // Remembered before it is replaced below, since _restOrigin follows it and OnDisable gives it
    // back.
    _defaultPointerOrigin = _pointer ? _pointer->customOrigin : nullptr;
    _isHandModeActive = false;
    _handTrackingSince = _handLostSince = -1;
    _handOrigin = GetNode().AddChild("HandPointerOrigin");
    _restOrigin();
    if (_pointer) _pointer->customOrigin = _handOrigin;
}

void VRTK_XRHandControllerEvents::OnDisable() {
    ControllerButtons::OnDisable();
    // The pointer gets its own origin back before the node is destroyed, so it isn't left using a
    // node that is gone.
    if (_pointer) _pointer->customOrigin = _defaultPointerOrigin;
    if (Ref<scene::Node> origin = std::exchange(_handOrigin, {})) origin->Destroy();
}

// Outside hand mode the hand's origin lies on the pointer's own one, so the pointer aims as if it
// had not been replaced.
void VRTK_XRHandControllerEvents::_restOrigin() {
    if (_handOrigin && _defaultPointerOrigin) _handOrigin->SetWorldPose(_defaultPointerOrigin->WorldPose());
}

void VRTK_XRHandControllerEvents::OnUpdate() {
    ControllerButtons::OnUpdate();
    for (ControllerInputMap& map : mappedInputs) {
        if (map.controllerButton != ButtonAlias::None) map.UpdateInput(*this);
    }
    const xr::TrackingState& state = xr::Tracking::Current().Now();
    const xr::HandState& hand = state.hands[GetSide()];
    // The hand's tracking is updated with each frame.
    OnJointsUpdated(hand, state.head);
    if (hand.isTracked) return;
    _handTrackingSince = -1;
    _restOrigin();
    if (!_isHandModeActive) {
        _handLostSince = -1;
        return;
    }
    if (_handLostSince < 0) _handLostSince = Time::Now();
    // If the hand is lost at 5.00 s, hand mode lasts until the first update at or after 5.15 s. A
    // hand back at 5.10 s clears the start time in OnJointsUpdated, and a later loss counts from
    // the beginning.
    if (Time::Now() - _handLostSince < HandModeExitDelay) return;
    _handLostSince = -1;
    _isHandModeActive = false;
    if (_pointer && _pointer->selectionButton == kTouchpadPress) _setHandMode(false);
}

void VRTK_XRHandControllerEvents::OnJointsUpdated(const xr::HandState& hand, const Pose& head) {
    if (!IsActiveAndEnabled()) return;
    if (!hand.isTracked) {
        _handTrackingSince = -1;
        return;
    }
    _handLostSince = -1;
    if (!_isHandModeActive) {
        _restOrigin();
        // The time counts from the first tracked update, and a single untracked one resets it, so
        // the hand must be seen without a break for 0.3 s.
        if (_handTrackingSince < 0) _handTrackingSince = Time::Now();
        if (Time::Now() - _handTrackingSince >= HandModeEnterDelay) {
            _isHandModeActive = true;
            if (_pointer && _pointer->selectionButton != kTouchpadPress) _setHandMode(true);
        }
    }
    if (_isHandModeActive && _handOrigin) {
        if (!_playAreaTransform) _playAreaTransform = toolkit::Rig::PlayArea();
        const xr::JointState& joint = hand[xr::Joint::MiddleMetacarpal];
        // Joint poses are relative to the play area and are turned into world poses here. Without
        // a valid joint the origin stays where it last was.
        if (_playAreaTransform && joint.isValid) {
            _handOrigin->SetWorldPose({_playAreaTransform->PointToWorld(joint.pose.position),
                                       _playAreaTransform->Rotation() * joint.pose.rotation});
        }
    }
    for (ControllerButtonMap& map : mappedButtons) {
        if (map.controllerButton != ButtonAlias::None) map.UpdatePose(*this, hand, head);
    }
}

// The pointer must exist; both callers check it. With hand mode on, one activation lasts without
// being held and selection happens on press after a delay; with it off, activation must be held
// and selection has no delay.
void VRTK_XRHandControllerEvents::_setHandMode(bool on) {
    // It reads its buttons when it is enabled.
    bool wasEnabled = _pointer->IsEnabled();
    _pointer->SetEnabled(false);
    _pointer->activationButton = ButtonAlias::PrimaryPress;
    _pointer->holdToActivate = !on;
    _pointer->selectionButton = on ? kTouchpadPress : ButtonAlias::PrimaryPress;
    _pointer->selectOnPress = on;
    _pointer->selectionDelay = on ? kHandSelectionDelay : 0;
    // Puts back the state found at the start, so a pointer that was off isn't switched on by the
    // change.
    _pointer->SetEnabled(wasEnabled);
}

}  // namespace atrium::interaction
