/*
 * Answers questions about a player and lets the local one change its name and properties. Such
 * changes are kept here at once, and also sent while the client is in a room or joining one.
 */
#include "platform/relay/Player.h"

#include "platform/relay/Sending.h"

namespace atrium::relay {
namespace {

/// While joining, what is set comes too late for the join itself, and follows it.
bool ReachesRoom(const Client& client) {
    return client.InRoom() || client.State() == ClientState::Joining;
}

}  // namespace

bool Player::IsLocal() const {
    return this == &Client::Current().Me();
}

// False for everyone outside a room, where there is no master to compare with.
bool Player::IsMaster() const {
    Ref<Room> room = Client::Current().CurrentRoom();
    return room && room->MasterActor() == _actor;
}

Value Player::Property(std::string_view key) const {
    const Value* value = _properties.Find(key);
    return value ? *value : Value();
}

std::string Player::ToString() const {
    return fmt::format("#{} '{}'", _actor, _name);
}

// Replaces the whole state, properties included, where an update merges.
void Player::_adopt(const wire::PlayerState& state) {
    _actor = state.actor;
    _name = state.name;
    _userId = state.userId;
    _isHost = state.isHost;
    _isInactive = state.isInactive;
    _properties = state.properties;
}

void LocalPlayer::SetName(std::string name) {
    _name = std::move(name);
    Client& client = Client::Current();
    if (ReachesRoom(client)) client._send(wire::PlayerUpdate{.name = _name});
}

void LocalPlayer::SetProperties(const Properties& changes) {
    Client& client = Client::Current();
    // Only the changes are sent; the full set stays here.
    if (ReachesRoom(client)) client._send(wire::PlayerUpdate{.changes = changes});
    wire::Merge(_properties, changes);
}

}  // namespace atrium::relay
