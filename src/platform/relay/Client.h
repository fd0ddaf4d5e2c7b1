#pragma once

#include <deque>
#include <optional>

#include "platform/base/Task.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/Room.h"
#include "platform/relay/ServerClock.h"
#include "platform/relay/wire/Outbox.h"

namespace atrium::relay {

class Link;

/// Read when a connection is made; the two rates and the batch size at any time.
struct ClientSettings {
    /// "host:port".
    std::string server;
    Protocol protocol = Protocol::Udp;
    /// Only shown: a server is its own region.
    std::string region;
    /// Clients meet only when both of these are equal.
    std::string appId;
    std::string appVersion;
    /// The logged-in user's bearer token. It never leaves the device.
    std::string token;
    /// How long the link is kept up while the app is busy or paused.
    double keepAliveSeconds = 180;
    int sendsPerSecond = 20;
    int serializationsPerSecond = 25;
    int viewsPerUpdate = 20;
};

struct EventOptions {
    Receivers receivers = Receivers::Others;
    /// For `Receivers::Listed`.
    std::vector<int> actors;
    /// For `Others` and `All`.
    Caching caching = Caching::None;
    Delivery delivery = Delivery::Reliable;
    uint8_t group = 0;
};

struct Traffic {
    int64_t messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0;
};

/// The current app's connection to the relay. Its news is in `RelayEvents`, its shared objects in `Views`.
/// An operation that the state does not allow returns false and does nothing.
class Client final : public Object {
public:
    static Client& Current();
    Client();
    ~Client() override;

    ClientSettings settings;

    /// Connects and logs in, or logs in after `Probe`. Dispatch is resumed.
    bool Connect();
    /// Connects again; refused unless it was logged in before and is disconnected now.
    bool Reconnect();
    /// Connects without logging in, to see whether the server answers: the state becomes `ConnectedToNameServer`.
    bool Probe();
    /// The round trip to the server in milliseconds, over a link of its own; nothing when it does not answer.
    Task<std::optional<int>> MeasurePing();
    void Disconnect();

    ClientState State() const { return _state; }
    /// The server of the current link, or of the last one; empty before the first.
    const std::string& ServerAddress() const { return _serverAddress; }
    /// Why the last connection ended; `None` from the start of the next.
    DisconnectCause LastCause() const { return _cause; }
    /// Anything but `PeerCreated`, `Disconnecting` and `Disconnected`.
    bool IsConnected() const;
    /// Logged in, and not between two states.
    bool IsReady() const;
    bool InLobby() const { return _state == ClientState::JoinedLobby; }
    bool InRoom() const { return _state == ClientState::Joined; }
    bool IsMaster() const { return InRoom() && _room->MasterActor() == _me.ActorNumber(); }

    bool JoinLobby();
    bool LeaveLobby();
    /// A user who comes back takes the place of their own inactive player, under a new actor number.
    /// `afresh` ends a room that stands empty, which then counts as missing.
    bool JoinRoom(std::string name, bool afresh = false);
    bool CreateRoom(std::string name, RoomOptions options = {});
    bool LeaveRoom(bool becomeInactive = true);

    LocalPlayer& Me() { return _me; }
    /// Empty outside a room.
    Ref<Room> CurrentRoom() const { return _room.get(); }

    /// `Raise(5, Value::Array{3}, {.receivers = Receivers::All})`. Up to 16 MB.
    bool Raise(uint8_t code, Value data, EventOptions options = {});
    /// Whoever raised them: all cached events of a code, or those with just this data.
    bool RemoveCachedEvents(uint8_t code, std::optional<Value> data = {});
    /// Sends what is queued now, instead of at the next send tick.
    void Flush();

    /// While paused, all that arrives waits in order. Sending, leaving and disconnecting still work.
    void SetDispatching(bool dispatching) { _dispatching = dispatching; }
    bool IsDispatching() const { return _dispatching; }

    /// The server's clock in seconds, which runs smoothly. Before the first connection, the app's own.
    double ServerTime() const;
    /// The same in milliseconds, which wrap: compare with `WrappingDifference`.
    int32_t ServerTimestamp() const;
    /// In milliseconds.
    int RoundTripTime() const { return _clock.RoundTripMilliseconds(); }
    int RoundTripVariance() const { return _clock.VarianceMilliseconds(); }
    /// Counted while `countsTraffic` is set; assign `{}` to start again.
    Traffic traffic;
    bool countsTraffic = true;

private:
    friend class LocalPlayer;
    /// Counts the changes to who controls views: owners, players, the master, the room. A view keeps its controller
    /// until the count moves on, since every view asks at every send and in every update of its transform.
    static uint64_t _controlEpoch();
    static void _controlChanged();

    friend class Room;
    friend class View;
    friend class Views;

    /// Queues a message of wire/Messages.h; defined in Sending.h.
    template <class Message>
    bool _send(const Message& message, Delivery delivery = Delivery::Reliable, bool sealed = false);
    template <class Message>
    bool _request(ClientState next, const Message& message);
    bool _queue(ByteView message, Delivery delivery, bool sealed);
    MessageInfo _info(int sender, int32_t timestamp) const;

    bool _open(bool logIn);
    void _logIn();
    void _ping(Delivery delivery);
    bool _join(std::string name, std::optional<RoomOptions> creation, bool afresh = false);
    void _endRoom();
    void _close(DisconnectCause cause);
    void _end();
    void _sendWhatIsDue();

    void _receive();
    void _sort(ByteView message, Delivery delivery, double arrival);
    void _dispatch();
    bool _mayDispatch() const { return _link && (_dispatching || !InRoom()); }
    void _handle(ByteView message);
    bool _handleSession(wire::Op op, wire::Reader& reader);
    void _handleRoom(wire::Op op, wire::Reader& reader);
    void _onChallenge(wire::Reader& reader);
    void _onJoined(const wire::Joined& joined);
    void _onLeft();

    ClientState _state = ClientState::PeerCreated;
    ClientState _stateBeforeJoin = ClientState::PeerCreated;
    DisconnectCause _cause = DisconnectCause::None;
    DisconnectCause _closingCause = DisconnectCause::None;
    std::shared_ptr<Link> _link;
    std::string _serverAddress;
    Bytes _nonce;
    Bytes _sessionKey;
    bool _wantsLogin = false;
    bool _wasLoggedIn = false;
    bool _dispatching = true;

    LocalPlayer _me;
    std::unique_ptr<Room> _room;
    ServerClock _clock;
    wire::Outbox _outbox;
    Bytes _encoded;
    std::deque<Bytes> _inbox;
    size_t _inboxBytes = 0;
    double _nextSend = 0;
    double _nextSerialization = 0;
    double _nextPing = 0;
};

}  // namespace atrium::relay
