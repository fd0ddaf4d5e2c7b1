#pragma once

#include <array>
#include <map>
#include <memory>

#include "platform/relay/transport/Transport.h"
#include "server/relay/Admission.h"
#include "server/relay/RelayLimits.h"

namespace atrium::test {
struct PropertyEraser;
}  // namespace atrium::test

namespace atrium::relay::wire {
struct Join;
struct Login;
class Reader;
enum class Op : uint8_t;
}  // namespace atrium::relay::wire

namespace atrium::server {

class Peer;
class RelayRoom;

/// The room service, without sockets or a clock of its own: `RelayServer` runs it on real ones, and the tests'
/// network in memory. `now` is in seconds from any start. Not thread-safe.
class Relay {
public:
    using PeerId = uint64_t;

    explicit Relay(IAdmission& admission, RelayLimits limits = {});
    ~Relay();

    PeerId Accept(std::shared_ptr<relay::Connection> connection, double now);
    void Receive(PeerId id, ByteView packet, relay::Delivery delivery, double now);
    /// The connection has ended, for whatever reason.
    void Disconnect(PeerId id, double now);
    /// Ends what has run out of time, and sends what has gathered for each peer.
    void Update(double now);

private:
    /// Takes properties out for the tests, which the protocol cannot: a key set to null stays.
    friend struct test::PropertyEraser;

    using RoomKey = std::array<std::string, 3>;  // app id, app version and name

    void _handle(Peer& peer, ByteView message, relay::Delivery delivery, bool sealed);
    void _logIn(Peer& peer, const relay::wire::Login& login);
    void _join(Peer& peer, const relay::wire::Join& join);
    void _handleLoggedIn(Peer& peer, relay::wire::Op op, relay::wire::Reader& reader, relay::Delivery delivery,
                         bool sealed);
    void _removeDismissed();
    void _limitStrangers();
    void _sendRoomList(Peer& peer);
    void _tendRooms();

    IAdmission& _admission;
    RelayLimits _limits;
    double _now = 0;
    PeerId _lastId = 0;
    std::map<PeerId, std::unique_ptr<Peer>> _peers;
    std::map<RoomKey, std::unique_ptr<RelayRoom>> _rooms;
    bool _listIsStale = false;
    double _nextListing = 0;
};

}  // namespace atrium::server
