/*
 * Prepares a location in one coroutine that runs from the component's start: it finds or makes a
 * session controller, puts up the kill zones, wakes a voice zone, marks a spawn point and, after a
 * delay, adds the wormholes. The controller comes first and may be long in coming, as a client
 * that is not the master waits for the room. The kill zones do not need it, but the steps after
 * them are skipped when there is none. What the room shares is spawned by the master alone, while
 * the voice zone and the spawn point are set up by each client for itself.
 */
#include "app/lobby/LocationConfig.h"

#include "foundation/session/LoginState.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "platform/scene/Scenes.h"
#include "platform/voip/VoiceTriggers.h"
#include "tools/room_tools/helpers/SceneHelpers.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/objects/PhotonKillZone.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SessionController.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::lobby {

using interaction::CameraRigSpawnPoint;
using tooling::SessionController;

namespace {

bool IsSpawnPlace(const Ref<scene::Node>& node) {
    const std::string& name = node->name;
    // Inactive nodes do not count. The two platform names must match in case, the other two need
    // not: "My SpawnPoint 2" is a spawn place, "teleportplatform client" is not.
    return node->IsActive() &&
           (Contains(name, "TeleportPlatform Client") || Contains(name, "TeleportPlatform_Client") ||
            ContainsIgnoringCase(name, "spawnpoint") || ContainsIgnoringCase(name, "startpoint"));
}

constexpr double kWormholeDelay = 3;

}  // namespace

void LocationConfig::Setup(scene::Scene& location) {
    if (scene::FindFirst<LocationConfig>()) return;
    scene::Node& node = scene::Node::Create("LocationConfig");
    // The node joins the location before it gets the component, whose steps work on the scene that
    // the node belongs to.
    location.Adopt(node);
    node.Add<LocationConfig>();
}

Task<> LocationConfig::_init() {
    _configGo = GetNode();
    _locationScene = GetNode().GetScene();
    // Asked before the next step, which may add a controller itself; afterwards the search could
    // not tell what the scene brought.
    _hasSessionController = scene::FindFirst<SessionController>() && scene::FindFirst<tooling::SpawnManager>();
    const Ref<scene::Node> controller = _sessionControllerObject = co_await _setupSessionController();
    // Stands behind the wait because it asks who is the master, which may change meanwhile.
    _instantiateKillZone();
    if (!controller) co_return;
    _setupVoiceRoom(*controller);
    _setupSpawnPoint();
    co_await Seconds(kWormholeDelay);
    // The slot is read only now, so a spawner that was set during the delay is still used.
    if (session::Workspace::Loaded().Config && SpawnWormholes()) SpawnWormholes()(GetNode().GetScene());
}

// A client that is not the master takes the master's, which arrives once the room's messages flow.
Task<Ref<scene::Node>> LocationConfig::_setupSessionController() {
    if (const auto controller = scene::FindFirst<SessionController>()) co_return Ref(&controller->GetNode());
    // A scene with a spawn manager gets its controller locally, without a spawn through the relay.
    if (const auto spawnManager = scene::FindFirst<tooling::SpawnManager>()) {
        scene::Node& node = spawnManager->GetNode();
        (node.Parent() ? *node.Parent() : node).Add<SessionController>();
        co_return Ref(&node);
    }
    if (!room::Connection::Current().IsFirstSessionStart) {
        // One who has become the master meanwhile must not add a second.
        co_await Until([] { return relay::Client::Current().IsDispatching(); });
        // Leaves what the first messages bring two frames to appear before the search below.
        co_await Frames(2);
    }
    // The master's may come late, or its maker may leave first and make this client the master.
    co_await Until([] { return scene::FindFirst<SessionController>() || relay::Client::Current().IsMaster(); });
    // Searched again, because the wait ends for either of two reasons: a controller that has
    // arrived is taken even if this client is the master by now.
    if (const auto controller = scene::FindFirst<SessionController>()) co_return Ref(&controller->GetNode());
    // May come back empty; _init then stops after the kill zones.
    const Ref<scene::Node> controller = relay::Views::Current().SpawnForRoom(SessionController::kTemplate, {});
    if (controller) GetNode().GetScene().Adopt(*controller);
    co_return controller;
}

// A location without a voice zone of its own hears the room through one that its session controller keeps inactive.
void LocationConfig::_setupVoiceRoom(scene::Node& controller) {
    for (const Ref<scene::Node>& root : GetNode().GetScene().Roots()) {
        for (const auto& trigger : root->GetAllInChildren<voip::VoiceReceiptTrigger>()) {
            // One working zone anywhere in the location is enough, and the fallback stays as it
            // is.
            if (trigger->IsActiveAndEnabled()) return;
        }
    }
    // The fallback is kept inactive, so the search has to include inactive nodes.
    const auto fallback = controller.GetInChildren<voip::VoiceReceiptTrigger>(scene::Search::All);
    if (!fallback) return;
    Log::Info("Enable default audio zone");
    // A node counts as active only when those above it are too, so the whole way up is switched
    // on, short of the controller itself. With a zone under "Audio" under the controller, the
    // zone's node comes first, then "Audio".
    for (Ref<scene::Node> node = fallback->GetNode(); node && node != &controller; node = node->Parent()) {
        node->SetActive(true);
    }
    fallback->SetEnabled(true);
}

void LocationConfig::_instantiateKillZone() {
    if (_killZoneInstantiated || !relay::Client::Current().IsMaster()) return;
    for (const float height : {kKillZoneBelow, kKillZoneAbove}) {
        relay::Views::Current().SpawnForRoom(objects::PhotonKillZone::kTemplate, {{0, height, 0}, Quat()});
    }
    _killZoneInstantiated = true;
}

void LocationConfig::_setupSpawnPoint() {
    const model::WorkspaceJoinInfo& join = session::LoginState::Current().WorkspaceJoinInfo;
    // A spawn point that exists already, or an active spawn location in valid join information,
    // takes precedence over a guess by name.
    if (scene::FindFirst<CameraRigSpawnPoint>() || (join.IsValid() && join.SpawnLocation.IsActive)) return;
    bool isPlaced = false;
    for (const Ref<scene::Node>& root : GetNode().GetScene().Roots()) {
        if (!IsSpawnPlace(root)) continue;
        // The exchange returns the former value, so only the first match becomes the spawn point.
        // With two matching roots, the second skips this block but still has its teleport points
        // switched off below.
        if (!std::exchange(isPlaced, true)) {
            Log::Info("Enable default spawn point");
            root->Add<CameraRigSpawnPoint>().compensateOffset = true;
        }
        // A platform's own teleport points would take the user elsewhere.
        if (root->Get<room_tools::TeleportManager>()) {
            for (const Ref<scene::Node>& child : root->Children()) child->SetActive(false);
        }
    }
}

}  // namespace atrium::lobby
