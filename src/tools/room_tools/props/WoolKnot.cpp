/*
 * Keeps a ball of wool in the room and brings it back when it drops. Once the room and its
 * location are ready, the manager on the master spawns the ball, while the others look for one
 * after the session is restored. Either way _init ties the ball's OnKill to its Respawnable, with
 * the manager's place as the goal.
 */
#include "tools/room_tools/props/WoolKnot.h"

#include "foundation/session/LocationLoading.h"
#include "foundation/session/RestoreState.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "world/objects/SharedGrab.h"
#include "world/objects/components/Respawnable.h"
#include "world/objects/physics/PhysicsTemplate.h"

namespace atrium::room_tools {

using relay::Client;
using scene::Node;

// _isDying makes one fall raise OnKill once. With killHeight 0.21, a ball at 0.20 raises it, at
// 0.15 in the next update it does not, and only a height above 0.21 arms it again.
void ToolWoolKnot::OnUpdate() {
    const float height = GetNode().Position().y;
    if (height > killHeight) _isDying = false;
    if (_isDying || height >= killHeight) return;
    _isDying = true;
    OnKill();
}

void ToolWoolKnot::OnGrabbedCallback(Ref<Node> sender) {
    if (const auto& analytics = view::Analytics::Instance()) analytics->ReportWoolKnot();
}

void ToolWoolKnotManager::OnStart() {
    Run(_spawn());
}

Task<> ToolWoolKnotManager::_spawn() {
    // The master check below means something only in a room, and the ball should not appear before
    // its location has loaded.
    co_await Until([] {
        const Client& client = Client::Current();
        return client.IsConnected() && client.InRoom() && session::LocationLoading::Current().LocationLoadFinished;
    });
    if (Client::Current().IsMaster() && !_ball) {
        const Ref<Node> made = relay::Views::Current().SpawnForRoom(toolWoolKnotPrefab, GetNode().WorldPose(), {});
        if (made)
            if (const auto ball = made->Get<ToolWoolKnot>()) _init(*ball);
        co_return;
    }
    if (session::RestoreState::Current().isSpawningFinished) co_return InitWoolKnot();
    session::RestoreState::Current().OnSessionRestored.Add(this, &ToolWoolKnotManager::InitWoolKnot);
}

// Reached directly or through the event, so it leaves the event and does nothing if a ball is
// already tied.
void ToolWoolKnotManager::InitWoolKnot() {
    session::RestoreState::Current().OnSessionRestored.RemoveAll(this);
    if (_ball) return;
    if (const Ref<ToolWoolKnot> first = scene::FindFirst<ToolWoolKnot>()) _init(*first);
}

void ToolWoolKnotManager::_init(ToolWoolKnot& ball) {
    _ball = ball;
    const Ref<objects::Respawnable> respawn = ball.Get<objects::Respawnable>();
    if (!respawn) return;
    respawn->SetRespawnPoint(GetNode().Position(), GetNode().Rotation());
    // Without a Respawnable this line is not reached, and a fallen ball stays where it is.
    ball.OnKill.Add(respawn, [respawn] { respawn->Respawn(); });
}

namespace {

void BuildWoolBall(Node& root) {
    using namespace graphics;
    constexpr float kBall = 0.14f;
    root.Add<relay::View>();
    theme::AddShape(root, "Wool", shapes::Sphere(kBall), theme::Fabric(theme::kClay));
    for (const Vec3& turn : {Vec3(90, 0, 0), Vec3(30, 40, 0), Vec3(-35, 70, 10), Vec3(60, -50, 0), Vec3(0, 0, 75)}) {
        // A ring of radius 0.136 and thickness 0.007 reaches out to 0.143, so the winding stands
        // 0.003 proud of the 0.14 ball.
        theme::AddShape(root, "Winding", shapes::Torus(kBall - 0.004f, 0.007f),
                        theme::Fabric(theme::Hovered(theme::kClay)), {}, Euler(turn.x, turn.y, turn.z));
    }
    physics::AddSphereCollider(root, kBall);
    objects::AddPhysicsBody(root);
    root.Add<objects::Respawnable>();
    root.Add<ToolWoolKnot>();
}

}  // namespace

void RegisterWoolKnot() {
    scene::RegisterComponent<ToolWoolKnot>("ToolWoolKnot");
    scene::RegisterComponent<ToolWoolKnotManager>("ToolWoolKnotManager");
    // The name must match the manager's toolWoolKnotPrefab, which is what it spawns by.
    scene::RegisterTemplate("TOOL_WoolKnot", BuildWoolBall);
}

}  // namespace atrium::room_tools
