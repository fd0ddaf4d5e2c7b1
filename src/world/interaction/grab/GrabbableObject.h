#pragma once

#include "world/interaction/grab/TouchableObject.h"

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
    void Announce(bool grabbed, Ref<scene::Node> sender);

private:
    std::vector<Ref<IGrabbable>> _grabbables;
};

/// Grabbed when the interactable at or below its node is.
class VRTK_GrabbableObject : public BaseGrabbableObject {
public:
    void Ungrab() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _grabbed(const toolkit::Interaction& by);
    void _ungrabbed(const toolkit::Interaction& by);

    Ref<toolkit::Interactable> _interactableObject;
    Ref<toolkit::Grabber> _grabber;
};

/// Grabbed by each squeeze of the hand that touches the touchable beside it, until that touch ends. It stays in place.
class ColliderGrabbableObject : public BaseGrabbableObject, public ITouchable, public toolkit::IGraspable {
public:
    /// Once for each touch.
    bool singleGrab = false;

    void OnTouchedCallback(Ref<scene::Node> sender) override { _handGo = sender; }
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(singleGrab); }

private:
    void OnUpdate() override;
    void OnDisable() override { isGrabbed = false; }

    Ref<scene::Node> _handGo;
    xr::PerSide<bool> _grabExecuted;
};

}  // namespace atrium::interaction
