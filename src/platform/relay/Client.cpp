// The client's operations, and what it sends. What it receives is in ClientReceiving.cpp.

#include "platform/relay/Client.h"

#include <atomic>

#include "platform/base/App.h"
#include "platform/base/Time.h"
#include "platform/relay/Login.h"
#include "platform/relay/Sending.h"
#include "platform/relay/Views.h"
#include "platform/relay/transport/Transport.h"

namespace atrium::relay {
namespace {

// The short interval holds until the clock has settled, and the longer one from then on.
constexpr double kFirstPingsSeconds = 0.1;
constexpr double kPingSeconds = 1;

/// Keeps its rate whatever the frame rate, without catching up after a stall.
bool Tick(double& next, double now, int perSecond) {
    // Without this allowance, a frame that lands on the due time but is rounded just below it
    // would wait for the next frame.
    constexpr double kRounding = 1e-6;
    if (now + kRounding < next) return false;
    double period = 1.0 / std::max(perSecond, 1);
    // At 10 per second, due at 5.0 and called at 5.03, the next is due at 5.1, not 5.13, so small
    // delays do not add up. Called at 7.0 after a stall, it is 7.1, and the missed ones are
    // dropped.
    next = next + period > now ? next + period : now + period;
    return true;
}

/// Past the queue, so that the time in it is the time it left.
size_t SendPing(Link& link, Delivery delivery) {
    wire::Outbox outbox;
    outbox.Add(wire::Encode(wire::Ping{Time::Real()}), delivery);
    size_t size = outbox.Size();
    outbox.SendTo(link);
    return size;
}

/// Keeps a closing link until it has delivered the last words.
Task<> Linger(std::shared_ptr<Link> link) {
    // Polling goes on because the ending is awaited here; packets that still arrive are thrown
    // away.
    for (link->Close(); !link->GetEnding(); co_await NextFrame()) {
        while (link->Poll()) {
        }
    }
}

/// A link that closes in good order however the work that holds it ends, at its end or by a cancel.
struct LingeringLink {
    explicit LingeringLink(std::shared_ptr<Link> link) : link(std::move(link)) {}
    LingeringLink(const LingeringLink&) = delete;
    LingeringLink& operator=(const LingeringLink&) = delete;
    ~LingeringLink() {
        if (!link) return;
        // Lingering needs frames to wait for, and without an app there are none.
        if (App::Find()) {
            Linger(std::move(link));
        } else {
            link->Close();
        }
    }

