/*
 * Keeps, for each ignored root, the list of its solid colliders from the moment the ignoring
 * began. Stopping needs this list, because it must switch back on the same pairs that were
 * switched off, even if the object's colliders have changed since. Entries are keyed by the root's
 * instance id, so stopping needs no reference to the node.
 */
#include "world/objects/colliders/IgnoreCollisionManager.h"

namespace atrium::objects {

IgnoreCollisionManager::IgnoreCollisionManager(scene::Node& root) : _gameObjectColliders(SolidColliders(root)) {}

core::CollisionUtils::Group IgnoreCollisionManager::SolidColliders(const scene::Node& root) {
    core::CollisionUtils::Group solid;
    for (Ref<physics::Collider>& collider : root.GetAllInChildren<physics::Collider>()) {
        if (collider->IsEnabled() && !collider->IsTrigger()) solid.push_back(std::move(collider));
    }
    return solid;
}

void IgnoreCollisionManager::StartIgnoreCollision(scene::Node& rootTransform) {
    // An existing entry is left alone, and its pairs are switched off again below with the old
    // list.
    const auto [entry, added] = _ignoredColliders.try_emplace(rootTransform.Id());
    if (added) entry->second = SolidColliders(rootTransform);
    core::CollisionUtils::IgnoreCollisionsBetweenGroups(_gameObjectColliders, entry->second);
}

void IgnoreCollisionManager::StopIgnoreCollision(int32_t instanceId) {
    const auto found = _ignoredColliders.find(instanceId);
    if (found == _ignoredColliders.end()) return;
    core::CollisionUtils::EnableCollisionsBetweenGroups(_gameObjectColliders, found->second);
    _ignoredColliders.erase(found);
}

void IgnoreCollisionManager::StopAllIgnoredCollisions() {
    for (const auto& [id, colliders] : _ignoredColliders)
        core::CollisionUtils::EnableCollisionsBetweenGroups(_gameObjectColliders, colliders);
    _ignoredColliders.clear();
}

std::vector<int32_t> IgnoreCollisionManager::GetIgnoredCollisionInstanceIDs() const {
    std::vector<int32_t> ids;
    for (const auto& [id, colliders] : _ignoredColliders) ids.push_back(id);
    return ids;
}

}  // namespace atrium::objects
