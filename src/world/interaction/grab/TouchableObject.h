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
    virtual void _objectTouched(Ref<scene::Node> sender);
    virtual void _objectUntouched(Ref<scene::Node> sender);

private:
    std::vector<Ref<ITouchable>> _touchables;
};

/// Touched when the interactable at or below its node is.
class VRTK_TouchableObject : public BaseTouchableObject {
protected:
    void OnCreate() override;
    void OnEnable() override { _subscribeListener(); }
    void OnDisable() override { _unsubscribeListener(); }
    virtual void _subscribeListener();
    virtual void _unsubscribeListener();
    virtual void _vrtkObjectTouched(const toolkit::Interaction& event) { _objectTouched(event.hand); }
    virtual void _vrtkObjectUntouched(const toolkit::Interaction& event) { _objectUntouched(event.hand); }

    Ref<toolkit::Interactable> _interactableObject;
};

/// Touched while a hand's collider is within the bounds of the trigger on its node.
class ColliderTouchableObject : public BaseTouchableObject, public physics::ITriggerListener {
public:
    std::string triggerTag = "VRController";

    void OnTriggerEnter(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag); }

private:
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDisable() override;
    /// The hand that a collider is part of, or else its own node.
    static Ref<scene::Node> _senderOf(const Ref<physics::Collider>& collider);

    Ref<physics::Collider> _targetCollider;
    Bounds _targetColliderBounds;
    Ref<physics::Collider> _triggerCollider, _previousTriggerCollider;
    /// Its touch has ended; the untouch follows in the next step.
    Ref<physics::Collider> _lastTouchedCollider;
};

}  // namespace atrium::interaction