    std::shared_ptr<Link> link;
};

}  // namespace

Client& Client::Current() {
    return Slot<Client>();
}

namespace {
std::atomic<uint64_t> controlChanges{1};
}  // namespace

uint64_t Client::_controlEpoch() {
    // Relaxed order is enough to count changes but publishes no other data, so another thread that
    // sees a new number cannot assume it also sees the change itself.
    return controlChanges.load(std::memory_order_relaxed);
}
void Client::_controlChanged() {
    controlChanges.fetch_add(1, std::memory_order_relaxed);
}

Client::Client() {
    App::Current().On(Phase::Network).Add(this, &Client::_receive);
    App::Current().On(Phase::BeforeRender).Add(this, &Client::_sendWhatIsDue);
}

Client::~Client() {
    // What is still queued goes out now; without a link this does nothing.
    Flush();
}

bool Client::IsConnected() const {
    // Every state but these three counts, the connecting ones included, so Disconnect can also end
    // an attempt under way.
    return _state != ClientState::PeerCreated && _state != ClientState::Disconnecting &&
           _state != ClientState::Disconnected;
}

bool Client::IsReady() const {
    return _state == ClientState::ConnectedToMasterServer || InLobby() || InRoom();
}

bool Client::Connect() {
    // After a Probe the link is already open without a login, so this logs in on it, or notes the
    // wish while it is still connecting. In any other open state _open refuses and the result is
    // false.
    if (_state == ClientState::ConnectedToNameServer) {
        _logIn();
    } else if (_state == ClientState::ConnectingToNameServer) {
        _wantsLogin = true;
    } else if (!_open(true)) {
        return false;
    }
    _dispatching = true;
    return true;
}

bool Client::Reconnect() {
    // The flag rules out a client that has never logged in, although Connect itself would accept
    // that state.
    return _wasLoggedIn && _state == ClientState::Disconnected && Connect();
}
bool Client::Probe() {
    return _open(false);
}

bool Client::_open(bool logIn) {
    // Disconnecting is refused too: a new link has to wait until the state has become
    // Disconnected.
    if (_state != ClientState::PeerCreated && _state != ClientState::Disconnected) return false;
    _link = Port<ITransport>().Connect(settings.server, settings.protocol, settings.keepAliveSeconds);
    _serverAddress = settings.server;
    _state = ClientState::ConnectingToNameServer;
    _cause = _closingCause = DisconnectCause::None;
    _wantsLogin = logIn;
    _clock.Restart();
    return true;
}

void Client::_logIn() {
    Bytes key = LoginKey(settings.token);
    // Both this key and the proof are derived from _nonce, which must hold this connection's value
    // before the login is sent. The message carries an id and a proof, not the token.
    _sessionKey = SessionKey(key, _nonce);
    _request(ClientState::Authenticating, wire::Login{.appId = settings.appId,
                                                      .appVersion = settings.appVersion,
                                                      .tokenId = TokenId(key),
                                                      .proof = LoginProof(key, _nonce)});
}

Task<std::optional<int>> Client::MeasurePing() {
    // The measurement has a link of its own and leaves _link and the state alone, so it works
    // whether or not the client is connected. The result is empty when the link ends or the time
    // runs out.
    const LingeringLink lingering{Port<ITransport>().Connect(settings.server, settings.protocol, kLinkTimeoutSeconds)};
    Link* link = lingering.link.get();
    std::optional<double> sent;
    std::optional<int> roundTrip;
    for (double deadline = Time::Real() + kLinkTimeoutSeconds; !roundTrip && Time::Real() < deadline;) {
        co_await NextFrame();
        // The server's first packet is its challenge, and the second can only be the answer.
        std::optional<Packet> packet = link->Poll();
        if (link->GetEnding()) break;
        if (packet && sent) {
            // The age is the time the packet waited before it was polled, and is not part of the
            // trip: sent at 10.000, polled at 10.050 with an age of 0.010, it gives 40 ms.
            roundTrip = ToTimestamp(Time::Real() - packet->age - *sent);
        } else if (packet) {
            sent = Time::Real();
            SendPing(*link, Delivery::Reliable);
        }
    }
    co_return roundTrip;
}

void Client::Disconnect() {
    if (IsConnected()) _close(DisconnectCause::DisconnectByClientLogic);
}

void Client::_close(DisconnectCause cause) {
    // Flush needs _link, so it comes before the link is handed to Linger. From then on _link is
    // null and _queue refuses messages.
    Flush();
    Linger(std::exchange(_link, nullptr));
    _state = ClientState::Disconnecting;
    _closingCause = cause;
}

template <class Message>
bool Client::_request(ClientState next, const Message& message) {
    // The state moves on only when the message was accepted, and does so without waiting for the
    // answer, which keeps a second request from passing the same check. The flush spares the
    // request the wait for the next send.
    if (!_send(message)) return false;
    _state = next;
    Flush();
    return true;
}

bool Client::JoinLobby() {
    return _state == ClientState::ConnectedToMasterServer && _request(ClientState::JoiningLobby, wire::Lobby{true});
}

bool Client::LeaveLobby() {
    return InLobby() && _request(ClientState::ConnectedToMasterServer, wire::Lobby{false});
}
bool Client::JoinRoom(std::string name, bool afresh) {
    return _join(std::move(name), {}, afresh);
}
bool Client::CreateRoom(std::string name, RoomOptions options) {
    return _join(std::move(name), std::move(options));
}

bool Client::_join(std::string name, std::optional<RoomOptions> creation, bool afresh) {
    if (!IsReady() || InRoom()) return false;
    // Saved here because _request overwrites _state with Joining.
    _stateBeforeJoin = _state;
    return _request(ClientState::Joining,
                    wire::Join{std::move(name), std::move(creation), _me.Name(), _me.GetProperties(), afresh});
}

bool Client::LeaveRoom(bool becomeInactive) {
    return InRoom() && _request(ClientState::Leaving, wire::Leave{becomeInactive});
}

bool Client::Raise(uint8_t code, Value data, EventOptions options) {
    // InRoom comes first because _room is dereferenced next. The event is stamped when it is
    // raised, not when the queue is sent.
    if (!InRoom() || !_room->IsSending(options.group)) return false;
    wire::Route route{options.receivers, std::move(options.actors), options.caching, options.group};
    return _send(wire::Event{{.time = ServerTimestamp()}, std::move(route), code, std::move(data)}, options.delivery);
}

bool Client::RemoveCachedEvents(uint8_t code, std::optional<Value> data) {
    return InRoom() && _send(wire::ForgetEvents{code, std::move(data)});
}

bool Client::_queue(ByteView message, Delivery delivery, bool sealed) {
    if (!_link) return false;
    if (message.size() > wire::kMaxMessageBytes) throw ValueError("it is larger than 16 MB");
    // The sealed bytes are a temporary that lasts only until this statement ends. The size limit
    // was applied to the message before sealing.
    _outbox.Add(sealed ? ByteView(wire::Seal(message, _sessionKey)) : message, delivery);
    traffic.messagesOut += countsTraffic;
    return true;
}

void Client::Flush() {
    if (!_link) return;
    // Bytes are counted when they leave and messages when they are queued, so the two counts can
    // be apart between flushes.
    if (countsTraffic) traffic.bytesOut += int64_t(_outbox.Size());
    _outbox.SendTo(*_link);
}

void Client::_ping(Delivery delivery) {
    _nextPing = Time::Real() + (_clock.IsSettled() ? kPingSeconds : kFirstPingsSeconds);
    const size_t sent = SendPing(*_link, delivery);
    // A ping passes through neither _queue nor Flush, so it has to be counted here.
    if (countsTraffic) traffic.bytesOut += int64_t(sent), ++traffic.messagesOut;
}

void Client::_sendWhatIsDue() {
    if (!_link || _state == ClientState::ConnectingToNameServer) return;
    double now = Time::Real();
    if (now >= _nextPing) _ping(Delivery::Unreliable);
    // Streams are written before the flush below, so they can leave in the same frame. Outside a
    // room Tick is not reached and its due time stays as it was.
    if (InRoom() && Tick(_nextSerialization, now, settings.serializationsPerSecond)) Views::Current()._writeStreams();
    if (Tick(_nextSend, now, settings.sendsPerSecond)) Flush();
}

double Client::ServerTime() const {
    return _clock.At(Time::Real());
}
int32_t Client::ServerTimestamp() const {
    return ToTimestamp(ServerTime());
}

MessageInfo Client::_info(int sender, int32_t timestamp) const {
    double now = ServerTime();
    // Without a room the player is the local one, whatever the sender's number.
    Ref<Player> player = _room ? _room->FindPlayer(sender) : Ref<Player>(const_cast<LocalPlayer&>(_me));
    // A timestamp is a 32-bit count of milliseconds that wraps around, so it is read as a distance
    // from now: at 100 s, a stamp of 99950 is 50 ms back and gives 99.95.
    return {sender, player, now + WrappingDifference(timestamp, ToTimestamp(now)) / 1000.0, timestamp};
}

}  // namespace atrium::relay
