#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/net/WebSocket.h"

namespace atrium::net {

/// A named event from the server: its JSON arguments, and the binary attachments that came after it, in order.
struct EventPacket {
    std::string name;
    Value::Array arguments;
    std::vector<Bytes> attachments;

    /// The first argument when it is a text, else nothing.
    const std::string* FirstText() const;
};

/// The client of a realtime event server, on its default namespace, over one WebSocket: the server's open and
/// heartbeat packets, named events with JSON arguments, and events that bring binary attachments. It speaks the
/// framing of the third generation of these servers (engine revision 4), and connects again by itself after a loss.
///
/// Main thread only; its events are raised in the network phase. What the server sends that does not parse is
/// dropped with an error line, and the connection goes on.
class EventSocket : public Object {
public:
    enum class LogLevel { Info, Warning, Error, None };

    struct Options {
        /// Where the server listens when the address gives no path of its own.
        std::string path = "/socket.io/";
        bool reconnection = true;
        /// The first wait before connecting again; each failure doubles it, up to the most.
        double reconnectionDelay = 1;
        double reconnectionDelayMax = 5;
        /// The least important of its own lines that it writes. Dropped frames are errors.
        LogLevel logLevel = LogLevel::Error;
    };

    /// An event that announces more binary attachments than this is dropped, with them.
    static constexpr int kMaxAttachments = 16;
    /// An event whose attachments come to more than this in all is dropped.
    static constexpr size_t kMaxAttachedBytes = 8 << 20;
    /// What is emitted before the connection stands waits, up to so many events; older ones give way.
    static constexpr size_t kMaxWaiting = 64;

    /// "http://host:port", "https://…", "ws://…" or "wss://…".
    EventSocket(std::string address, Options options);
    ~EventSocket() override;

    /// Starts connecting; a fault arrives as `OnError`, and is tried again while reconnection is on.
    void Open();
    /// Leaves in good order, and does not come back.
    void Close();
    bool IsConnected() const { return _state == State::Connected; }
    const std::string& Address() const { return _address; }

    void Emit(std::string name, Value::Array arguments = {});

    Event<> OnConnected;
    /// Why: "transport close", "ping timeout", "io server disconnect" or "io client disconnect".
    Event<const std::string&> OnDisconnected;
    Event<const std::string&> OnError;
    /// The event of that name. An event that nobody listens to is dropped.
    Event<const EventPacket&>& On(const std::string& name) { return _handlers[name]; }

private:
    enum class State { Closed, Opening, Handshaking, Connected, Waiting };

    void _openTransport();
    void _onOpened();
    void _onMessage(const WebSocket::Message& message);
    void _release();
    void _onClosed(const std::string& error);
    void _onEnginePacket(std::string_view text);
    void _onPacket(std::string_view text);
    void _dispatch(EventPacket packet);
    void _lose(const std::string& reason);
    void _tick();
    void _send(std::string text);
    void _drop(std::string_view reason);
    bool _logs(LogLevel level) const { return level >= _options.logLevel; }

    std::string _address;
    std::string _url;
    Options _options;
    State _state = State::Closed;
    std::shared_ptr<WebSocket> _socket;
    std::map<std::string, Event<const EventPacket&>> _handlers;
    std::deque<std::string> _waiting;
    /// The text frame being read, shown when it is dropped.
    std::string_view _frame;
    /// An event that still expects attachments.
    std::optional<EventPacket> _assembling;
    int _missingAttachments = 0;
    size_t _attachedBytes = 0;
    int _attempts = 0;
    double _reconnectAt = 0;
    /// From the server's open packet; the server's ping must come within their sum.
    double _pingInterval = 25;
    double _pingTimeout = 20;
    double _lastHeard = 0;
};

}  // namespace atrium::net
