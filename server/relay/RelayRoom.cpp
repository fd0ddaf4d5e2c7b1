// A room's players, and how it passes messages on. Its objects are in RelayRoomObjects.cpp.

#include "server/relay/RelayRoom.h"

#include <algorithm>

namespace atrium::server {
namespace {

using relay::Caching;
using relay::kNoActor;
using relay::kRoomActor;
using relay::Receivers;
using wire::Op;

constexpr size_t kMaxNameBytes = 1024;
// The longest that an empty room or an inactive player may be kept, whatever the room's options
// ask for.
constexpr int kMaxTtlMilliseconds = 3'600'000;
/// Later actors' view ids would run into the ids of nodes.
constexpr int kLastActor = (1 << 28) / relay::kViewsPerActor - 1;

const std::string& CheckName(const std::string& name) {
    if (name.size() > kMaxNameBytes) throw ValueError("a name is too long");
    return name;
}

// Turns milliseconds into seconds within bounds: 90,000 gives 90, a negative value gives 0, and
// 7,200,000 is cut to 3600.
double Lifetime(int milliseconds) {
    return std::clamp(milliseconds, 0, kMaxTtlMilliseconds) / 1000.0;
}

// `subject` is an event's code here but a view id for calls and objects. The two may be equal by
// chance, so whoever removes entries by view must leave out events first.
RoomCache::Entry EntryFor(const wire::Event& event) {
    return {.op = Op::Event, .subject = event.code};
}
RoomCache::Entry EntryFor(const wire::Call& call) {
    return {.op = Op::Call, .subject = call.view, .name = CheckName(call.name)};
}

}  // namespace

RelayRoom::RelayRoom(std::string name, relay::RoomOptions options, const RelayLimits& limits)
    : _name(std::move(name)), _options(std::move(options)), _limits(limits), _cache(limits) {
    CheckName(_name);
    // The options' own properties are taken out and merged back into the empty set, so that a
    // creator meets the same limits as a later change.
    _merge(_options.properties, std::exchange(_options.properties, {}));
    if (_options.listedProperties.size() > limits.propertyCount) throw ValueError("too many properties are listed");
    std::ranges::for_each(_options.listedProperties, CheckName);
}

// The user's own inactive place is not counted, since `Enter` frees it: with 4 members, a maximum
// of 4 and one of them this user's inactive self, 3 are taken and there is room. A maximum of 0 or
// less sets no limit beyond the relay's. Actor numbers are not reused, so a room that has given
// out the last one takes nobody more.
bool RelayRoom::HasPlaceFor(const std::string& userId) const {
    size_t taken = _members.size() - _inactiveActorOf(userId).has_value();
    return taken < _limits.playersPerRoom && (_options.maxPlayers <= 0 || int(taken) < _options.maxPlayers) &&
           _lastActor < kLastActor;
}

relay::RoomListing RelayRoom::Listing() const {
    // Inactive players are counted, as they still hold their places.
    relay::RoomListing listing{_name, _options.open, int(_members.size()), _options.maxPlayers};
    for (const std::string& key : _options.listedProperties) {
        if (const Value* value = _options.properties.Find(key)) listing.properties[key] = *value;
    }
    return listing;
}

// Players with a connection, in contrast to the count in `Listing`. A room of inactive players
// yields an empty result, which is how a join decides that it may begin the room afresh.
std::vector<RoomReport::Occupant> RelayRoom::Occupants() const {
    std::vector<RoomReport::Occupant> occupants;
    for (const auto& [actor, member] : _members) {
        if (member.peer) occupants.push_back({member.state.userId, member.state.isHost, actor == _master});
    }
    return occupants;
}

void RelayRoom::Enter(Peer& peer, const wire::Join& join, bool isHost) {
    // The new state is built and checked on the side, so a name or properties beyond the limits
    // throw before the room has changed.
    wire::PlayerState state{_lastActor + 1, CheckName(join.playerName), peer.identity->userId, isHost};
    _merge(state.properties, join.playerProperties);
    // A returning user gets a new actor number; the old place is removed and the others are told
    // so.
    if (std::optional<int> earlier = _inactiveActorOf(state.userId)) _remove(*earlier);
    // Sent before the newcomer is a member, so it does not hear of its own arrival. It learns of
    // everybody, itself included, from `Joined`.
    _tellAll(wire::Encode(wire::PlayerEntered{state}));

    peer.room = this;
    peer.actor = ++_lastActor;
    _members[peer.actor] = {std::move(state), &peer};
    // Needs no message: `Joined` tells the newcomer, and nobody else is active to hear it.
    if (_master == kNoActor) _master = peer.actor;
    occupantsChanged = true;

    wire::Joined joined{_name, join.creation.has_value(), peer.actor, _master, _options};
    for (const auto& [actor, member] : _members) joined.players.push_back(member.state);
    for (auto [view, owner] : _owners) joined.owners.push_back({view, owner});
    peer.Send(joined);
    // Must follow `Joined`, so that the client knows the players and owners before the cached
    // messages that refer to them.
    _cache.Replay(peer);
}

// Detaches the peer first, so that nothing sent below reaches it through the room. The player then
// either goes for good or stays as inactive until `RemoveOverdue` finds its time run out.
void RelayRoom::Leave(Peer& peer, bool becomeInactive, double now) {
    int actor = std::exchange(peer.actor, kNoActor);
    peer.room = nullptr;
    Member& member = _members.at(actor);
    member.peer = nullptr;
    occupantsChanged = true;

    if (actor == _master) {
        // The map is ordered by actor number, so the heir is the active player who entered
        // earliest. With 2 as master and 5 and 7 active, 5 takes over.
        auto heir = std::ranges::find_if(_members, [](const auto& entry) { return entry.second.peer; });
        _setMaster(heir == _members.end() ? kNoActor : heir->first);
        // Has an effect if there was no heir, since `IsOver` looks at the time just while there is
        // no master. The last active player is the master, so an emptied room has its end time set
        // here.
        _endsAt = now + Lifetime(_options.emptyRoomTtlMilliseconds);
    }
    if (!becomeInactive || _options.playerTtlMilliseconds <= 0) return _remove(actor);
    member.state.isInactive = true;
    member.removedAt = now + Lifetime(_options.playerTtlMilliseconds);
    _tellAll(wire::Encode(wire::PlayerLeft{actor, true}));
}

void RelayRoom::RemoveOverdue(double now) {
    for (auto next = _members.begin(); next != _members.end();) {
        // Steps on first, because `_remove` erases the entry behind the iterator.
        auto& [actor, member] = *next++;
        if (!member.peer && now >= member.removedAt) _remove(actor);
    }
}

// The player is erased before the others are told, and its objects are cleaned up on the server
// before the clients hear that it is gone.
void RelayRoom::_remove(int actor) {
    _members.erase(actor);
    _cleanUpAfter(actor);
    _tellAll(wire::Encode(wire::PlayerLeft{actor, false}));
    listingChanged = true;
}

Peer* RelayRoom::_activePeer(int actor) const {
    auto found = _members.find(actor);
    return found == _members.end() ? nullptr : found->second.peer;
}

std::optional<int> RelayRoom::_inactiveActorOf(const std::string& userId) const {
    for (const auto& [actor, member] : _members) {
        if (!member.peer && member.state.userId == userId) return actor;
    }
    return {};
}

void RelayRoom::_setMaster(int actor) {
    // Naming the present master again is no change, and sends nothing.
    if (std::exchange(_master, actor) == actor) return;
    occupantsChanged = true;
    _tellAll(wire::Encode(wire::Master{actor}));
}

// Carries out or passes on one message from a member. Where a message names its author, the room
// writes in the peer's actor number over whatever the client sent. Malformed content and unknown
// kinds throw, which gets the sender dismissed in `Relay::Receive`.
void RelayRoom::Handle(Peer& peer, Op op, wire::Reader& reader, Carriage carriage) {
    switch (op) {
        case Op::Event: return _passOn(peer, reader.Rest<wire::Event>(), carriage);
        case Op::Call: return _passOn(peer, reader.Rest<wire::Call>(), carriage);
        case Op::Stream: {
            auto stream = reader.Rest<wire::Stream>();
            stream.stamp.sender = peer.actor;
            // Goes past the cache, so later newcomers are not sent old stream data.
            return _route(peer.actor, {.group = stream.group}, wire::Encode(stream), carriage);
        }
        case Op::ForgetEvents: return _forgetEvents(reader.Rest<wire::ForgetEvents>());
        case Op::ForgetCalls:
            // Without a name, the cached calls of every name for that view are removed.
            return _cache.Remove([forget = reader.Rest<wire::ForgetCalls>()](const RoomCache::Entry& entry) {
                return entry.op == Op::Call && entry.subject == forget.view &&
                       (forget.name.empty() || entry.name == forget.name);
            });
        case Op::Listen: {
            auto listen = reader.Rest<wire::Listen>();
            // Group 0 cannot be left: a request to stop listening to it still stores true.
            _members.at(peer.actor).groups[listen.group] = listen.listening || listen.group == 0;
            return;
        }

        case Op::PlayerUpdate: return _updatePlayer(peer, reader.Rest<wire::PlayerUpdate>());
        case Op::RoomProperties: {
            auto update = reader.Rest<wire::RoomProperties>();
            // Merged before it is passed on, so a change that breaks a limit throws and reaches
            // nobody.
            _merge(_options.properties, update.changes);
            listingChanged = true;
            return _tellAll(wire::Encode(update));
        }
        case Op::RoomSettings: {
            auto settings = reader.Rest<wire::RoomSettings>();
            settings.ApplyTo(_options);
            listingChanged = true;
            return _tellAll(wire::Encode(settings));
        }
        case Op::Master:
            // A player who has left or is inactive is passed over silently, as the sender may not
            // have heard of it yet.
            if (int actor = reader.Rest<wire::Master>().actor; _activePeer(actor)) _setMaster(actor);
            return;
        case Op::Kick:
            // Ignored unless it comes from the master. The target is removed at the relay's next
            // `Update`, and as a dismissed peer it keeps no inactive place.
            if (Peer* target = _activePeer(reader.Rest<wire::Kick>().actor); target && peer.actor == _master) {
                target->Dismiss(relay::DisconnectCause::DisconnectByServerLogic, "the room's master asked for it");
            }
            return;

        case Op::Spawn: return _spawn(peer, reader.Rest<wire::Spawn>());
        case Op::Destroy: return _destroy(peer, reader.Rest<wire::Destroy>().views);
        case Op::Transfer: return _transfer(peer, reader.Rest<wire::Transfer>());
        case Op::OwnerRequest:
            // Changes nothing by itself: it tells who is asking, and ownership moves with a
            // `Transfer`.
            return _tellAll(wire::Encode(wire::OwnerRequest{reader.Rest<wire::OwnerRequest>().view, peer.actor}));
        default: throw ValueError("a message is unknown or out of place");
    }
}

void RelayRoom::_updatePlayer(Peer& peer, wire::PlayerUpdate update) {
    wire::PlayerState& state = _members.at(peer.actor).state;
    if (update.name) state.name = CheckName(*update.name);
    _merge(state.properties, update.changes);
    update.actor = peer.actor;
    _tellAll(wire::Encode(update));
}

/// All or nothing.
void RelayRoom::_merge(relay::Properties& properties, const relay::Properties& changes) const {
    if (changes.size() > _limits.propertyCount) throw ValueError("it sets too many properties");
    // Worked out on a copy, so that a refusal leaves the old properties as they were. The limit is
    // on the result: 4,000 keys and 200 new ones are too many at 4096, while 200 changes to
    // existing keys fit.
    relay::Properties merged = properties;
    wire::Merge(merged, changes);
    if (merged.size() > _limits.propertyCount ||
        wire::Encode(wire::RoomProperties{merged}).size() > _limits.propertyBytes) {
        throw ValueError("it sets too many properties");
    }
    properties = std::move(merged);
}

// Speaks for the room rather than a player, so no member is left out as the sender.
void RelayRoom::_tellAll(ByteView message) {
    _route(kRoomActor, {}, message, {});
}

// Queues the message for each active member that the route addresses and whose groups allow it. If
// actor 3 sends to all in group 5, it hears the message itself without listening to that group,
// while actor 4 hears it if it does listen.
void RelayRoom::_route(int sender, const wire::Route& route, ByteView message, Carriage carriage) {
    auto isAddressed = [&](int actor) {
        switch (route.receivers) {
            case Receivers::Others: return actor != sender;
            case Receivers::All: return true;
            case Receivers::Master: return actor == _master;
            case Receivers::Listed: return std::ranges::count(route.actors, actor) > 0;
        }
        return false;
    };
    // An interest group narrows down "all" and "others"; whoever is named always hears.
    bool isNamed = route.receivers == Receivers::Master || route.receivers == Receivers::Listed;
    for (auto& [actor, member] : _members) {
        bool hears = isNamed || actor == sender || member.groups[route.group];
        if (member.peer && hears && isAddressed(actor)) member.peer->Queue(message, carriage.delivery, carriage.sealed);
    }
}

template <class Message>
void RelayRoom::_passOn(Peer& peer, Message message, Carriage carriage) {
    // The route is taken out before encoding, so receivers are not told how the message was
    // addressed.
    wire::Route route = std::exchange(message.route, {});
    message.stamp.sender = peer.actor;
    Bytes bytes = wire::Encode(message);
    // A message for the master or for listed players is not cached, as a newcomer was not among
    // those it was meant for.
    if (route.caching != Caching::None && (route.receivers == Receivers::Others || route.receivers == Receivers::All)) {
        RoomCache::Entry entry = EntryFor(message);
        // The keeper decides how long the entry lives: the room's entries outlast their sender,
        // while a player's go in `_cleanUpAfter` if the room cleans up.
        entry.keeper = route.caching == Caching::ForTheRoom ? kRoomActor : peer.actor;
        entry.sender = peer.actor;
        entry.message = bytes;
        entry.sealed = carriage.sealed;
        _cache.Add(std::move(entry));
    }
    _route(peer.actor, route, bytes, carriage);
}

void RelayRoom::_forgetEvents(const wire::ForgetEvents& forget) {
    _cache.Remove([&](const RoomCache::Entry& entry) {
        if (entry.op != Op::Event || entry.subject != forget.code) return false;
        // Cached messages begin with the one-byte op, which is skipped to decode the rest. The
        // code is compared first, which spares decoding other events.
        return !forget.data ||
               wire::Reader(ByteView(entry.message).subspan(1)).Rest<wire::Event>().data == *forget.data;
    });
}

}  // namespace atrium::server
