/*
 * Keeps the client's picture of the joined room: its options, its master and the other players,
 * placed by actor number. It starts from the `Joined` message and is kept current by `_handle`.
 * Settings changed here apply as soon as they are queued, whereas properties and the master change
 * only when the server's message arrives. The local player belongs to the client and is not in
 * `_others`, so lookups and lists add it separately.
 */
#include "platform/relay/Room.h"

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/relay/Sending.h"
#include "platform/relay/Views.h"

namespace atrium::relay {

Room::Room(Client& client, const wire::Joined& joined)
    : _client(client), _name(joined.room), _options(joined.options), _master(joined.master) {
    for (const wire::PlayerState& state : joined.players) {
        if (state.actor == joined.actor) {
            // Of the local player's entry only the host flag is taken; its name and properties are
            // already held by the client.
            client.Me()._isHost = state.isHost;
        } else {
            _add(state);
        }
    }
}

void Room::SetOpen(bool open) {
    _change({.open = open});
}
void Room::SetVisible(bool visible) {
    _change({.visible = visible});
}
void Room::SetMaxPlayers(int count) {
    _change({.maxPlayers = count});
}

void Room::_change(const wire::RoomSettings& settings) {
    // A refused send leaves `_options` as they were.
    if (_client._send(settings)) settings.ApplyTo(_options);
}

Value Room::Property(std::string_view key) const {
    const Value* value = _options.properties.Find(key);
    return value ? *value : Value();
}

void Room::SetProperties(const Properties& changes) {
    // Nothing is merged yet: `Property` returns the old value until the server's `RoomProperties`
    // comes back.
    _client._send(wire::RoomProperties{changes});
}

std::vector<Ref<Player>> Room::Players() const {
    std::vector<Ref<Player>> players = OtherPlayers();
    // The copy has the same order as `_others`, so a place in one fits the other. If `_place`
    // gives 1, the local player stands second.
    players.insert(players.begin() + ptrdiff_t(_place(_client.Me().ActorNumber())), _client.Me());
    return players;
}

std::vector<Ref<Player>> Room::OtherPlayers() const {
    std::vector<Ref<Player>> players;
    for (const auto& [actor, player] : _others) players.emplace_back(*player);
    return players;
}

Ref<Player> Room::FindPlayer(int actor) const {
    return _find(actor);
}

Player* Room::_find(int actor) const {
    if (actor == _client.Me().ActorNumber()) return &_client.Me();
    // `_place` gives a position even for an actor who is not listed, so `_isAt` has to confirm the
    // match.
    const size_t place = _place(actor);
    return _isAt(place, actor) ? _others[place].second.get() : nullptr;
}

void Room::SetMaster(const Player& player) {
    _client._send(wire::Master{player.ActorNumber()});
}
void Room::Kick(const Player& player) {
    _client._send(wire::Kick{player.ActorNumber()});
}
void Room::SetListening(uint8_t group, bool listening) {
    _client._send(wire::Listen{group, listening});
}
void Room::SetSending(uint8_t group, bool sending) {
    // Kept on this side only, with the meaning reversed: `SetSending(3, false)` stores true, while
    // group 0 stays false and cannot be muted.
    _mutedGroups[group] = !sending && group != 0;
}

std::string Room::ToString() const {
    return fmt::format("Room '{}', {}, {}, {}/{} players, {}", _name, IsVisible() ? "visible" : "hidden",
                       IsOpen() ? "open" : "closed", PlayerCount(), MaxPlayers(), WriteJson(GetProperties()));
}

bool Room::_handle(wire::Op op, wire::Reader& reader) {
    RelayEvents& events = RelayEvents::Current();
    switch (op) {
        case wire::Op::PlayerEntered: {
            wire::PlayerState state = reader.Rest<wire::PlayerEntered>().player;
            _add(state);
            Client::_controlChanged();
            // The newcomer is listed and the control epoch has moved on before the views send
            // again and subscribers hear of it.
            Views::Current()._resendStreams();
            events.OnPlayerEntered(*FindPlayer(state.actor));
            return true;
        }
        case wire::Op::PlayerLeft: _onPlayerLeft(reader.Rest<wire::PlayerLeft>()); return true;
        case wire::Op::PlayerUpdate: _onPlayerUpdate(reader.Rest<wire::PlayerUpdate>()); return true;
        case wire::Op::RoomSettings: reader.Rest<wire::RoomSettings>().ApplyTo(_options); return true;
        case wire::Op::RoomProperties: {
            Properties changes = reader.Rest<wire::RoomProperties>().changes;
            wire::Merge(_options.properties, changes);
            events.OnRoomPropertiesChanged(changes);
            return true;
        }
        case wire::Op::Master:
            _master = reader.Rest<wire::Master>().actor;
            Client::_controlChanged();
            // No event is raised when the new master's actor number matches no listed player.
            if (Ref<Player> master = Master()) events.OnMasterSwitched(*master);
            return true;
        default: return false;
    }
}

void Room::_add(const wire::PlayerState& state) {
    const size_t place = _place(state.actor);
    // A new actor gets an empty slot, filled on the next line. One already listed keeps its place
    // but gets a new `Player`, so references to the former object read as empty.
    if (!_isAt(place, state.actor)) _others.emplace(_others.begin() + ptrdiff_t(place), state.actor, nullptr);
    auto& player = _others[place].second = std::make_unique<Player>();
    player->_adopt(state);
}

// An actor who is not listed is ignored. One who stays listed is only marked inactive and keeps
// their views; a later message without `staysListed` removes them.
void Room::_onPlayerLeft(const wire::PlayerLeft& left) {
    const size_t place = _place(left.actor);
    if (!_isAt(place, left.actor)) return;
    Player& player = *_others[place].second;
    player._isInactive = left.staysListed;
    Client::_controlChanged();
    if (left.staysListed) return RelayEvents::Current().OnPlayerLeft(player);

    // Subscribers find the list without the player, and the player's views still unchanged.
    _leaver = std::move(_others[place].second);
    // `_leaver` now owns the player, who would otherwise be destroyed here, before `OnPlayerLeft`
    // and `_removePlayer` have run.
    _others.erase(_others.begin() + ptrdiff_t(place));
    Client::_controlChanged();
    RelayEvents::Current().OnPlayerLeft(*_leaver);
    Views::Current()._removePlayer(left.actor, _options.cleanUpAfterPlayers);
    _leaver.reset();
}

void Room::_onPlayerUpdate(const wire::PlayerUpdate& update) {
    Ref<Player> player = FindPlayer(update.actor);
    if (!player) return;
    if (!player->IsLocal()) {  // the echo would undo what was set since
        player->_name = update.name.value_or(player->_name);
        wire::Merge(player->_properties, update.changes);
    }
    // Raised for the local player's echo too, though nothing was merged for it. An update of the
    // name alone raises nothing.
    if (!update.changes.empty()) RelayEvents::Current().OnPlayerPropertiesChanged(*player, update.changes);
}

}  // namespace atrium::relay
