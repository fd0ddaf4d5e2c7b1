/*
 * Sorts what enters the trigger: controllers are ignored, respawnable things put back, and other
 * networked objects removed through the master client. An owner that is not the master only hands
 * its object over; the master takes ownership, waits for it and then has the object destroyed. The
 * two builders make the same slab, as a room object or as a child node.
 */
#include "world/objects/PhotonKillZone.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "world/room/IRespawnable.h"
#include "world/tooling/ToolManager.h"

namespace atrium::objects {

namespace {

/// Thick enough that nothing falls through it between two physics steps.
constexpr Vec3 kSize{1000, 10, 1000};

}  // namespace

void PhotonKillZone::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag == "VRController") return;
    if (core::TagComponent::HasTag(room::IRespawnable::kTag, other)) {
        if (auto respawnable = other.GetNode().GetInParents<room::IRespawnable>()) respawnable->Respawn();
        return;
    }
    const Ref<relay::View> view = relay::View::Of(other);
    if (!view || !view->IsNetworked()) return;
    // A user who falls is no litter.
    if (other.GetNode().Layer() == scene::layer::kAvatar || other.GetNode().Layer() == scene::layer::kLocalAvatar)
        return;

    relay::Client& client = relay::Client::Current();
    if (client.IsMaster()) {
        _remove(view);
    } else if (view->AmOwner()) {
        view->TransferOwnership(client.CurrentRoom()->MasterActor());
    }
}

// The view is taken by value because the coroutine outlives the call. It can vanish during the
// wait, which ends the wait too, hence the second check.
Task<> PhotonKillZone::_remove(Ref<relay::View> view) {
    view->TransferOwnership(relay::Client::Current().Me());
    co_await Until([&] { return !view || view->AmOwner(); });
    if (view) tooling::ToolManager::Instance()->KillPhotonObject(view);
}

void BuildKillZone(scene::Node& root) {
    root.Add<relay::View>();
    root.SetLayer(scene::layer::kIgnoreRaycast);
    physics::AddBoxCollider(root, kSize).SetTrigger();
    root.Add<PhotonKillZone>();
}

PhotonKillZone& AddKillZone(scene::Node& parent, float depth) {
    // The box is centred on its node, so half its height is added: depth 20 puts the centre at -25
    // and the top at -20.
    scene::Node& node = parent.AddChild("KillZone", {0, -depth - kSize.y / 2, 0});
    node.SetLayer(scene::layer::kIgnoreRaycast);
    physics::AddBoxCollider(node, kSize).SetTrigger();
    return node.Add<PhotonKillZone>();
}

}  // namespace atrium::objects
