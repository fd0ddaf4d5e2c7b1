#pragma once

#include <memory>
#include <optional>

#include "platform/base/Files.h"
#include "platform/relay/Vocabulary.h"

namespace atrium::relay {

struct Packet {
    Bytes data;
    Delivery delivery = Delivery::Reliable;
    /// The seconds since it arrived.
    double age = 0;
};

/// The sending side of a connection, at a client or at the server. Reliable packets arrive once and in order; an
/// unreliable one never overtakes them.
class Connection {
public:
    virtual ~Connection() = default;
    /// The packet is copied, or sent, before this returns.
    virtual void Send(ByteView packet, Delivery delivery) = 0;
    /// Closes in good order, after what was sent.
    virtual void Close() = 0;
    /// The bytes that were sent and that the other end has not taken yet.
    virtual size_t Backlog() const = 0;
};

/// A client's end of a connection. It keeps itself alive between polls, and is dropped with its last owner.
class Link : public Connection {
public:
    enum class Ending {
        Closed,      ///< by either end
        Lost,        ///< it broke or fell silent, or never opened
        Unattended,  ///< nobody polled it
    };

    /// The oldest packet that has arrived, if any.
    virtual std::optional<Packet> Poll() = 0;
    /// How it ended, once it has and all that arrived was polled.
    virtual std::optional<Ending> GetEnding() const = 0;
};

inline constexpr double kConnectTimeoutSeconds = 5;
/// The silence after which either end gives a link up.
inline constexpr double kLinkTimeoutSeconds = 10;

/// The port through which the client reaches the relay.
class ITransport {
public:
    virtual ~ITransport() = default;
    /// `server` is "host:port". The link ends when it has not been polled for `keepAliveSeconds`.
    virtual std::shared_ptr<Link> Connect(const std::string& server, Protocol protocol, double keepAliveSeconds) = 0;
};

/// Real sockets: `Provide<ITransport>(MakeSystemTransport())`. The file adds to the system's trusted certificates.
std::shared_ptr<ITransport> MakeSystemTransport(Path trustedCertificates = {});

}  // namespace atrium::relay
