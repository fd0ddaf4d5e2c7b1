#pragma once

#include "platform/base/Ref.h"
#include "platform/relay/Vocabulary.h"

namespace atrium::test {
struct PropertyEraser;
}  // namespace atrium::test

namespace atrium::relay {

namespace wire {
struct PlayerState;
}

/// Someone in the room. References to another player read as empty once that player is removed or the room is left;
/// the local player lasts as long as the app.
class Player : public Object {
public:
    int ActorNumber() const { return _actor; }
    const std::string& Name() const { return _name; }
    /// As the back end vouched for it.
    const std::string& UserId() const { return _userId; }
    bool IsHost() const { return _isHost; }
    bool IsLocal() const;
    bool IsMaster() const;
    /// Gone, but still listed for the room's player time-to-live.
    bool IsInactive() const { return _isInactive; }

    const Properties& GetProperties() const { return _properties; }
    /// Null when there is none.
    Value Property(std::string_view key) const;

    /// "#2 'Ada'".
    std::string ToString() const;

protected:
    friend class Client;
    friend class Room;
    /// Takes properties out for the tests, which the protocol cannot: a key set to null stays.
    friend struct test::PropertyEraser;

    void _adopt(const wire::PlayerState& state);

    int _actor = kNoActor;
    std::string _name;
    std::string _userId;
    bool _isHost = false;
    bool _isInactive = false;
    Properties _properties;
};

/// The player at this device. What is set outside a room travels with the next join.
class LocalPlayer final : public Player {
public:
    void SetName(std::string name);
    /// Takes effect here at once. In a room, `OnPlayerPropertiesChanged` follows on every client, this one too.
    void SetProperties(const Properties& changes);
    void SetProperty(std::string key, Value value) { SetProperties({{std::move(key), std::move(value)}}); }
};

/// Who sent a call, an event or a stream's update, and when.
struct MessageInfo {
    /// As the server knows it: it cannot be forged.
    int senderActor = kNoActor;
    /// Empty when the sender of a cached message has left.
    Ref<Player> sender;
    /// On the clocks of `Client::ServerTime` and `Client::ServerTimestamp`.
    double sendTime = 0;
    int32_t sendTimestamp = 0;
};

}  // namespace atrium::relay
