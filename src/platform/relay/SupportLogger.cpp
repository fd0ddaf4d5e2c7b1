/*
 * Listens to the room service's events and turns them into log lines that also say where the
 * client stands at that moment. `Bind` adds the handlers with the logger itself as their key, so
 * that `_unbind` can take them all off in one call. The handlers end in `_log`, which stays silent
 * without a bound client. A slot keeps the logger bound last, and a new `Bind` unbinds the one
 * before it.
 */
#include "platform/relay/SupportLogger.h"

#include "platform/base/Time.h"
#include "platform/relay/Client.h"

namespace atrium::relay {
namespace {

struct Keeper {
    Ref<SupportLogger> logger;
};

std::string Names(const std::vector<RoomListing>& rooms) {
    return fmt::format("{} rooms", rooms.size());
}

}  // namespace

Ref<SupportLogger> SupportLogger::Kept() {
    return Slot<Keeper>().logger;
}

void SupportLogger::Bind(Client& client) {
    Ref<SupportLogger>& kept = Slot<Keeper>().logger;
    if (kept && kept != this) {
        Log::Warning("The room service's client kept another support logger, which this one replaces");
        kept->_unbind();
    }
    kept = this;
    // Takes off this logger's own handlers, so that binding it twice does not write each event
    // twice. It also empties `_client`, so the client has to be set after it.
    _unbind();
    _client = &client;
    _boundAt = Time::Now();
    RelayEvents& events = RelayEvents::Current();
    events.OnConnected.Add(this, [this] { _log("connected"); });
    events.OnConnectedToMaster.Add(this, [this] { _log("logged in"); });
    events.OnDisconnected.Add(this, [this](DisconnectCause cause) { _log("disconnected: " + EnumName(cause)); });
    events.OnJoinedLobby.Add(this, [this] { _log("joined the lobby"); });
    events.OnLeftLobby.Add(this, [this] { _log("left the lobby"); });
    events.OnRoomList.Add(this, [this](const std::vector<RoomListing>& rooms) { _log("room list: " + Names(rooms)); });
    events.OnCreatedRoom.Add(this, [this] { _log("created the room"); });
    events.OnJoinedRoom.Add(this, [this] { _log("joined the room"); });
    events.OnJoinFailed.Add(this, [this](int code, const std::string& message) {
        _log(fmt::format("joining failed: {} {}", code, message));
    });
    events.OnLeftRoom.Add(this, [this] { _log("left the room"); });
    events.OnPlayerEntered.Add(this, [this](Player& player) { _log("entered: " + player.ToString()); });
    events.OnPlayerLeft.Add(this, [this](Player& player) {
        _log(fmt::format("{}: {}", player.IsInactive() ? "inactive" : "left", player.ToString()));
    });
    events.OnMasterSwitched.Add(this, [this](Player& master) { _log("new master: " + master.ToString()); });
    _log("bound");
}

void SupportLogger::_unbind() {
    RelayEvents::Current().RemoveAll(this);
    _client = {};
}

void SupportLogger::OnDestroy() {
    // A logger that was replaced must not clear the slot, which by then holds its successor.
    if (Slot<Keeper>().logger == this) Slot<Keeper>().logger = {};
    _unbind();
}

void SupportLogger::_log(std::string_view news) {
    if (!_client) return;
    Client& client = *_client;
    std::string room;
    if (const Ref<Room> current = client.CurrentRoom()) {
        // As actor 2 of 3 in a room named Den, with master 1, this gives " in 'Den' as #2 of 3,
        // master #1,"; outside a room the text stays empty.
        room = fmt::format(" in '{}' as #{} of {}, master #{},", current->Name(), client.Me().ActorNumber(),
                           current->PlayerCount(), current->MasterActor());
    }
    Log::Info("Room service at {:.3f} s, {} ({}{} server {}, round trip {} ms)", Time::Now() - _boundAt, news,
              EnumName(client.State()), room, client.ServerAddress(), client.RoundTripTime());
}

}  // namespace atrium::relay
