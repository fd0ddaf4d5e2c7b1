#pragma once

#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/SecondGrip.h"

namespace atrium::interaction {

class ControllerHelper;

/// On the rig: hides a hand's controller models while that hand holds something. It needs the grab component of
/// both hands.
class ToggleControllerOnGrab : public scene::Component {
    void OnStart() override;
    void OnDestroy() override;
    void _switch(xr::Side side, bool active);

    Ref<toolkit::Grabber> _grabberLeft, _grabberRight;
    Ref<ControllerHelper> _controllerHelpLeft, _controllerHelpRight;
};

/// On a hand: puts its attach point back in place whenever a grab starts or ends.
class VRTK_FixAttachPoint : public scene::Component {
    void OnCreate() override { _interactGrab = Get<toolkit::Grabber>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void _onGrabChanged();
    /// The attach point that the grab component was given, or else the one below its controller's model.
    Ref<physics::Body> _findAttachPoint() const;

    Ref<toolkit::Grabber> _interactGrab;
    Ref<physics::Body> _attachPoint;
    Vec3 _originalAttachPointPosition;
    Quat _originalAttachPointRotation;
};

/// Two hands scale what they hold, between the two limits of its local scale.
using VRTK_AxisScaleLimitGrabAction = toolkit::TwoHandScale;

/// An interactable that says when the trigger is held on it.
class TriggerPointer : public toolkit::Interactable {
public:
    TriggerPointer() { isUsable = true; }

    Event<> onUsing, onStopUsing;

    void StartUsing(scene::Node& hand) override;
    void StopUsing() override;
};

}  // namespace atrium::interaction
