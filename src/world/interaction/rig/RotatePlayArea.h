#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Turns the user about the head, one step for each flick of a stick or press of keypad 4 or 6.
class RotatePlayArea : public scene::Component {
public:
    static constexpr float LocomotionCoolDown = 0.3f;

    /// Lets a stick also take small steps forward and back.
    void SetDebugMode(bool on) { _isDebugMode = on; }
    /// Run a cool-down after a turn or a step.
    void ResetMoveCoolDown() { _isMoveCoolDown = false; }
    void ResetRotateCoolDown() { _isRotateCoolDown = false; }

private:
    void OnStart() override { _finding = _findRig(); }
    void OnUpdate() override;
    Task<> _findRig();
    void _rotate(float direction);
    void MoveSmallStep(float direction);
    Task<> _resetAfterCoolDown(bool rotate);

    Ref<scene::Node> _headsetTransform, _playAreaTransform;
    /// A step blocks turns; a turn or a step blocks steps.
    bool _isRotateCoolDown = false, _isMoveCoolDown = false;
    bool _isDebugMode = false;
    Task<> _finding, _resetMove, _resetRotate;
};

}  // namespace atrium::interaction
