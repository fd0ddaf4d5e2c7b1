#pragma once

#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::toolkit {

/// Lets a hand grab what its `Toucher` touches.
class Grabber : public HandComponent {
public:
    /// Read when it is enabled.
    ButtonAlias button = ButtonAlias::GripPress;
    /// The body that held things are attached to. It may be replaced, at the latest in `OnGrabbing`.
    Ref<physics::Body> attachBody;
    float throwMultiplier = 1;

    /// Just before, and just after. The interactable's own event comes between the two.
    InteractionEvent OnGrabbing, OnGrabbed;
    InteractionEvent OnReleasing, OnReleased;

    Ref<Interactable> Grabbed() const { return _grabbed; }

    /// Grabs what the hand touches, as a press of the button would.
    bool AttemptGrab();
    /// Touches and grabs in one call, however far away: for a tool that was just spawned.
    bool AttemptGrab(Node& target);
    void ForceRelease(bool withVelocity = false);

    /// What a thing let go of now would fly off with. The spin is in radians a second.
    Vec3 ThrowVelocity() const;
    Vec3 ThrowSpin() const;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override { _keepUpWithPlayArea(); }
    void OnLateUpdate() override { _keepUpWithPlayArea(); }
    int Order() const override { return -700; }
    void _press();
    void _letGo();
    void _keepUpWithPlayArea();

    Ref<Interactable> _grabbed;
    ButtonBindings _bindings;
    Pose _playArea;
};

}  // namespace atrium::toolkit
