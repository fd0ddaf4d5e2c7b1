/*
 * Takes in what the link has received and turns it into state changes and events. `_receive` polls
 * packets and `_sort` treats each message in them: pongs and goodbyes at once, the rest directly
 * or by way of `_inbox`, which `_dispatch` empties in order of arrival. `_handle` offers a message
 * to the session first and, inside a room, then to `Room` and `Views`. A `ValueError` thrown on
 * the way ends the connection, and `_end` does the last clean-up once the state is
 * `Disconnecting`.
 */
#include <cmath>

#include "platform/base/Time.h"
#include "platform/relay/Sending.h"
#include "platform/relay/Views.h"
#include "platform/relay/transport/Transport.h"

namespace atrium::relay {
namespace {

// What may pile up while dispatch is paused. Past the first, unreliable messages are dropped; past the second, the
// link.
constexpr size_t kMaxUnreliableInboxBytes = 32 << 20;
constexpr size_t kMaxInboxBytes = 256 << 20;

std::string DescribeJoinFailure(int code) {
    switch (code) {
        case kRoomMissing: return "The room does not exist";
        case kRoomClosed: return "The room is closed";
        case kRoomFull: return "The room is full";
        default: return "The user is not admitted to the room";
    }
}

// The order of the tests decides: `Lost` gives `ExceptionOnConnect` if the link never opened and
// `ServerTimeout` if it did, while `Unattended` is a `ClientTimeout` either way.
DisconnectCause CauseOf(Link::Ending ending, bool everOpened) {
    if (ending == Link::Ending::Unattended) return DisconnectCause::ClientTimeout;
    if (!everOpened) return DisconnectCause::ExceptionOnConnect;
    return ending == Link::Ending::Lost ? DisconnectCause::ServerTimeout : DisconnectCause::DisconnectByServerLogic;
}

}  // namespace

void Client::_receive() {
    try {
        // `_link` is tested on every round, since handling a message can end the connection.
        while (std::optional<Packet> packet = _link ? _link->Poll() : std::nullopt) {
            if (countsTraffic) traffic.bytesIn += int64_t(packet->data.size());
            // The age is taken off so that waiting for this poll does not count as travel time: a
            // packet aged 0.03 s and polled at 10.00 arrived at 9.97.
            for (ByteView message : wire::SplitPacket(packet->data))
                _sort(message, packet->delivery, Time::Real() - packet->age);
        }
        // Runs even when no packet came, so that what waited during a pause is handled once
        // dispatch resumes.
        _dispatch();
    } catch (const ValueError& error) {
        Log::Error("The link to the room service is given up: {}", error.what());
        if (_link) _close(DisconnectCause::Exception);
    }

    // `_sort` only notes the cause of a goodbye, so messages polled along with it can still be
    // handled before the link closes.
    if (_link && _closingCause != DisconnectCause::None) _close(_closingCause);
    if (std::optional<Link::Ending> ending = _link ? _link->GetEnding() : std::nullopt) {
        // `_onChallenge` moves the state on from `ConnectingToNameServer`; a link that ends before
        // that counts as never opened.
        _close(CauseOf(*ending, _state != ClientState::ConnectingToNameServer));
    }
    // No message is being handled any more, so the inbox and the room can go without being pulled
    // from under a handler.
    if (_state == ClientState::Disconnecting) _end();
}

/// What concerns the link itself never waits; the rest waits only behind what came before it.
void Client::_sort(ByteView message, Delivery delivery, double arrival) {
    traffic.messagesIn += countsTraffic;
    wire::Reader reader(message);
    wire::Op op = wire::ReadOp(reader);
    if (op == wire::Op::Pong) {
        auto pong = reader.Rest<wire::Pong>();
        // One test covers both numbers, because a NaN or an infinity in either makes the sum
        // non-finite.
        if (!std::isfinite(pong.clientTime + pong.serverTime)) throw ValueError("the server's time is no number");
        _clock.AddSample(pong.clientTime, arrival, pong.serverTime);
        if (!_room) _clock.Snap();
    } else if (op == wire::Op::Goodbye) {
        auto goodbye = reader.Rest<wire::Goodbye>();
        Log::Warning("The room service closed the connection: {}", goodbye.reason);
        _closingCause = goodbye.cause;
    } else if (_inbox.empty() && _mayDispatch()) {
        // Nothing waits before it: it is handled where it lies in the packet, without a copy.
        if (op != wire::Op::Sealed) return _handle(message);
        _handle(wire::Unseal(reader.Rest<wire::Sealed>(), _sessionKey));
    } else if (delivery == Delivery::Reliable || _inboxBytes < kMaxUnreliableInboxBytes) {
        // The view points into a packet that does not outlast the poll, so a waiting message needs
        // its own bytes. Sealed ones are opened now, and `_dispatch` can pass each entry straight
        // to `_handle`.
        _inbox.push_back(op == wire::Op::Sealed ? wire::Unseal(reader.Rest<wire::Sealed>(), _sessionKey)
                                                : Bytes(message.begin(), message.end()));
        _inboxBytes += _inbox.back().size();
        if (_inboxBytes > kMaxInboxBytes) throw ValueError("too many messages are waiting");
    }
}

// Both conditions are checked again after each message, as a handler may pause dispatch or end the
// connection.
void Client::_dispatch() {
    while (!_inbox.empty() && _mayDispatch()) {
        Bytes message = std::move(_inbox.front());
        _inbox.pop_front();
        // The message has left both the queue and the count before it is handled, so the two still
        // agree if the handler throws.
        _inboxBytes -= message.size();
        _handle(message);
    }
}

void Client::_handle(ByteView message) {
    wire::Reader reader(message);
    wire::Op op = wire::ReadOp(reader);
    // What was under way from a room that is being left is of no more interest.
    if (!_handleSession(op, reader) && InRoom()) _handleRoom(op, reader);
}

// Returns whether the message was one of the session's, in a room or not. The state is set before
// an event is raised, so that subscribers can already act on the new one.
bool Client::_handleSession(wire::Op op, wire::Reader& reader) {
    RelayEvents& events = RelayEvents::Current();
    switch (op) {
        case wire::Op::Challenge: _onChallenge(reader); return true;
        case wire::Op::Welcome:
            _me._userId = reader.Rest<wire::Welcome>().userId;
            _state = ClientState::ConnectedToMasterServer;
            _wasLoggedIn = true;
            events.OnConnectedToMaster();
            return true;
        case wire::Op::Lobby:
            if (reader.Rest<wire::Lobby>().inside) {
                _state = ClientState::JoinedLobby;
                events.OnJoinedLobby();
            } else {
                events.OnLeftLobby();
            }
            return true;
        case wire::Op::RoomList: events.OnRoomList(reader.Rest<wire::RoomList>().rooms); return true;
        case wire::Op::Joined: _onJoined(reader.Rest<wire::Joined>()); return true;
        case wire::Op::JoinFailed: {
            int code = reader.Rest<wire::JoinFailed>().code;
            _state = _stateBeforeJoin;
            events.OnJoinFailed(code, DescribeJoinFailure(code));
            return true;
        }
        case wire::Op::Left: _onLeft(); return true;
        default: return false;
    }
}

// `Room` and `Views` each return false for an op that is not theirs; one that neither knows ends
// the connection.
void Client::_handleRoom(wire::Op op, wire::Reader& reader) {
    if (op == wire::Op::Event) {
        auto event = reader.Rest<wire::Event>();
        RelayEvents::Current().OnEvent(
            {event.code, std::move(event.data), _info(event.stamp.sender, event.stamp.time)});
    } else if (!_room->_handle(op, reader) && !Views::Current()._handle(op, reader)) {
        throw ValueError("the server sent an unknown message");
    }
}

void Client::_onChallenge(wire::Reader& reader) {
    // Only the version is sure to stand in the same place in every version.
    if (reader.Next<int>() != wire::kProtocolVersion) return _close(DisconnectCause::IncompatibleProtocol);
    _nonce = reader.Rest<Bytes>();
    _state = ClientState::ConnectedToNameServer;
    _ping(Delivery::Reliable);  // so the time is known before the login is answered
    // Without a wanted login the state stays `ConnectedToNameServer`. The nonce is stored by now
    // in either case.
    if (_wantsLogin) _logIn();
    RelayEvents::Current().OnConnected();
}

void Client::_onJoined(const wire::Joined& joined) {
    _me._actor = joined.actor;
    _room.reset(new Room(*this, joined));
    _controlChanged();
    // Set before the views and subscribers run, because `IsMaster` and `CurrentRoom` should agree
    // with `InRoom` when they ask.
    _state = ClientState::Joined;
    Views::Current()._enterRoom(joined);
    if (joined.created) RelayEvents::Current().OnCreatedRoom();
    RelayEvents::Current().OnJoinedRoom();
}

void Client::_onLeft() {
    _state = ClientState::DisconnectingFromGameServer;
    _endRoom();
    RelayEvents::Current().OnLeftRoom();
    // A subscriber to `OnLeftRoom` may have disconnected; going on would overwrite that state and
    // announce a login that is ending.
    if (!IsConnected()) return;
    _state = ClientState::ConnectedToMasterServer;
    RelayEvents::Current().OnConnectedToMaster();
}

// The views leave first, while the room and the actor number still exist. Without a room nothing
// happens, so `_end` can call this after `_onLeft` has.
void Client::_endRoom() {
    if (!_room) return;
    Views::Current()._leaveRoom(_me.ActorNumber());
    _room.reset();
    _me._actor = kNoActor;
    _controlChanged();
    _me._isHost = false;
}

void Client::_end() {
    _inbox.clear();
    _inboxBytes = 0;
    _outbox.Clear();
    _endRoom();
    _state = ClientState::Disconnected;
    _cause = _closingCause;
    // Raised last, when everything is cleared and the state is `Disconnected`, which `Reconnect`
    // requires.
    RelayEvents::Current().OnDisconnected(_cause);
}

}  // namespace atrium::relay
