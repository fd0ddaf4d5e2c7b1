/*
 * Sends a fallen object back to its starting pose, and builds a ball that uses this. The pose is
 * recorded when the component starts, so a respawn before that would use a default pose. Grabbing
 * the ball asks for ownership of its view, and that ownership decides whose copy carries out the
 * respawn.
 */
#include "world/objects/RespawnAtStart.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/room/sync/PhotonViewExtension.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::objects {

namespace {

constexpr float kBallRadius = 0.11f;

}  // namespace

void RespawnAtStart::Respawn() {
    const Ref<relay::View> view = relay::View::Of(*this);
    // Without a view, or with one that is not networked, the respawn goes ahead locally.
    if (view && view->IsNetworked() && !view->IsMine()) return;
    ++_respawns;
    GetNode().SetWorldPose(_home);
    // The speed of the fall would otherwise carry on from the starting pose.
    if (const auto body = Get<physics::Body>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

scene::Node& AddRespawnableBall(scene::Node& parent, std::string name, int sceneViewId, Vec3 position) {
    namespace theme = graphics::theme;
    scene::Node& ball = theme::AddShape(parent, std::move(name), graphics::shapes::Sphere(kBallRadius),
                                        theme::Glossy(theme::kAmber), position)
                            .GetNode();
    auto& view = ball.Add<relay::View>();
    view.sceneId = sceneViewId;
    view.ownership = relay::Ownership::TakeOver;
    room::AddTransformView(ball);
    physics::AddSphereCollider(ball, kBallRadius);
    ball.Add<physics::Body>();
    ball.Add<core::TagComponent>().AddTag(room::IRespawnable::kTag);
    ball.Add<toolkit::Interactable>().OnGrabbed.Add(&ball.Add<room::OwnershipRequester>(),
                                                    &room::OwnershipRequester::RequestOwnership);
    ball.Add<RespawnAtStart>();
    return ball;
}

}  // namespace atrium::objects
