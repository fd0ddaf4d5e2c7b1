#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

/// On the arc's cursor: a turn of the head or a roll of the controller chooses which way the user faces on landing.
class TeleportCursor : public scene::Component {
public:
    /// In degrees: what a roll or a head turn must pass before it counts, and the turn that a whole one gives.
    static constexpr float ControllerDeadzone = 20, HeadDeadzone = 5, MaxHeadYaw = 60, MaxRotationAngle = 90;
    static constexpr float LOGBase = 2, ControllerMultiplier = 0.2f, HeadsetMultiplier = 0.2f;

    void SetController(Ref<scene::Node> controller) { _controller = controller; }
    void AddCallback(Event<>& teleported) { teleported.Add(this, &TeleportCursor::_rotatePlayArea); }
    /// Takes the way that the user looks now for straight ahead.
    void Reset();

private:
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void _resetSoon(Pose);
    float _turn() const;
    void _rotatePlayArea();

    Ref<scene::Node> _controller;
    float _initialHeadYaw = 0, _initialWorldHeadYaw = 0;
    Quat _shownRotation;
    bool _isFirstFrame = true;
};

}  // namespace atrium::interaction
