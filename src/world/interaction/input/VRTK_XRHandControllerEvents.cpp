#include "world/interaction/input/VRTK_XRHandControllerEvents.h"

#include "platform/xr/Tracking.h"

namespace atrium::interaction {

using toolkit::ButtonAlias;

namespace {

constexpr float kHandSelectionDelay = 0.2f;

}  // namespace

void ControllerMap::Update(toolkit::ControllerButtons& buttons, bool detected, std::string_view name) {
    if (controllerButton == ButtonAlias::None) return;
    if (!detected) {
        if (!std::exchange(_holdStartTime, {})) return;
        if (!name.empty()) Log::Info("Pose ended {}", name);
        _wasTriggered = false;
        buttons.Raise(controllerButton, toolkit::Edge::Release);
    } else if (!_holdStartTime) {
        if (!name.empty()) Log::Info("Pose detected {} {} {}", name, buttons.GetNode().name, int(controllerButton));
        _holdStartTime = Time::Now();
    } else if (Time::Now() - *_holdStartTime > minimumHoldTime && !std::exchange(_wasTriggered, true)) {
        buttons.Raise(controllerButton, toolkit::Edge::Press);
    }
}

void VRTK_XRHandControllerEvents::Map(xr::Gesture gesture, ButtonAlias button) {
    ControllerButtonMap& map = mappedButtons.emplace_back();
    map.controllerButton = button;
    map.handShapeOrPose = std::move(gesture);
}

void VRTK_XRHandControllerEvents::OnUpdate() {
    ControllerButtons::OnUpdate();
    for (ControllerInputMap& map : mappedInputs) map.Update(*this, map.action && map.action(), {});

    const xr::TrackingState& state = xr::Tracking::Current().Now();
    const xr::HandState& hand = state.hands[GetSide()];
    _followTracking(hand.isTracked);
    const xr::JointState& joint = hand[xr::Joint::MiddleMetacarpal];
    Ref<scene::Node> area = toolkit::Rig::PlayArea();
    if (_handOrigin && area && hand.isTracked && joint.isValid) {
        _handOrigin->SetWorldPose({area->PointToWorld(joint.pose.position), area->Rotation() * joint.pose.rotation});
    }
    for (ControllerButtonMap& map : mappedButtons) {
        bool detected = map.handShapeOrPose.Matches(hand, state.head);
        if (map.controllerButton != ButtonAlias::None) SetPressed(map.controllerButton, detected);
        map.Update(*this, detected, map.handShapeOrPose.name);
    }
}

void VRTK_XRHandControllerEvents::OnDisable() {
    ControllerButtons::OnDisable();
    if (_isHandModeActive) _setHandMode(false);
}

void VRTK_XRHandControllerEvents::_followTracking(bool isTracked) {
    if (isTracked == _isHandModeActive) return _differsSince.reset();
    if (!_differsSince) _differsSince = Time::Now();
    if (Time::Now() - *_differsSince >= (isTracked ? HandModeEnterDelay : HandModeExitDelay)) _setHandMode(isTracked);
}

void VRTK_XRHandControllerEvents::_setHandMode(bool on) {
    _isHandModeActive = on;
    _differsSince.reset();
    Ref<toolkit::Pointer> pointer = Get<toolkit::Pointer>();
    if (!pointer) return;
    if (on) {
        _handOrigin = GetNode().AddChild("HandPointerOrigin");
        _defaultPointerOrigin = std::exchange(pointer->customOrigin, _handOrigin);
    } else if (_handOrigin) {
        pointer->customOrigin = _defaultPointerOrigin;
        std::exchange(_handOrigin, {})->Destroy();
    }

    // It reads its buttons when it is enabled.
    bool wasEnabled = pointer->IsEnabled();
    pointer->SetEnabled(false);
    pointer->activationButton = ButtonAlias::PrimaryPress;
    pointer->holdToActivate = !on;
    pointer->selectionButton = on ? ButtonAlias::StickPress : ButtonAlias::PrimaryPress;
    pointer->selectOnPress = on;
    pointer->selectionDelay = on ? kHandSelectionDelay : 0;
    pointer->SetEnabled(wasEnabled);
}

}  // namespace atrium::interaction
