#pragma once

#include <deque>

#include "platform/toolkit/point/Pointer.h"
#include "platform/xr/Gesture.h"

namespace atrium::interaction {

/// Makes a button of something that is held for a while: its press is told once it has lasted longer than
/// `_minimumHoldTime`, its release when it ends, and only while someone listens to both.
struct ControllerMap {
    toolkit::ButtonAlias controllerButton = toolkit::ButtonAlias::None;
    /// The press and release listeners of this alias. A copy of a map starts without them.
    Event<const toolkit::ButtonChange&> onGestureStarted, onGestureEnded;

    bool IsTriggered() const { return _wasTriggered; }
    bool HasListeners() const { return onGestureStarted.HasSubscribers() && onGestureEnded.HasSubscribers(); }
    /// `name` is logged, where there is one.
    void Update(const toolkit::ControllerButtons& controller, bool detected, std::string_view name);

    float _minimumHoldTime = 0.2f;

private:
    bool _wasDetected = false, _wasTriggered = false;
    double _holdStartTime = 0, _timeOfLastConditionCheck = 0;
};

struct ControllerButtonMap : ControllerMap {
    xr::Gesture handShapeOrPose;

    /// Also sets the controller's pressed flag of the alias, at once.
    void UpdatePose(toolkit::ControllerButtons& controller, const xr::HandState& joints, const Pose& head);
};

struct ControllerInputMap : ControllerMap {
    /// Whether it is held now; empty for an action that is not enabled.
    std::function<bool()> action;

    void UpdateInput(const toolkit::ControllerButtons& controller);
};

/// A hand's buttons, which the gestures of the bare hand press too. While that is tracked, one gesture switches the
/// teleport pointer beside it on and off, and another selects.
class VRTK_XRHandControllerEvents : public toolkit::ControllerButtons {
public:
    static constexpr float HandModeEnterDelay = 0.3f, HandModeExitDelay = 0.15f;

    /// Maps stay where they are as more are added, and keep their listeners.
    std::deque<ControllerButtonMap> mappedButtons;
    std::deque<ControllerInputMap> mappedInputs;

    bool IsHandModeActive() const { return _isHandModeActive; }
    void Map(xr::Gesture gesture, toolkit::ButtonAlias button);

    /// Also to the first map of the alias.
    void Subscribe(toolkit::ButtonAlias alias, toolkit::Edge edge, toolkit::ButtonAction action) override;
    void Unsubscribe(toolkit::ButtonAlias alias, toolkit::Edge edge, const toolkit::ButtonAction& action) override;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    /// Once for each update of the hand's tracking.
    void OnJointsUpdated(const xr::HandState& hand, const Pose& head);
    void _setHandMode(bool on);
    void _restOrigin();

    Ref<toolkit::Pointer> _pointer;
    Ref<scene::Node> _defaultPointerOrigin, _handOrigin, _playAreaTransform;
    bool _isHandModeActive = false;
    double _handTrackingSince = -1, _handLostSince = -1;
};

}  // namespace atrium::interaction
