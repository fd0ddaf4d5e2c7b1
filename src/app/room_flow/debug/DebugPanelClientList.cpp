/*
 * Builds a text table of the players for debugging: this client, the master, the secondary, then
 * one coloured line for each entry of the host migration's ActivePlayerDict. RenderClientList
 * gathers everything in _blockBuilder and hands it to the text in one assignment. Its early
 * returns leave the last text standing, so Hide is what empties it.
 */
#include "app/room_flow/debug/DebugPanel.h"
#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/scene/Scenes.h"
#include "world/room/Connection.h"
#include "world/room/migration/PhotonHostMigration.h"

namespace atrium::room_flow {

namespace {

// An actor who is not among the room's players gives an empty name, so a line can still show a
// number with nothing after it.
std::string NickOf(const relay::Room& room, int actor) {
    for (const Ref<relay::Player>& player : room.Players()) {
        if (player && player->ActorNumber() == actor) return player->Name();
    }
    return "";
}

const char* Said(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void DebugPanelClientList::Hide() {
    if (_clientListText) _clientListText->text.clear();
}

void DebugPanelClientList::RenderClientList() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (!config || !config->DebugUi || !room::Connection::IsConnectedJoined()) return;
    relay::Client& client = relay::Client::Current();
    const Ref<relay::Room> room = client.CurrentRoom();
    if (!room) return;
    _blockBuilder.clear();
    _blockBuilder += fmt::format("{} {}\t{}\n", _debugIdString, client.Me().ActorNumber(), client.Me().Name());
    const int master = room->MasterActor();
    _blockBuilder += fmt::format("CurrentMaster: {}\t{}\n", master, NickOf(*room, master));
    // A room without this property gives 0, and the line then reads "CurrentSecond: 0".
    const Value second = room->Property("SMCL");
    const int secondary = second.IsNull() ? 0 : int(second.ToInt64());
    _blockBuilder += fmt::format("CurrentSecond: {}\t{}\n", secondary, NickOf(*room, secondary));
    if (const auto migration = scene::FindFirst<room::PhotonHostMigration>(scene::Search::All)) {
        for (const auto& [actor, data] : migration->ActivePlayerDict) {
            // Blocked outranks the other flags: grey while active, black when not. Yellow needs
            // both active and master, so a master who has gone inactive shows white like an
            // ordinary player.
            const char* color = data.isBlocked                   ? (data.isActive ? "<color=grey>" : "<color=black>")
                                : data.isActive && data.isMaster ? "<color=yellow>"
                                                                 : "<color=white>";
            // No client serves the room here: the relay does.
            _lineBuilder = fmt::format(
                "{}id:{}\tnick:{}\tisBlocked:{}\tisActive:{}\tisMaster:{}\tisServer:{}\tisPc:{}\tdelta:{}\tping:{}"
                "</color>\n",
                color, actor, data.nick, Said(data.isBlocked), Said(data.isActive), Said(data.isMaster), Said(false),
                Said(data.isPc), data.delta, data.ping);
            _blockBuilder += _lineBuilder;
        }
    }
    if (_clientListText) _clientListText->text = _blockBuilder;
}

}  // namespace atrium::room_flow
