/*
 * Switches off collisions, pair by pair, between an object's own colliders and those of the active
 * nodes in the scene at its start. Finding these nodes means walking whole trees, so the result is
 * kept in a shared slot and reused by other instances that start in the same frame. Objects that
 * appear later are not covered.
 */
#include "world/objects/colliders/AvoidCollision.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::objects {

namespace {

/// What all instances that start in one frame share, found once in that frame.
struct SceneScan {
    int64_t frame = -1;
    std::vector<Ref<scene::Node>> allObjects;
    std::vector<Ref<scene::Node>> playerObjects;
};

SceneScan& Scan() {
    SceneScan& scan = Slot<SceneScan>();
    // An object created later in this frame is missing from the list that further callers get.
    if (scan.frame == Time::Frame()) return scan;
    scan.frame = Time::Frame();
    scan.allObjects.clear();
    scan.playerObjects.clear();
    for (const Ref<scene::Node>& root : scene::AllRoots()) {
        if (!root->IsActive()) continue;
        for (Ref<scene::Node>& node : root->Tree(scene::Search::Active)) scan.allObjects.push_back(std::move(node));
    }
    if (const Ref<scene::Node> playArea = toolkit::Rig::PlayArea()) {
        for (const Ref<toolkit::PlayerPart>& part : playArea->GetAllInChildren<toolkit::PlayerPart>()) {
            if (part->kind != toolkit::PlayerPart::Kind::Collider) continue;
            scan.playerObjects.push_back(part->GetNode());
            // The first child of a collider part counts as the user's as well.
            if (!part->GetNode().Children().empty()) scan.playerObjects.push_back(part->GetNode().Children().front());
        }
    }
    return scan;
}

}  // namespace

void AvoidCollision::OnStart() {
    const SceneScan& scan = Scan();
    // The object's own nodes are in the scan too, so they are listed here to be skipped below.
    std::vector<const scene::Node*> own{&GetNode()};
    for (const Ref<scene::Node>& child : GetNode().Children()) own.push_back(child.Get());
    std::vector<Ref<physics::Collider>> ownColliders;
    for (const scene::Node* node : own) {
        for (Ref<physics::Collider>& collider : node->GetAll<physics::Collider>())
            ownColliders.push_back(std::move(collider));
    }
    if (ownColliders.empty()) return;
    for (const Ref<scene::Node>& other : scan.allObjects) {
        // A node from the scan may be gone by the time a later instance reads it.
        if (!other || std::ranges::find(own, other.Get()) != own.end()) continue;
        if (std::ranges::find(scan.playerObjects, other) != scan.playerObjects.end()) continue;
        const Ref<physics::Collider> first = other->Get<physics::Collider>();
        if (!first || core::TagComponent::HasTag(kGolfBall, *first)) continue;
        for (const Ref<physics::Collider>& mine : ownColliders) physics::IgnoreCollision(*mine, *first);
    }
}

}  // namespace atrium::objects
