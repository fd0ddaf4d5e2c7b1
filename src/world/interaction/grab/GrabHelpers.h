#pragma once

#include "platform/toolkit/grab/Grabber.h"

namespace atrium::interaction {

/// On a hand: hides its controller while it holds something.
class ToggleControllerOnGrab : public toolkit::HandComponent {
    void OnStart() override;
    void _hide();
    void _show();

    /// A model that someone else has hidden is not brought back.
    Ref<scene::Node> _hidden;
};

/// On a hand: puts its attach point back in place whenever a grab starts or ends.
class VRTK_FixAttachPoint : public toolkit::HandComponent {
    void OnStart() override;
    void _onGrabChanged();

    Ref<scene::Node> _attachPoint;
    Pose _originalAttachPointPose;
};

/// An interactable that says when the trigger is held on it.
class TriggerPointer : public toolkit::Interactable {
public:
    TriggerPointer() { isUsable = true; }

    Event<> onUsing, onStopUsing;

    void StartUsing(scene::Node& hand) override;
    void StopUsing() override;
};

}  // namespace atrium::interaction
