/*
 * Sets up the node's collider as a trigger and passes its enter and exit calls on as events. Both
 * directions go through the same filter, which is read anew at each call, so a change of the mask
 * or of the ignored list between enter and exit also decides whether the exit is told.
 */
#include "world/objects/colliders/TriggerCollider.h"

#include "foundation/core/colliders/TagComponent.h"

namespace atrium::objects {

void TriggerCollider::OnCreate() {
    _collider = Get<physics::Collider>();
    if (_collider) _collider->SetTrigger();
    GetNode().SetLayer(scene::layer::kIgnoreRaycast);
}

void TriggerCollider::AddIndestructibleTag() {
    GetNode().GetOrAdd<core::TagComponent>().AddTag("Indestructible");
}

void TriggerCollider::AddToIgnoredColliders(physics::Collider& collider) {
    if (!IsIgnored(collider)) _collidersToIgnore.emplace_back(&collider);
}

void TriggerCollider::RemoveFromIgnoredColliders(const physics::Collider& collider) {
    // Entries whose collider is gone are dropped in the same sweep.
    std::erase_if(_collidersToIgnore, [&](const auto& ignored) { return !ignored || ignored.Get() == &collider; });
}

bool TriggerCollider::IsIgnored(const physics::Collider& collider) const {
    return std::ranges::any_of(_collidersToIgnore, [&](const auto& ignored) { return ignored.Get() == &collider; });
}

bool TriggerCollider::IsValidTriggerLayer(const physics::Collider& collider) const {
    // The mask starts at 0, which lets no layer through until one is set.
    return (_triggerLayerMask & scene::MaskOf(collider.GetNode().Layer())) != 0;
}

bool TriggerCollider::_shouldIgnoreTrigger(const physics::Collider& other) const {
    return !IsValidTriggerLayer(other) || IsIgnored(other) || (ignoreTriggerColliders && other.IsTrigger());
}

void TriggerCollider::OnTriggerEnter(physics::Collider& other) {
    if (!_shouldIgnoreTrigger(other)) OnTriggerEntered(other);
}

void TriggerCollider::OnTriggerExit(physics::Collider& other) {
    if (!_shouldIgnoreTrigger(other)) OnTriggerExited(other);
}

}  // namespace atrium::objects
