/*
 * Defines the messages of the relay protocol as plain structs and turns them into bytes. Encode
 * writes a message's op byte and then its fields; a receiver takes the op with ReadOp and then
 * reads the struct that belongs to it from the same reader. A message can also travel encrypted
 * inside a Sealed one, through Seal and Unseal. Structs without an op of their own are parts that
 * other messages carry.
 */
#pragma once

#include "platform/relay/wire/Encoding.h"

// Every message of the protocol; docs/relay-protocol.md says what each means.
namespace atrium::relay::wire {

inline constexpr int kProtocolVersion = 1;

/// A message's first byte. New ones go at the end.
enum class Op : uint8_t {
    // Values count up from here, so Login is 2 and OwnerChanged is 33. Inserting or removing one
    // in the middle would renumber those after it, and peers built before the change would misread
    // them.
    Challenge = 1,
    Login,
    Welcome,
    Goodbye,
    Ping,
    Pong,
    Sealed,
    Lobby,
    RoomList,
    Join,
    Joined,
    JoinFailed,
    Leave,
    Left,
    PlayerEntered,
    PlayerLeft,
    PlayerUpdate,
    RoomProperties,
    RoomSettings,
    Master,
    Kick,
    Listen,
    Event,
    ForgetEvents,
    Call,
    ForgetCalls,
    Stream,
    Spawn,
    SpawnRefused,
    Destroy,
    OwnerRequest,
    Transfer,
    OwnerChanged,
};

// Gives a struct its op and its wire fields. A field left out of the argument list is not sent, so
// a new field has to be added in both places. The enumerators may share the structs' names because
// Op is a scoped enum.
#define ATRIUM_MESSAGE(op, ...)       \
    static constexpr Op kOp = Op::op; \
    ATRIUM_WIRE(__VA_ARGS__)

// The connection.

struct Challenge {
    // Filled in by default, so a Challenge or a Login made here states this build's version unless
    // someone overwrites it.
    int version = kProtocolVersion;
    Bytes nonce;
    ATRIUM_MESSAGE(Challenge, version, nonce)
};
struct Login {
    int version = kProtocolVersion;
    std::string appId, appVersion, tokenId;
    Bytes proof;
    ATRIUM_MESSAGE(Login, version, appId, appVersion, tokenId, proof)
};
struct Welcome {
    std::string userId;
    ATRIUM_MESSAGE(Welcome, userId)
};
struct Goodbye {
    DisconnectCause cause{};
    std::string reason;
    ATRIUM_MESSAGE(Goodbye, cause, reason)
};
struct Ping {
    double clientTime = 0;
    ATRIUM_MESSAGE(Ping, clientTime)
};
struct Pong {
    double clientTime = 0, serverTime = 0;
    ATRIUM_MESSAGE(Pong, clientTime, serverTime)
};
struct Sealed {
    // The cipher holds the whole inner message, its op byte included when Encode made it. The tag
    // is computed over iv and then cipher.
    Bytes iv, cipher, tag;
    ATRIUM_MESSAGE(Sealed, iv, cipher, tag)
};

// Entering and leaving.

struct PlayerState {
    int actor = kNoActor;
    std::string name, userId;
    bool isHost = false, isInactive = false;
    Properties properties;
    // Without an op this cannot be sent alone; Joined carries a list of these and PlayerEntered
    // carries one.
    ATRIUM_WIRE(actor, name, userId, isHost, isInactive, properties)
};
struct ViewOwner {
    int view = 0, owner = kRoomActor;
    ATRIUM_WIRE(view, owner)
};

struct Lobby {
    bool inside = false;
    ATRIUM_MESSAGE(Lobby, inside)
};
struct RoomList {
    std::vector<RoomListing> rooms;
    ATRIUM_MESSAGE(RoomList, rooms)
};
struct Join {
    std::string room;
    // Empty when the request brings no options for making a room.
    std::optional<RoomOptions> creation;
    std::string playerName;
    Properties playerProperties;
    /// A room in which nobody is active ends at once, and counts as missing.
    bool afresh = false;
    ATRIUM_MESSAGE(Join, room, creation, playerName, playerProperties, afresh)
};
struct Joined {
    std::string room;
    bool created = false;
    int actor = kNoActor, master = kNoActor;
    RoomOptions options;
    std::vector<PlayerState> players;
    // Ownership comes as pairs of view and owner, next to the players, so a newcomer gets both in
    // one message.
    std::vector<ViewOwner> owners;
    ATRIUM_MESSAGE(Joined, room, created, actor, master, options, players, owners)
};
struct JoinFailed {
    int code = 0;
    ATRIUM_MESSAGE(JoinFailed, code)
};
struct Leave {
    bool becomeInactive = false;
    ATRIUM_MESSAGE(Leave, becomeInactive)
};
struct Left {
    ATRIUM_MESSAGE(Left)
};

// The room and its players.

struct PlayerEntered {
    PlayerState player;
    ATRIUM_MESSAGE(PlayerEntered, player)
};
struct PlayerLeft {
    int actor = kNoActor;
    bool staysListed = false;
    ATRIUM_MESSAGE(PlayerLeft, actor, staysListed)
};
struct PlayerUpdate {
    int actor = kNoActor;
    // Empty means that no new name was sent, which differs from a name that is an empty string.
    std::optional<std::string> name;
    Properties changes;
    ATRIUM_MESSAGE(PlayerUpdate, actor, name, changes)
};
struct RoomProperties {
    Properties changes;
    ATRIUM_MESSAGE(RoomProperties, changes)
};
struct RoomSettings {
    // An empty field leaves that option alone in ApplyTo. With only maxPlayers set to 4, open and
    // visible stay as they were; an explicit false is still applied.
    std::optional<bool> open, visible;
    std::optional<int> maxPlayers;
    ATRIUM_MESSAGE(RoomSettings, open, visible, maxPlayers)

