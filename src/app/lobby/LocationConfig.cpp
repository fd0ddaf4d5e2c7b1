#include "app/lobby/LocationConfig.h"

#include "foundation/session/LoginState.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "platform/scene/Scenes.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SessionController.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::lobby {

using interaction::CameraRigSpawnPoint;
using tooling::SessionController;

namespace {

bool IsSpawnPlace(const Ref<scene::Node>& node) {
    const std::string& name = node->name;
    return node->IsActive() &&
           (Contains(name, "TeleportPlatform Client") || Contains(name, "TeleportPlatform_Client") ||
            ContainsIgnoringCase(name, "spawnpoint") || ContainsIgnoringCase(name, "startpoint"));
}

}  // namespace

void LocationConfig::Setup(scene::Scene& location) {
    if (scene::FindFirst<LocationConfig>()) return;
    scene::Node& node = scene::Node::Create("LocationConfig");
    location.Adopt(node);
    node.Add<LocationConfig>();
}

void LocationConfig::OnStart() {
    _setupSessionController();
    _setupSpawnPoint();
}

// The other clients get the master's, once the room's messages flow.
Task<> LocationConfig::_setupSessionController() {
    if (scene::FindFirst<SessionController>()) co_return;
    if (const auto spawnManager = scene::FindFirst<tooling::SpawnManager>()) {
        spawnManager->GetNode().Add<SessionController>();
        co_return;
    }
    if (!room::Connection::Current().IsFirstSessionStart) {
        // One who has become the master meanwhile must not add a second.
        co_await Until([] { return relay::Client::Current().IsDispatching(); });
        co_await Frames(2);
    }
    if (relay::Client::Current().IsMaster() && !scene::FindFirst<SessionController>()) {
        const Ref<scene::Node> controller = relay::Views::Current().SpawnForRoom(SessionController::kTemplate, {});
        if (controller) GetNode().GetScene().Adopt(*controller);
    }
}

void LocationConfig::_setupSpawnPoint() {
    const model::WorkspaceJoinInfo& join = session::LoginState::Current().WorkspaceJoinInfo;
    if (scene::FindFirst<CameraRigSpawnPoint>() || (join.IsValid() && join.SpawnLocation.IsActive)) return;
    const auto& roots = GetNode().GetScene().Roots();
    const auto place = std::ranges::find_if(roots, IsSpawnPlace);
    if (place == roots.end()) return;
    Log::Info("Enable default spawn point");
    (*place)->Add<CameraRigSpawnPoint>();
}

}  // namespace atrium::lobby
