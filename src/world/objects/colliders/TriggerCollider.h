#pragma once

#include "platform/physics/Listeners.h"

namespace atrium::objects {

/// Makes the collider on its node a trigger, on the layer "Ignore Raycast", that reports only what passes its
/// filter: colliders on its layers that are not ignored, and no triggers when it is told so.
class TriggerCollider : public scene::Component, public physics::ITriggerListener {
public:
    bool ignoreTriggerColliders = false;
    Event<physics::Collider&> OnTriggerEntered, OnTriggerExited;

    Ref<physics::Collider> Collider() const { return _collider; }
    void SetTriggerLayerMask(scene::LayerMask mask) { _triggerLayerMask = mask; }
    void IgnoreTriggerColliders() { ignoreTriggerColliders = true; }
    /// So that the room's bin deletes nothing through it.
    void AddIndestructibleTag();
    void AddToIgnoredColliders(physics::Collider& collider);
    void RemoveFromIgnoredColliders(const physics::Collider& collider);
    bool IsIgnored(const physics::Collider& collider) const;
    bool IsValidTriggerLayer(const physics::Collider& collider) const;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(ignoreTriggerColliders, _triggerLayerMask); }

private:
    void OnCreate() override;
    bool _shouldIgnoreTrigger(const physics::Collider& other) const;

    Ref<physics::Collider> _collider;
    scene::LayerMask _triggerLayerMask = 0;
    /// Those that are gone read as empty, and match nothing.
    std::vector<Ref<physics::Collider>> _collidersToIgnore;
};

}  // namespace atrium::objects