    void ApplyTo(RoomOptions& options) const;
};
struct Master {
    int actor = kNoActor;
    ATRIUM_MESSAGE(Master, actor)
};
struct Kick {
    int actor = kNoActor;
    ATRIUM_MESSAGE(Kick, actor)
};
struct Listen {
    uint8_t group = 0;
    bool listening = false;
    ATRIUM_MESSAGE(Listen, group, listening)
};

// What is passed on.

/// The server writes the sender, whatever stood there.
struct Stamp {
    int sender = kRoomActor;
    int32_t time = 0;
    ATRIUM_WIRE(sender, time)
};
struct Route {
    Receivers receivers = Receivers::Others;
    std::vector<int> actors;
    Caching caching = Caching::None;
    uint8_t group = 0;
    ATRIUM_WIRE(receivers, actors, caching, group)
};
struct ViewState {
    int view = 0;
    Value state;
    ATRIUM_WIRE(view, state)
};

struct Event {
    Stamp stamp;
    Route route;
    uint8_t code = 0;
    Value data;
    ATRIUM_MESSAGE(Event, stamp, route, code, data)
};
struct ForgetEvents {
    uint8_t code = 0;
    // Optional so that absent data stays distinct from a Value that is present but default-made.
    std::optional<Value> data;
    ATRIUM_MESSAGE(ForgetEvents, code, data)
};
struct Call {
    Stamp stamp;
    Route route;
    int view = 0;
    std::string name;
    Value arguments;
    ATRIUM_MESSAGE(Call, stamp, route, view, name, arguments)
};
/// A `Call` as its sender writes it, in the same bytes, from arguments where they lie.
struct CallInPlace {
    Stamp stamp;
    Route route;
    int view = 0;
    // The name is only a view, so the characters behind it must stay alive and unchanged until
    // Encode has returned.
    std::string_view name;
    ArgumentsInPlace arguments;
    // It goes out under the op of Call and is read back as one. The fields here must therefore
    // keep the order and the wire form of those in Call; a change to one struct needs the same
    // change in the other.
    ATRIUM_MESSAGE(Call, stamp, route, view, name, arguments)
};
struct ForgetCalls {
    int view = 0;
    std::string name;
    ATRIUM_MESSAGE(ForgetCalls, view, name)
};
struct Stream {
    Stamp stamp;
    uint8_t group = 0;
    // One stamp and one group serve all the views listed, so states with a different time or group
    // need another Stream.
    std::vector<ViewState> views;
    ATRIUM_MESSAGE(Stream, stamp, group, views)
};

// Objects and their owners.

struct Spawn {
    Stamp stamp;
    std::string name;
    Vec3 position;
    Quat rotation;
    uint8_t group = 0;
    std::vector<int> views;
    Value::Array data;
    ATRIUM_MESSAGE(Spawn, stamp, name, position, rotation, group, views, data)
};
struct SpawnRefused {
    int view = 0;
    ATRIUM_MESSAGE(SpawnRefused, view)
};
struct Destroy {
    std::vector<int> views;
    ATRIUM_MESSAGE(Destroy, views)
};
struct OwnerRequest {
    int view = 0, actor = kNoActor;
    ATRIUM_MESSAGE(OwnerRequest, view, actor)
};
struct Transfer {
    int view = 0, owner = kRoomActor;
    Ownership rule = Ownership::Fixed;
    ATRIUM_MESSAGE(Transfer, view, owner, rule)
};
struct OwnerChanged {
    // Defaults differ on purpose of meaning: an owner falls back to the room itself, while askedBy
    // falls back to no actor at all.
    int view = 0, owner = kRoomActor, previous = kRoomActor, askedBy = kNoActor;
    bool granted = false;
    ATRIUM_MESSAGE(OwnerChanged, view, owner, previous, askedBy, granted)
};

#undef ATRIUM_MESSAGE

template <class Message>
Bytes Encode(const Message& message) {
    Writer writer;
    // The op must come first, because ReadOp takes the first byte to find out which struct
    // follows.
    writer.Write(Message::kOp);
    writer.Write(message);
    // The explicit move is needed: bytes is a member of a local, which a return would otherwise
    // copy.
    return std::move(writer.bytes);
}

// Uses up the op byte, leaving the reader at the first field. The cast accepts every byte value,
// so the result may match no enumerator, as 0 does.
inline Op ReadOp(Reader& reader) {
    return Op(reader.Next<uint8_t>());
}

/// A `Sealed` message around another.
Bytes Seal(ByteView message, ByteView sessionKey);
/// The message inside.
Bytes Unseal(const Sealed& sealed, ByteView sessionKey);

void Merge(Properties& properties, const Properties& changes);

}  // namespace atrium::relay::wire
