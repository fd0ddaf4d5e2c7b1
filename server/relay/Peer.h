#pragma once

#include "platform/relay/transport/Transport.h"
#include "platform/relay/wire/Messages.h"
#include "platform/relay/wire/Outbox.h"
#include "server/relay/RelayLimits.h"

namespace atrium::server {

namespace wire = relay::wire;
class RelayRoom;

/// One client's connection, as the relay knows it.
class Peer {
public:
    struct Identity {
        std::string tokenId, userId, appId, appVersion;
        Bytes sessionKey;
    };

    Peer(std::shared_ptr<relay::Connection> connection, const RelayLimits& limits, double now);

    template <class Message>
    void Send(const Message& message, relay::Delivery delivery = relay::Delivery::Reliable) {
        Queue(wire::Encode(message), delivery, false);
    }
    void Queue(ByteView message, relay::Delivery delivery, bool sealed);
    void Flush() { _outbox.SendTo(*_connection); }

    /// Counts a packet against the allowances. Throws when they are used up.
    void Charge(size_t messages, size_t bytes, double now);

    /// Says goodbye and closes, with a line in the log. The relay then takes the peer out of its room.
    void Dismiss(relay::DisconnectCause cause, const std::string& reason);
    bool IsDismissed() const { return _isDismissed; }

    const Bytes nonce;
    /// Once it has logged in.
    std::optional<Identity> identity;
    bool isInLobby = false;
    Bytes lastRoomList;
    RelayRoom* room = nullptr;
    int actor = relay::kNoActor;

private:
    std::shared_ptr<relay::Connection> _connection;
    const RelayLimits& _limits;
    wire::Outbox _outbox;
    double _messagesLeft, _bytesLeft, _chargedAt;
    bool _isDismissed = false;
};

}  // namespace atrium::server
