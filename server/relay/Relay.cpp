/*
 * Keeps the table of connected peers and the table of rooms, and turns packets into calls on them.
 * A peer starts as a stranger with a nonce, becomes known through `_logIn`, and may then watch the
 * lobby or join a room, which takes over nearly all its messages. Dismissing a peer does not take
 * it out of the table: the next `Update` does that, then tends the rooms, sends lists and flushes
 * what has gathered. `Update` must therefore be called steadily, or dismissed peers and finished
 * rooms stay.
 */
#include "server/relay/Relay.h"

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/base/Log.h"
#include "platform/relay/Login.h"
#include "server/relay/RelayRoom.h"

namespace atrium::server {
namespace {

using relay::Delivery;
using relay::DisconnectCause;

/// The server's clock starts here, so that clients can look back from it without going below zero.
constexpr double kClockStart = 1000;
// The least time between two rounds of lists from `Update`. A peer that enters the lobby gets its
// first list at once.
constexpr double kListingSeconds = 1;
// Checked against the whole packet before it is split, so a stranger cannot cause much parsing.
constexpr size_t kMaxStrangerPacketBytes = 2048;

}  // namespace

Relay::Relay(IAdmission& admission, RelayLimits limits) : _admission(admission), _limits(limits) {}
// Defined here because the header merely declares `Peer` and `RelayRoom`, and the maps need the
// whole types to destroy them.
Relay::~Relay() = default;

Relay::PeerId Relay::Accept(std::shared_ptr<relay::Connection> connection, double now) {
    // Ids start at 1 and grow, so the order of the map is the order of arrival, on which
    // `_limitStrangers` relies.
    Peer& peer = *(_peers[++_lastId] = std::make_unique<Peer>(std::move(connection), _limits, now));
    peer.Send(wire::Challenge{.nonce = peer.nonce});
    peer.Flush();
    _limitStrangers();
    return _lastId;
}

// Counts from the newest peer back, which spares the latest arrivals: with a limit of 256, the
// 257th stranger from the end and those before it are dismissed.
void Relay::_limitStrangers() {
    size_t strangers = 0;
    for (auto each = _peers.rbegin(); each != _peers.rend(); ++each) {
        Peer& peer = *each->second;
        if (!peer.identity && ++strangers > _limits.strangers) {
            peer.Dismiss(DisconnectCause::DisconnectByServerLogic, "too many connections have not logged in");
        }
    }
}

void Relay::Receive(PeerId id, ByteView packet, Delivery delivery, double now) {
    auto found = _peers.find(id);
    if (found == _peers.end()) return;
    Peer& peer = *found->second;
    // Kept for the handlers further down, which are not passed the time.
    _now = now;
    // Whatever is thrown while reading or handling costs this sender its connection and nobody
    // else's. Messages handled earlier in the packet keep their effect.
    try {
        if (!peer.identity && packet.size() > kMaxStrangerPacketBytes) throw ValueError("it has not logged in");
        std::vector<ByteView> messages = wire::SplitPacket(packet);
        // A packet without messages is charged as one, so that empty packets use up the allowance
        // too.
        peer.Charge(std::max<size_t>(messages.size(), 1), packet.size(), now);
        for (ByteView message : messages) {
            // Asked again for each message, since the one before may have dismissed the peer, as a
            // failed login does.
            if (!peer.IsDismissed()) _handle(peer, message, delivery, false);
        }
    } catch (const std::exception& error) {
        peer.Dismiss(DisconnectCause::DisconnectByServerLogic, error.what());
    }
}

// Opens a sealed message and runs itself once more with `sealed` set. A sealed message inside
// another is not opened again, so this goes one level deep.
void Relay::_handle(Peer& peer, ByteView message, Delivery delivery, bool sealed) {
    wire::Reader reader(message);
    wire::Op op = wire::ReadOp(reader);
    if (op == wire::Op::Ping) {
        // Answered even before login, and flushed at once, because waiting for the next `Update`
        // would lengthen the round trip that the client measures. At 12.5 seconds the answer
        // carries 1012.5.
        peer.Send(wire::Pong{reader.Rest<wire::Ping>().clientTime, kClockStart + _now}, delivery);
        peer.Flush();
    } else if (!peer.identity) {
        if (op != wire::Op::Login) throw ValueError("it has not logged in");
        _logIn(peer, reader.Rest<wire::Login>());
    } else if (op == wire::Op::Sealed && !sealed) {
        _handle(peer, wire::Unseal(reader.Rest<wire::Sealed>(), peer.identity->sessionKey), delivery, true);
    } else {
        if (message.size() > wire::kMaxMessageBytes) throw ValueError("a message is too large");
        _handleLoggedIn(peer, op, reader, delivery, sealed);
    }
}

// While the peer is in a room, the room gets everything but `Leave`. A `Join` or `Lobby` sent from
// inside a room thus ends in the room's `default` case, which throws.
void Relay::_handleLoggedIn(Peer& peer, wire::Op op, wire::Reader& reader, Delivery delivery, bool sealed) {
    if (peer.room && op == wire::Op::Leave) {
        peer.room->Leave(peer, reader.Rest<wire::Leave>().becomeInactive, _now);
        peer.Send(wire::Left{});
    } else if (peer.room) {
        peer.room->Handle(peer, op, reader, {delivery, sealed});
    } else if (op == wire::Op::Join) {
        _join(peer, reader.Rest<wire::Join>());
    } else if (op == wire::Op::Lobby) {
        peer.isInLobby = reader.Rest<wire::Lobby>().inside;
        // Otherwise a peer that comes back to an unchanged lobby would be sent no list.
        peer.lastRoomList.clear();
        peer.Send(wire::Lobby{peer.isInLobby});
        if (peer.isInLobby) _sendRoomList(peer);
    } else if (op < wire::Op::PlayerEntered || op > wire::Op::OwnerChanged) {
        // A message for a room is no offence here: it may have followed a join that failed.
        throw ValueError("a message is unknown or out of place");
    }
}

void Relay::_logIn(Peer& peer, const wire::Login& login) {
    if (login.version != wire::kProtocolVersion) {
        return peer.Dismiss(DisconnectCause::IncompatibleProtocol, "it speaks another version of the protocol");
    }
    std::optional<RelayLogin> known = _admission.FindLogin(login.tokenId);
    // The proof is tied to the nonce of this connection's challenge. An unknown token and a wrong
    // proof get the same answer.
    if (!known || !SecretsEqual(login.proof, relay::LoginProof(known->key, peer.nonce))) {
        return peer.Dismiss(DisconnectCause::InvalidAuthentication, "its login is not valid");
    }
    // Setting the identity is what ends the peer's time as a stranger. The user id comes from the
    // admission, not from the message.
    peer.identity = {login.tokenId, known->userId, login.appId, login.appVersion,
                     relay::SessionKey(known->key, peer.nonce)};
    peer.Send(wire::Welcome{known->userId});
}

// A refusal is answered with a code and leaves the peer connected, unlike a failed login.
// Admission comes before the lookup, so a peer that is not admitted does not learn whether the
// room exists.
void Relay::_join(Peer& peer, const wire::Join& join) {
    auto refuse = [&](int code) { peer.Send(wire::JoinFailed{code}); };
    const Peer::Identity& who = *peer.identity;
    Access access = _admission.Admit(who.tokenId, join.room);
    if (access == Access::Refused) return refuse(relay::kNotAdmitted);

    RoomKey key{who.appId, who.appVersion, join.room};
    auto found = _rooms.find(key);
    // `Occupants` leaves out inactive players, so their places are lost with the old room. The
    // list is marked here because `_tendRooms` will not see a room that is already gone.
    if (join.afresh && found != _rooms.end() && found->second->Occupants().empty()) {
        _rooms.erase(found);
        found = _rooms.end();
        _listIsStale = true;
    }
    if (found != _rooms.end()) {
        if (join.creation || !found->second->IsOpen()) return refuse(relay::kRoomClosed);
        if (!found->second->HasPlaceFor(who.userId)) return refuse(relay::kRoomFull);
    } else {
        if (!join.creation) return refuse(relay::kRoomMissing);
        if (_rooms.size() >= _limits.rooms) return refuse(relay::kRoomFull);
        found = _rooms.emplace(key, std::make_unique<RelayRoom>(join.room, *join.creation, _limits)).first;
    }
    peer.isInLobby = false;
    // If this throws for a room just made, the room has no master and its end time is still 0, so
    // `_tendRooms` clears it away.
    found->second->Enter(peer, join, access == Access::Host);
}

void Relay::Disconnect(PeerId id, double now) {
    auto found = _peers.find(id);
    if (found == _peers.end()) return;
    Peer& peer = *found->second;
    // Must come before the erasure, as the room holds a plain pointer to the peer. A lost
    // connection may keep its place as inactive; a dismissed peer may not.
    if (peer.room) peer.room->Leave(peer, !peer.IsDismissed(), now);
    _peers.erase(found);
}

void Relay::Update(double now) {
    _now = now;
    _removeDismissed();
    _tendRooms();
    // A change 0.2 seconds after a round waits for the rest of the second, and further changes
    // meanwhile share that round.
    bool listsAreDue = _listIsStale && now >= _nextListing;
    if (listsAreDue) {
        _listIsStale = false;
        _nextListing = now + kListingSeconds;
    }
    for (auto& [id, peer] : _peers) {
        if (listsAreDue && peer->isInLobby) Guarded([&] { _sendRoomList(*peer); });
        peer->Flush();
    }
}

void Relay::_removeDismissed() {
    for (auto next = _peers.begin(); next != _peers.end();) {
        // Steps on before `Disconnect` erases the entry, which would invalidate an iterator still
        // on it.
        auto& [id, peer] = *next++;
        if (peer->IsDismissed()) Disconnect(id, _now);
    }
}

void Relay::_tendRooms() {
    bool occupantsChanged = false;
    for (auto& [key, room] : _rooms) {
        // Comes before the flags are read, because removing a player sets one of them.
        room->RemoveOverdue(_now);
        occupantsChanged |= std::exchange(room->occupantsChanged, false);
        _listIsStale |= std::exchange(room->listingChanged, false);
    }
    occupantsChanged |= std::erase_if(_rooms, [&](const auto& entry) { return entry.second->IsOver(_now); }) > 0;
    if (!occupantsChanged) return;

    _listIsStale = true;
    std::vector<RoomReport> reports;
    // A full picture of the rooms that remain, not a list of differences.
    for (auto& [key, room] : _rooms) reports.push_back({key[2], key[1], room->Occupants()});
    Guarded([&] { _admission.OnRoomsChanged(reports); });
}

void Relay::_sendRoomList(Peer& peer) {
    const Peer::Identity& who = *peer.identity;
    wire::RoomList list;
    for (const auto& [key, room] : _rooms) {
        bool isListed = key[0] == who.appId && key[1] == who.appVersion && room->IsVisible();
        if (isListed && _admission.Admit(who.tokenId, key[2]) != Access::Refused) list.rooms.push_back(room->Listing());
    }
    // The last list is kept in encoded form, so an unchanged one is recognised by comparing bytes
    // and not sent again.
    if (Bytes message = wire::Encode(list); message != peer.lastRoomList) {
        peer.Queue(message, Delivery::Reliable, false);
        peer.lastRoomList = std::move(message);
    }
}

}  // namespace atrium::server
