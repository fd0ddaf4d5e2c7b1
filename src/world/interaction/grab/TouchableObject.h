#pragma once

#include "platform/physics/Listeners.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::interaction {

/// `sender` is the hand, or else the node of the collider that touches.
class ITouchable {
public:
    virtual ~ITouchable() = default;
    virtual void OnTouchedCallback(Ref<scene::Node> sender) = 0;
    virtual void OnUntoucheddCallback(Ref<scene::Node> sender) = 0;
};

/// Tells the `ITouchable`s that were active at or below its node when it was created.
class BaseTouchableObject : public scene::Component {
public:
    bool isTouched = false;

protected:
    void OnCreate() override { _touchables = GetNode().GetAllInChildren<ITouchable>(); }
    void Announce(bool touched, Ref<scene::Node> sender);

private:
    std::vector<Ref<ITouchable>> _touchables;
};

/// Touched when the interactable at or below its node is.
class VRTK_TouchableObject : public BaseTouchableObject {
    void OnEnable() override;
    void OnDisable() override;

    Ref<toolkit::Interactable> _interactableObject;
};

/// Touched while a hand's collider is within the bounds of the trigger on its node.
class ColliderTouchableObject : public BaseTouchableObject, public physics::ITriggerListener {
public:
    std::string triggerTag = "VRController";

    void OnTriggerEnter(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag); }

private:
    void OnFixedUpdate() override;
    void OnDisable() override { _end(); }
    void _end();

    Ref<physics::Collider> _triggerCollider;
    Ref<scene::Node> _sender;
    int _stepsAway = 0;
};

}  // namespace atrium::interaction
