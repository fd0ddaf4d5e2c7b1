#include "app/room_flow/Register.h"

#include "app/room_flow/PhotonLobby.h"
#include "app/room_flow/PhotonRoom.h"
#include "app/room_flow/PhotonSession.h"
#include "world/room/migration/PhotonHostMigration.h"

namespace atrium::room_flow {

void Register() {}

void BuildRoomFlow(scene::Node& parent) {
    scene::Node& node = parent.AddChild("RoomFlow");
    node.Add<PhotonSession>().m_StateText = AddStatusLine(node);
    node.Add<PhotonLobby>();
    node.Add<PhotonRoom>();
    node.Add<room::PhotonHostMigration>();
}

}  // namespace atrium::room_flow
