#pragma once

#include "platform/toolkit/rig/ControllerButtons.h"
#include "world/interaction/grab/TouchableObject.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

/// `sender` is the hand.
class IGrabbable {
public:
    virtual ~IGrabbable() = default;
    virtual void OnGrabbedCallback(Ref<scene::Node> sender) = 0;
    virtual void OnUngrabbedCallback(Ref<scene::Node> sender) = 0;
};

/// Tells the `IGrabbable`s that stood at or below its node when it was created.
class BaseGrabbableObject : public scene::Component {
public:
    bool isGrabbed = false;

    /// Makes the hand let go, where a hand really holds it.
    virtual void Ungrab() {}

protected:
    void OnCreate() override { _grabbables = GetNode().GetAllInChildren<IGrabbable>(scene::Search::All); }
    virtual void _objectGrabbed(Ref<scene::Node> sender);
    virtual void _objectUngrabbed(Ref<scene::Node> sender);

private:
    std::vector<Ref<IGrabbable>> _grabbables;
};

/// Grabbed when the interactable at or below its node is.
class VRTK_GrabbableObject : public BaseGrabbableObject {
public:
    /// The holding hand lets go, without passing its speed on.
    void Ungrab() override;

protected:
    void OnCreate() override;
    void OnEnable() override { _subscribeListener(); }
    void OnDisable() override { _unsubscribeListener(); }
    virtual void _subscribeListener();
    virtual void _unsubscribeListener();
    virtual void _vrtkObjectGrabbed(const toolkit::Interaction& event);
    virtual void _vrtkObjectUngrabbed(const toolkit::Interaction& event);

    Ref<toolkit::Interactable> _interactableObject;
    Ref<toolkit::Grabber> _grabber;
};

/// Grabbed by each squeeze of the hand that touches the touchable beside it, until that touch ends. It stays in place.
class ColliderGrabbableObject : public BaseGrabbableObject, public ITouchable, public toolkit::IGraspable {
public:
    /// The grip grabs, whatever this says.
    XRInput::Button grabButton = XRInput::Button::HandTrigger;
    /// Once for each touch.
    bool singleGrab = false;

    void OnTouchedCallback(Ref<scene::Node> sender) override { _handGo = sender; }
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(singleGrab); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override { isGrabbed = false; }
    bool _gripPressed(const Ref<toolkit::ControllerButtons>& events) const;

    Ref<BaseTouchableObject> _touchable;
    Ref<scene::Node> _handGo;
    Ref<toolkit::ControllerButtons> _leftControllerEvents, _rightControllerEvents;
    bool _leftGrabExecuted = false, _rightGrabExecuted = false;
};

}  // namespace atrium::interaction
