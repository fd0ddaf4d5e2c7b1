/*
 * Connects the room flow to the rest of the program and builds its scene node. Register makes
 * component types known by name and fills the handler slots through which room commands and
 * wormholes reach this code, while BuildRoomFlow adds the session, lobby, room and host migration
 * components to one "RoomFlow" node.
 */
#include "app/room_flow/Register.h"

#include "app/lobby/LocationConfig.h"
#include "app/room_flow/PhotonLobby.h"
#include "app/room_flow/PhotonRoom.h"
#include "app/room_flow/PhotonSession.h"
#include "app/room_flow/debug/DebugPanel.h"
#include "app/room_flow/diagnostics/DebugInfoPanel.h"
#include "app/room_flow/portal/ToolPortal.h"
#include "app/room_flow/stats/PlayerStats.h"
#include "platform/scene/Resources.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/WormholeJoinUtil.h"
#include "world/room/SystemCommands.h"
#include "world/room/migration/PhotonHostMigration.h"

namespace atrium::room_flow {

void Register() {
    scene::RegisterComponent<ToolPortal>("ToolPortal");
    RegisterDebugPanel();
    RegisterPlayerStats();
    room::SystemCommands::Handle(model::SystemCommandEnum::JoinNewWorkspace, &ToolPortal::ParsePortalEvent);
    // The slot passes a scene that content::SpawnWormholes does not take, so the lambda drops it.
    lobby::LocationConfig::SpawnWormholes() = [](scene::Scene&) { content::SpawnWormholes(); };
    room::SystemCommands::Handle(model::SystemCommandEnum::JoinWormhole, &content::WormholeJoinUtil::ParsePortalEvent);
    content::ToolWormholePort::JoinViaPortal() = content::WormholeJoinUtil::Travel;
}

void BuildRoomFlow(scene::Node& parent) {
    scene::Node& node = parent.AddChild("RoomFlow");
    node.Add<PhotonSession>().m_StateText = AddStatusLine(node);
    // The second line gets its own name, because the first already uses the default "StatusLine".
    node.Add<PhotonLobby>().m_WaitingText = AddStatusLine(node, "WaitingLine");
    node.Add<PhotonRoom>();
    node.Add<room::PhotonHostMigration>();
    // Present, and started by nobody: see `PhotonPlayerStats::_init`.
    node.Add<PhotonPlayerStats>();
    node.Add<PhotonPlayerStatsListing>();
    AddDebugInfoPanel(node);
}

}  // namespace atrium::room_flow
