#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/EnumNames.h"
#include "platform/base/Value.h"

// The plain terms that the relay's client and server share.
namespace atrium::relay {

/// A client passes through only some of these, since one server is name, master and game server in one.
enum class ClientState {
    PeerCreated,
    Authenticating,
    Authenticated,
    JoiningLobby,
    JoinedLobby,
    DisconnectingFromMasterServer,
    ConnectingToGameServer,
    ConnectedToGameServer,
    Joining,
    Joined,
    Leaving,
    DisconnectingFromGameServer,
    ConnectingToMasterServer,
    Disconnecting,
    Disconnected,
    ConnectedToMasterServer,
    ConnectingToNameServer,
    ConnectedToNameServer,
    DisconnectingFromNameServer,
    ConnectWithFallbackProtocol,
};
ATRIUM_ENUM_NAMES(ClientState, PeerCreated, Authenticating, Authenticated, JoiningLobby, JoinedLobby,
                  DisconnectingFromMasterServer, ConnectingToGameServer, ConnectedToGameServer, Joining, Joined,
                  Leaving, DisconnectingFromGameServer, ConnectingToMasterServer, Disconnecting, Disconnected,
                  ConnectedToMasterServer, ConnectingToNameServer, ConnectedToNameServer, DisconnectingFromNameServer,
                  ConnectWithFallbackProtocol)

enum class DisconnectCause {
    None = 0,
    ExceptionOnConnect = 1,  ///< the server could not be reached
    Exception = 4,           ///< the server's messages made no sense, or too many of them piled up
    ServerTimeout,           ///< the link to the server was lost
    ClientTimeout,           ///< the app stood still for longer than its keep-alive
    DisconnectByServerLogic,
    InvalidAuthentication,
    IncompatibleProtocol,
    DisconnectByClientLogic = 17,
};
ATRIUM_ENUM_NAMES(DisconnectCause, None, ExceptionOnConnect, Exception, ServerTimeout, ClientTimeout,
                  DisconnectByServerLogic, InvalidAuthentication, IncompatibleProtocol, DisconnectByClientLogic)

/// `Tcp` is carried by a WebSocket too.
enum class Protocol { Udp, Tcp, WebSocket, SecureWebSocket };
ATRIUM_ENUM_NAMES(Protocol, Udp, Tcp, WebSocket, SecureWebSocket)

/// "tcp", "ws" or "wss", in any case; anything else is UDP.
Protocol ParseProtocol(std::string_view name);

/// An unreliable message may be lost, and is dropped rather than delivered late.
enum class Delivery : uint8_t { Reliable, Unreliable };

// Why a room could not be joined or created.
inline constexpr int kNotAdmitted = 32752;
inline constexpr int kRoomMissing = 32758;
/// Also for losing a race to create the room.
inline constexpr int kRoomClosed = 32764;
inline constexpr int kRoomFull = 32765;

/// A null value is kept like any other.
using Properties = Value::Map;

struct RoomOptions {
    bool open = true;
    /// An invisible room is left out of the lobby's list, and can still be joined by name.
    bool visible = true;
    /// 0 for no limit. Inactive players count.
    int maxPlayers = 0;
    /// How long an inactive player stays listed.
    int playerTtlMilliseconds = 0;
    /// How long the room lives on without an active player.
    int emptyRoomTtlMilliseconds = 0;
    /// Whether a player's objects, buffered calls and cached events go when the player is removed.
    bool cleanUpAfterPlayers = true;
    Properties properties;
    /// The keys of the properties that the lobby's list shows.
    std::vector<std::string> listedProperties;
};

/// A line of the lobby's list.
struct RoomListing {
    std::string name;
    bool open = true;
    int playerCount = 0;
    int maxPlayers = 0;
    Properties properties;
};

/// Through the server in every case, the sender's own copy too.
enum class Receivers : uint8_t { Others, All, Master, Listed };
/// Whether newcomers get a message too.
enum class Caching : uint8_t { None, WhileSenderStays, ForTheRoom };

/// Who may move a view's ownership, besides the master, who always may.
enum class Ownership : uint8_t {
    Fixed,     ///< nobody
    TakeOver,  ///< anybody
    Request,   ///< its owner; anybody while the room owns it
};

/// The actor number of the room itself.
inline constexpr int kRoomActor = 0;
/// The local player's actor number outside a room.
inline constexpr int kNoActor = -1;

// A view id is its creator's actor number times `kViewsPerActor`, plus a serial number. The room's own ids up to
// `kLastSceneViewId` are fixed in scenes; the master hands out the rest.
inline constexpr int kViewsPerActor = 10000;
inline constexpr int kLastSceneViewId = 999;

constexpr int CreatorOf(int viewId) {
    return viewId / kViewsPerActor;
}

}  // namespace atrium::relay
