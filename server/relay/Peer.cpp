/*
 * Keeps one client's connection within its limits and ends it when needed. Messages gather in an
 * outbox until a flush hands them to the connection, while charged packets draw on allowances that
 * refill with time. After a dismissal nothing more is queued.
 */
#include "server/relay/Peer.h"

#include "platform/base/Crypto.h"
#include "platform/base/Log.h"

namespace atrium::server {
namespace {

constexpr size_t kNonceBytes = 32;

bool Draw(double& left, RelayLimits::Allowance allowance, double elapsed, size_t amount) {
    // Refills up to the burst, then draws. With a burst of 10, 5 per second, 4 left and one second
    // gone, drawing 3 leaves 6.
    left = std::min(allowance.burst, left + elapsed * allowance.perSecond) - double(amount);
    return left >= 0;
}

}  // namespace

Peer::Peer(std::shared_ptr<relay::Connection> connection, const RelayLimits& limits, double now)
    : nonce(SecureRandomBytes(kNonceBytes)),
      _connection(std::move(connection)),
      _limits(limits),
      _messagesLeft(limits.messages.burst),
      _bytesLeft(limits.bytes.burst),
      _chargedAt(now) {}

void Peer::Queue(ByteView message, relay::Delivery delivery, bool sealed) {
    if (_isDismissed) return;
    if (_outbox.Size() + _connection->Backlog() + message.size() > _limits.backlogBytes) {
        // Drops what is waiting, so that only the goodbye is still sent.
        _outbox.Clear();
        return Dismiss(relay::DisconnectCause::DisconnectByServerLogic, "it does not read what it is sent");
    }
    // Sealing uses the session key, so `identity` must be set by then.
    _outbox.Add(sealed ? ByteView(wire::Seal(message, identity->sessionKey)) : message, delivery);
}

void Peer::Charge(size_t messages, size_t bytes, double now) {
    double elapsed = now - std::exchange(_chargedAt, now);
    if (!Draw(_messagesLeft, _limits.messages, elapsed, messages) || !Draw(_bytesLeft, _limits.bytes, elapsed, bytes)) {
        throw ValueError("it floods the server");
    }
}

void Peer::Dismiss(relay::DisconnectCause cause, const std::string& reason) {
    if (std::exchange(_isDismissed, true)) return;
    Log::Warning("The relay dropped {}: {}", identity ? "user " + identity->userId : "a stranger", reason);
    _outbox.Add(wire::Encode(wire::Goodbye{cause, reason}), relay::Delivery::Reliable);
    Flush();
    _connection->Close();
}

}  // namespace atrium::server
