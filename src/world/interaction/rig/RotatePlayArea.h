#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Turns the user about the head, one step for each flick of a stick or press of keypad 4 or 6.
class RotatePlayArea : public scene::Component {
public:
    static constexpr float LocomotionCoolDown = 0.3f;

    /// Lets a stick also take small steps forward and back.
    void SetDebugMode(bool on) { _isDebugMode = on; }

private:
    void OnUpdate() override;
    void _rotate(float direction);
    void _moveSmallStep(float direction);

    double _nextTurn = 0, _nextStep = 0;
    bool _isDebugMode = false;
};

}  // namespace atrium::interaction
