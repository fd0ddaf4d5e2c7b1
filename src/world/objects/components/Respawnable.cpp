/*
 * Returns a networked object to its respawn pose through its owner. Respawn acts directly on the
 * owning client and otherwise sends a request, and both ways meet in RespawnOnOwner. That method
 * moves the object, clears its motion, restarts its active simulation and then tells the other
 * clients, which run HandleRespawn on their own copies. A cooldown on the owner absorbs repeated
 * requests.
 */
#include "world/objects/components/Respawnable.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Body.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/sync/SmoothSync.h"

namespace atrium::objects {

void Respawnable::OnCreate() {
    _smoothSync = Get<SmoothSync>();
    // Read once, so moving that node later does not move the respawn point.
    if (respawnTransform) _respawnPoint = respawnTransform->WorldPose();
    const Ref<relay::View> view = GetView();
    if (!view) return;
    view->Bind("OwnerReceivedRespawnRequest", this, &Respawnable::_ownerReceivedRespawnRequest);
    view->Bind("RespawnWasSuccessful", this, &Respawnable::_respawnWasSuccessful);
}

bool Respawnable::IsClientOwner() const {
    const Ref<relay::View> view = GetView();
    return view && view->IsMine();
}

void Respawnable::Respawn() {
    if (!GetView()) return;
    if (IsClientOwner()) {
        RespawnOnOwner(_respawnPoint.position, _respawnPoint.rotation);
    } else {
        NotifyOwner();
    }
}

// Needs a view when this client is not the owner; Respawn checks for one before calling.
void Respawnable::NotifyOwner() {
    if (IsClientOwner()) return;
    GetView()->Call(relay::Target::Owner, "OwnerReceivedRespawnRequest");
}

void Respawnable::_ownerReceivedRespawnRequest(const relay::MessageInfo&) {
    // A request that reaches a client that no longer owns the object would move a copy that the owner overwrites.
    if (!IsClientOwner()) return;
    if (const Ref<physics::Body> body = Get<physics::Body>()) body->Sleep();
    RespawnOnOwner(_respawnPoint.position, _respawnPoint.rotation);
}

void Respawnable::RespawnOnOwner(Vec3 position, Quat rotation) {
    // The stamp starts at -1, so a respawn at time 0 already counts as 1 s after the last and
    // passes.
    if (Time::Now() - _lastRespawnTime < kRespawnCooldown) return;
    _lastRespawnTime = Time::Now();
    ++_respawns;
    GetNode().SetWorldPose({position, rotation});
    // Without this the object would carry its fall or throw on from the respawn point. A kinematic
    // body is not driven by velocities, so it is skipped.
    if (const Ref<physics::Body> body = Get<physics::Body>(); body && !body->IsKinematic()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    const Ref<PhysicObject> physicObject = Get<PhysicObject>();
    if (physicObject) {
        // Only an object whose current state is active physics has a simulation to restart; in
        // other states the cast gives null.
        if (auto* active = dynamic_cast<ActivePhysicsStateHandler*>(physicObject->GetCurrentStateHandler()))
            active->RestartSimulation();
    }
    const Ref<relay::View> view = GetView();
    if (view && view->IsNetworked()) view->Call(relay::Target::Others, "RespawnWasSuccessful");
    // Comes after the pose is set, so that the teleport carries the new place.
    if (_smoothSync) _smoothSync->TeleportFromOwner();
}

void Respawnable::_respawnWasSuccessful(const relay::MessageInfo& info) {
    const Ref<relay::View> view = GetView();
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // The master client counts as well as the owner and the controller, and a message from anyone
    // else is dropped. Without a view there is nobody to compare with, so the message is dropped
    // too.
    const bool fromOwner =
        view && (info.senderActor == view->OwnerActor() || info.senderActor == view->ControllerActor() ||
                 (room && info.senderActor == room->MasterActor()));
    if (!fromOwner) return;
    if (const Ref<PhysicObject> physicObject = Get<PhysicObject>()) physicObject->HandleRespawn();
}

scene::Node& AddRespawnableBall(scene::Node& sceneRoot, std::string name, int sceneViewId, Vec3 position) {
    scene::Node& ball = sceneRoot.AddChild(std::move(name), position);
    BuildPhysicsBall(ball);
    // Relies on BuildPhysicsBall having added the view, which Respawnable also needs at creation
    // to bind its two messages.
    ball.Get<relay::View>()->sceneId = sceneViewId;
    // On the model, whose tags its physics object adds to: a nearer tagger would hide the root's.
    const Ref<BuiltInModel> model = ball.Get<BuiltInModel>();
    (model && model->model ? *model->model : ball).Add<core::TagComponent>().AddTag(room::IRespawnable::kTag);
    ball.Add<Respawnable>().SetRespawnPoint(position, {});
    return ball;
}

}  // namespace atrium::objects
