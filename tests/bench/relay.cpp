// A hundred clients on loopback UDP, each streaming 200 bytes 20 times a second to all the others, with a numbered
// reliable event twice a second. The clients speak the protocol by hand, so that one thread can be all of them.

#include <enet/enet.h>

#include <algorithm>
#include <ctime>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/net/system/SystemPorts.h"
#include "platform/relay/Login.h"
#include "platform/relay/transport/UdpHost.h"
#include "platform/relay/wire/Messages.h"
#include "platform/relay/wire/Outbox.h"
#include "server/relay/RelayServer.h"
#include "tests/bench/support/Bench.h"

using namespace atrium;
using namespace atrium::relay;

namespace {

// Runs the same conversation three times: through a bare ENet fan-out, through the relay, and
// through the relay with datagrams dropped on the way. Converse polls the clients in turn on the
// calling thread, first until they are ready, then while they talk, and the servers work on other
// threads, so that processor time can be split by thread. What the clients receive gathers in one
// Tally, which needs no lock because that thread alone touches it. The fan-out's processor time is
// the divisor for the relay's.
constexpr int kClients = 100;
constexpr int kSendsPerSecond = 20;
constexpr int kSendsPerEvent = 10;
constexpr size_t kStreamBytes = 200;
constexpr int kSeconds = 5;
constexpr int kSends = kSeconds * kSendsPerSecond;
constexpr int kEvents = kSends / kSendsPerEvent;
// Bounds each phase of a conversation, so that an event that never comes ends the wait instead of
// hanging the run.
constexpr double kPatienceSeconds = 30;
constexpr const char* kLoopback = "127.0.0.1";

double Now() {
    return SystemClock().Seconds();
}

double CpuSeconds(clockid_t clock) {
    timespec time;
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

/// All but this thread, which is the clients.
double ServerCpuSeconds() {
    // Must be called on the thread that runs the clients, since the thread clock reads its caller.
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

class OpenDoor final : public server::IAdmission {
    std::optional<server::RelayLogin> FindLogin(const std::string& tokenId) override {
        return {{tokenId, LoginKey("")}};
    }
    server::Access Admit(const std::string&, const std::string&) override { return server::Access::Member; }
    void OnRoomsChanged(const std::vector<server::RoomReport>&) override {}
};

/// The floor: every packet goes to all other peers as it is.
class BareFanOut {
public:
    BareFanOut() {
        ENetAddress address{};
        enet_address_set_host_ip(&address, kLoopback);
        // Port 0 in the zeroed address lets the system choose a free port, which Port() then reads
        // back. The last two zeros leave the bandwidth unlimited.
        _host.reset(enet_host_create(&address, kClients, 1, 0, 0));
        _thread = std::jthread([this](std::stop_token stop) {
            for (ENetEvent event; !stop.stop_requested();) {
                // The wait of at most 10 ms bounds how long a stop request goes unnoticed. The
                // same call also sends what _forward queued.
                if (enet_host_service(_host.get(), &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                    _forward(event);
            }
        });
    }
    uint16_t Port() const { return _host->address.port; }

private:
    void _forward(const ENetEvent& event) {
        for (ENetPeer& peer : std::span(_host->peers, _host->peerCount)) {
            if (&peer != event.peer && peer.state == ENET_PEER_STATE_CONNECTED) enet_peer_send(&peer, 0, event.packet);
        }
        // ENet counts a reference for each peer that queued the packet and frees it after the
        // last. If no peer took it, it is still ours to free.
        if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
    }

    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> _host{nullptr, enet_host_destroy};
    // Declared after _host so that it is destroyed first: the jthread stops and joins before the
    // host it uses is freed.
    std::jthread _thread;
};

/// Stands between one client and the server, and loses datagrams both ways.
class LossyPath {
public:
    explicit LossyPath(uint16_t serverPort) : _server{kLoopback, serverPort} {}
    uint16_t Port() const { return _socket->LocalPort(); }

    void Carry(double loss, Random& random) {
        while (std::optional<net::Datagram> datagram = _socket->Poll()) {
            bool isFromServer = datagram->sender == _server;
            // The client's address is learned from what it sends, so the way back is known once
            // its first datagram has passed.
            if (!isFromServer) _client = datagram->sender;
            if (random.Unit() >= loss) _socket->Send(isFromServer ? _client : _server, datagram->data);
        }
    }

private:
    std::shared_ptr<net::UdpSocket> _socket = net::MakeSystemUdp()->Open();
    net::Endpoint _server, _client;
};

struct Tally {
    std::vector<float> latencies;
    int64_t bytes = 0;
    int eventsInOrder = 0, eventsOutOfOrder = 0;
    double serverCpuSeconds = 0;

    // Each of 100 clients expects 10 events from 99 others, 99,000 in all. An event that came out
    // of order still counts as missing here.
    int EventsMissing() const { return kClients * (kClients - 1) * kEvents - eventsInOrder; }
};

class Talker {
public:
    Talker(int number, uint16_t port, bool logsIn)
        : _number(number), _logsIn(logsIn), _connection(_host.Connect(kLoopback, port)) {}

    bool IsReady() const { return _isReady; }

    void SendWhatIsDue(double elapsed) {
        // Spreads the clients evenly over the 50 ms between sends: client 50 is due at 25 ms, 75
        // ms and so on. A call makes at most one send, so a client that fell behind catches up
        // over several calls.
        if (_sends == kSends || elapsed * kSendsPerSecond < _sends + double(_number) / kClients) return;
        // Sends 0, 10, 20 up to 90 carry events 0 to 9, the numbers that the receivers count along
        // with.
        if (_sends % kSendsPerEvent == 0) _send(wire::Event{.data = Value::Array{_number, _sends / kSendsPerEvent}});
        // The sending time comes first in the state and the filler makes up the rest of the 200
        // bytes. The receiver can subtract it from its own clock because both ends are in one
        // process.
        _send(wire::Stream{.views = {{_number, Value::Array{Now(), Bytes(kStreamBytes - sizeof(double))}}}},
              Delivery::Unreliable);
        ++_sends;
    }

    void Receive(Tally& tally) {
        while (std::optional<UdpHost::News> news = _host.Poll()) {
            // The bare fan-out has no login or room, so there an open connection is enough.
            if (news->kind == UdpHost::News::kOpened && !_logsIn) _isReady = true;
            tally.bytes += int64_t(news->packet.data.size());
            for (ByteView message : wire::SplitPacket(news->packet.data)) _handle(wire::Reader(message), tally);
        }
    }

private:
    void _send(const auto& message, Delivery delivery = Delivery::Reliable) {
        wire::Outbox outbox;
        outbox.Add(wire::Encode(message), delivery);
        outbox.SendTo(*_connection);
    }

    void _handle(wire::Reader reader, Tally& tally) {
        switch (wire::ReadOp(reader)) {
            case wire::Op::Challenge:
                _send(wire::Login{.proof = LoginProof(LoginKey(""), reader.Rest<wire::Challenge>().nonce)});
                return _send(wire::Join{"Hall", RoomOptions()});
            // Asks again after each refusal, this time without options, until Joined arrives.
            case wire::Op::JoinFailed: return _send(wire::Join{"Hall"});
            case wire::Op::Joined: _isReady = true; return;
            case wire::Op::Stream:
                return tally.latencies.push_back(
                    float(Now() - reader.Rest<wire::Stream>().views[0].state.At(0).AsDouble()));
            case wire::Op::Event: {
                Value data = reader.Rest<wire::Event>().data;
                int& expected = _nextEvents[size_t(data.At(0).AsInt32())];
                bool isInOrder = data.At(1).AsInt32() == expected;
                // Moves on only when the expected number came. If 0, 2, 1, 3 arrive, 0 and 1 count
                // as in order, 2 and 3 as out of order, and 2 is still expected.
                expected += isInOrder;
                ++(isInOrder ? tally.eventsInOrder : tally.eventsOutOfOrder);
                return;
            }
            default: return;
        }
    }

    int _number;
    bool _logsIn;
    UdpHost _host;
    std::shared_ptr<Connection> _connection;
    bool _isReady = false;
    int _sends = 0;
    std::array<int, kClients> _nextEvents{};
};

Tally Converse(uint16_t port, bool logIn, double loss) {
    // A deque builds its elements in place and does not move them as it grows.
    std::deque<LossyPath> paths;
    std::deque<Talker> talkers;
    for (int i = 0; i < kClients; ++i)
        talkers.emplace_back(i, loss > 0 ? paths.emplace_back(port).Port() : port, logIn);

    Tally tally;
    Random random(1);
    auto run = [&](auto isDone, bool talks) {
        for (double start = Now(); !isDone(Now() - start) && Now() - start < kPatienceSeconds;) {
            for (Talker& talker : talkers) {
                if (talks) talker.SendWhatIsDue(Now() - start);
                talker.Receive(tally);
            }
            // Nothing is dropped before the talk starts, so losses do not disturb the logins.
            for (LossyPath& path : paths) path.Carry(talks ? loss : 0, random);
        }
    };
    run([&](double) { return std::ranges::all_of(talkers, &Talker::IsReady); }, false);

    // Starts afresh, without the bytes of the login phase. The processor time is stored negated,
    // so that adding the later reading leaves the difference.
    tally = {.serverCpuSeconds = -ServerCpuSeconds()};
    // The last send is due just before 5 s, and the extra 0.1 s lets the last stream updates
    // arrive. Beyond that it waits for reliable events alone, as lost updates are not sent again.
    run([&](double elapsed) { return elapsed > kSeconds + 0.1 && tally.EventsMissing() == 0; }, true);
    tally.serverCpuSeconds += ServerCpuSeconds();
    return tally;
}

Tally ThroughRelay(double loss) {
    // Declared before the server that is given it, so that it is destroyed after it.
    OpenDoor door;
    server::RelayServer server(door);
    return Converse(server.Port(), true, loss);
}

}  // namespace

int main() {
    // The temporary fan-out lives to the end of this statement, and so serves the whole
    // conversation.
    Tally floor = Converse(BareFanOut().Port(), false, 0);
    Tally clean = ThroughRelay(0);
    // The loss applies on each client's path, so a datagram's content crosses two of them between
    // clients: about 0.9 * 0.9 = 81% gets through at the first try.
    Tally lossy = ThroughRelay(0.1);
    std::ranges::sort(clean.latencies);
    size_t updates = clean.latencies.size();

    bench::Report("relay.cpu_ratio", clean.serverCpuSeconds / floor.serverCpuSeconds, "x");
    bench::Report("relay.cpu", clean.serverCpuSeconds / kSeconds, "cores");
    bench::Report("relay.reliable_lost",
                  clean.EventsMissing() + clean.eventsOutOfOrder + lossy.EventsMissing() + lossy.eventsOutOfOrder,
                  "messages");
    bench::Report("relay.updates_delivered", 100.0 * double(updates) / (kClients * (kClients - 1) * kSends), "%");
    // With all 990,000 updates delivered this reads index 980,100. With none there is nothing to
    // index, and 0 is reported.
    bench::Report("relay.latency_p99", updates ? clean.latencies[updates * 99 / 100] * 1000 : 0, "ms");
    bench::Report("relay.bytes_per_client", double(clean.bytes) / kClients / kSeconds, "B/s");
}
