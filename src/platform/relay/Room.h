#pragma once

#include <algorithm>
#include <bitset>
#include <memory>

#include "platform/relay/Player.h"

namespace atrium::relay {

class Client;
namespace wire {
struct Joined;
struct PlayerLeft;
struct PlayerUpdate;
struct RoomSettings;
class Reader;
enum class Op : uint8_t;
}  // namespace wire

/// The room that the client is in: `Client::CurrentRoom()`. References to it read as empty once it is left.
class Room final : public Object {
public:
    const std::string& Name() const { return _name; }
    /// As they stand now.
    const RoomOptions& Options() const { return _options; }

    // Anyone may change these; they take effect here at once.
    bool IsOpen() const { return _options.open; }
    bool IsVisible() const { return _options.visible; }
    int MaxPlayers() const { return _options.maxPlayers; }
    void SetOpen(bool open);
    void SetVisible(bool visible);
    void SetMaxPlayers(int count);

    const Properties& GetProperties() const { return _options.properties; }
    /// Null when there is none.
    Value Property(std::string_view key) const;
    /// Takes effect when the server echoes it, with `OnRoomPropertiesChanged`, so all see the writes in one order.
    void SetProperties(const Properties& changes);
    void SetProperty(std::string key, Value value) { SetProperties({{std::move(key), std::move(value)}}); }

    /// By actor number, inactive ones included.
    std::vector<Ref<Player>> Players() const;
    std::vector<Ref<Player>> OtherPlayers() const;
    int PlayerCount() const { return int(_others.size()) + 1; }
    Ref<Player> FindPlayer(int actor) const;

    int MasterActor() const { return _master; }
    Ref<Player> Master() const { return FindPlayer(_master); }
    /// Anyone may ask; `OnMasterSwitched` follows. An inactive player cannot be master.
    void SetMaster(const Player& player);
    /// Closes another player's connection. Only the master may.
    void Kick(const Player& player);

    // Interest groups. Everyone hears group 0; at first a client hears no other, and may send to all.
    void SetListening(uint8_t group, bool listening);
    void SetSending(uint8_t group, bool sending);
    bool IsSending(uint8_t group) const { return !_mutedGroups[group]; }

    std::string ToString() const;

private:
    friend class Client;
    friend class View;
    /// Takes properties out for the tests, which the protocol cannot: a key set to null stays.
    friend struct test::PropertyEraser;

    Room(Client& client, const wire::Joined& joined);
    /// As `FindPlayer`, for those who need no reference.
    Player* _find(int actor) const;
    bool _handle(wire::Op op, wire::Reader& reader);
    void _add(const wire::PlayerState& state);
    void _onPlayerLeft(const wire::PlayerLeft& left);
    void _onPlayerUpdate(const wire::PlayerUpdate& update);
    void _change(const wire::RoomSettings& settings);

    Client& _client;
    std::string _name;
    RoomOptions _options;
    int _master;
    /// In the order of their actor numbers: every message from the room names its sender, and a search of this finds
    /// the sender in a few reads.
    std::vector<std::pair<int, std::unique_ptr<Player>>> _others;
    /// Where the player of that number is, or would go.
    size_t _place(int actor) const {
        return size_t(std::ranges::lower_bound(_others, actor, {}, [](const auto& other) { return other.first; }) -
                      _others.begin());
    }
    bool _isAt(size_t place, int actor) const { return place < _others.size() && _others[place].first == actor; }
    /// A removed player, while `OnPlayerLeft` is raised.
    std::unique_ptr<Player> _leaver;
    std::bitset<256> _mutedGroups;
};

}  // namespace atrium::relay
