/*
 * Keeps a connection to an event server alive and turns its frames into named events. A text frame
 * passes from `_onMessage` through `_onEnginePacket`, which handles the framing, to `_onPacket`,
 * which reads the message and hands events to `_dispatch`; binary frames fill the event in
 * `_assembling` first. `_state` decides what is accepted: Opening, Handshaking, Connected, and
 * after a loss Waiting, until `_tick` opens a new socket. Losses go through `_lose`, which lets go
 * of the socket before it tells listeners.
 */
#include "platform/net/EventSocket.h"

#include <algorithm>
#include <charconv>

#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/net/Url.h"
#include "platform/net/WebSocket.h"

namespace atrium::net {

namespace {

// The framing's packet types: the first character of every text frame.
constexpr char kOpen = '0', kClose = '1', kPing = '2', kPong = '3', kMessage = '4', kNoop = '6';
// The types of the events within a message.
constexpr char kConnect = '0', kDisconnect = '1', kEvent = '2', kAck = '3', kConnectError = '4', kBinaryEvent = '5',
               kBinaryAck = '6';

/// The server's intervals bound, so that a peer can neither stop the heartbeat nor make it spin.
double Interval(const Value& open, std::string_view key, double fallback) {
    // A missing or non-numeric entry gives the fallback. The server counts in milliseconds: 25000
    // becomes 25 s, while 0 is raised to 1 s.
    const Value& value = open.Is(Value::Kind::Map) && open.AsMap().Contains(std::string(key)) ? open[key] : Value();
    if (!value.IsNumber()) return fallback;
    return std::clamp(value.ToDouble() / 1000, 1.0, 300.0);
}

/// Reads a run of digits; nothing when there is none or too many.
std::optional<int> ReadNumber(std::string_view& text) {
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Nine digits always fit an int, ten may not. On failure the text is left as it was; on
    // success the digits are taken off, so "12-[" gives 12 and leaves "-[".
    if (digits == 0 || digits > 9) return std::nullopt;
    int number = 0;
    std::from_chars(text.data(), text.data() + digits, number);
    text.remove_prefix(digits);
    return number;
}

}  // namespace

const std::string* EventPacket::FirstText() const {
    return !arguments.empty() && arguments[0].Is(Value::Kind::Text) ? &arguments[0].AsText() : nullptr;
}

// Turns the address into the WebSocket URL. An address that does not parse or has another scheme
// leaves `_url` empty, which `Open` reports, as nobody can listen to `OnError` yet during
// construction.
EventSocket::EventSocket(std::string address, Options options)
    : _address(std::move(address)), _options(std::move(options)) {
    std::optional<Url> url = Url::Parse(_address);
    if (!url) return;
    std::string scheme = url->scheme == "https" || url->scheme == "wss" ? "wss" : "ws";
    if (url->scheme != "http" && url->scheme != "https" && url->scheme != "ws" && url->scheme != "wss") return;
    std::string path = url->path == "/" ? _options.path : url->path;
    // A host with a colon is an IPv6 address and needs brackets before the port. The address's own
    // query stays in front: "a=1" becomes "?a=1&EIO=4&transport=websocket".
    _url = fmt::format("{}://{}:{}{}?{}EIO=4&transport=websocket", scheme,
                       url->host.find(':') != std::string::npos ? "[" + url->host + "]" : url->host, url->port, path,
                       url->query.empty() ? "" : url->query + "&");
    App::Current().On(Phase::Network).Add(this, &EventSocket::_tick);
}

EventSocket::~EventSocket() {
    _release();
}

void EventSocket::_release() {
    // `_socket` is emptied first, so `_send` does nothing from here on, while the local pointer
    // holds the socket until `Close` returns.
    std::shared_ptr<WebSocket> socket = std::exchange(_socket, nullptr);
    if (!socket) return;
    // A socket let go of may still report its closing: that is no longer news of ours.
    socket->OnOpened.Clear();
    socket->OnMessage.Clear();
    socket->OnClosed.Clear();
    socket->Close();
}

void EventSocket::Open() {
    // Also returns while waiting to reconnect, so calling this again neither shortens the wait nor
    // opens a second socket.
    if (_state != State::Closed) return;
    if (_url.empty()) {
        OnError(fmt::format("Not a server address: \"{}\"", _address));
        return;
    }
    _attempts = 0;
    _openTransport();
}

// The farewell goes out while the socket is still held. Listeners are told last, when the state is
// Closed and the socket gone, so a handler may call `Open` again. While Waiting, the new state
// alone calls off the reconnection.
void EventSocket::Close() {
    const bool wasConnected = _state == State::Connected;
    if (wasConnected) _send(std::string{kMessage, kDisconnect});
    _state = State::Closed;
    _release();
    if (wasConnected) OnDisconnected("io client disconnect");
}

// The name travels as the first item of the array: "move" with 1 and 2 becomes 42["move",1,2].
void EventSocket::Emit(std::string name, Value::Array arguments) {
    arguments.insert(arguments.begin(), Value(std::move(name)));
    std::string text = std::string{kMessage, kEvent} + WriteJson(Value(std::move(arguments)));
    if (_state == State::Connected) {
        _send(std::move(text));
        return;
    }
    // The queue outlives a loss and a `Close`, and goes out at the next connect. At 64 waiting
    // events the oldest makes room for the new one.
    if (_waiting.size() == kMaxWaiting) _waiting.pop_front();
    _waiting.push_back(std::move(text));
}

// Both callers come here with the old socket already released. A half-received event is forgotten,
// as its attachments cannot come over a new socket.
void EventSocket::_openTransport() {
    if (_logs(LogLevel::Info)) Log::Info("Connecting to {}", _url);
    _state = State::Opening;
    _assembling.reset();
    _socket = Port<IWebSockets>().Open(_url);
    _socket->OnOpened.Add(this, &EventSocket::_onOpened);
    _socket->OnMessage.Add(this, &EventSocket::_onMessage);
    _socket->OnClosed.Add(this, &EventSocket::_onClosed);
}

void EventSocket::_onOpened() {
    _state = State::Handshaking;
    // Starts the heartbeat's clock. With the time of an earlier connection still in it, `_tick`
    // could find the new one silent at once.
    _lastHeard = Time::Real();
}

void EventSocket::_onMessage(const WebSocket::Message& message) {
    if (_state == State::Closed || _state == State::Waiting) return;
    // Any frame counts as a sign of life, not only a ping.
    _lastHeard = Time::Real();
    if (!message.isBinary) {
        // A view into the message, valid only during this call, hence cleared below. It is empty
        // for binary frames, so their error lines show no content.
        _frame = message.data;
        _onEnginePacket(message.data);
        _frame = {};
        return;
    }
    if (!_assembling) {
        _drop("an attachment that no event announced");
        return;
    }
    // Added up over all attachments of the event and checked before the copy, so what is held
    // stays within the limit.
    _attachedBytes += message.data.size();
    if (_attachedBytes > kMaxAttachedBytes) {
        _drop("attachments larger than allowed");
        _assembling.reset();
        return;
    }
    _assembling->attachments.push_back(ToBytes(message.data));
    // `_assembling` is emptied before the handler runs. With two announced, the first attachment
    // leaves one missing and the second dispatches.
    if (--_missingAttachments == 0) _dispatch(*std::exchange(_assembling, std::nullopt));
}

void EventSocket::_onEnginePacket(std::string_view text) {
    if (text.empty()) return _drop("an empty frame");
    if (_assembling) {
        // The attachments of an event come straight after it: anything else means they never will.
        _drop("an event whose attachments did not come before this");
        // Only the unfinished event is given up; the frame that interrupted it is still read
        // below.
        _assembling.reset();
    }
    const char type = text[0];
    const std::string_view body = text.substr(1);
    switch (type) {
        case kOpen: {
            Value open;
            try {
                open = ParseJson(body);
            } catch (const ValueError& error) {
                return _drop(error.what());
            }
            _pingInterval = Interval(open, "pingInterval", 25);
            _pingTimeout = Interval(open, "pingTimeout", 20);
            // Asks to join the default namespace. The connection stands only when the server
            // answers with a connect of its own.
            _send(std::string{kMessage, kConnect});
            return;
        }
        case kPing: return _send(std::string{kPong} + std::string(body));
        case kPong:
        case kNoop: return;
        case kClose: return _lose("transport close");
        case kMessage: return _onPacket(body);
        default: return _drop("an unknown frame type");
    }
}

// Takes the message apart from the left: type, attachment count and "-", namespace and ",",
// acknowledgement id, JSON. For 51-["photo",{"_placeholder":true,"num":0}] that is a binary event
// with one attachment. The placeholder stays in the arguments; the bytes arrive in `attachments`.
void EventSocket::_onPacket(std::string_view text) {
    if (text.empty()) return _drop("an empty message");
    const char type = text[0];
    std::string_view rest = text.substr(1);
    int attachments = 0;
    if (type == kBinaryEvent || type == kBinaryAck) {
        std::optional<int> count = ReadNumber(rest);
        if (!count || rest.empty() || rest[0] != '-') return _drop("an attachment count that does not parse");
        if (*count > kMaxAttachments) return _drop("more attachments than allowed");
        attachments = *count;
        rest.remove_prefix(1);
    }
    // Only the default namespace is joined; another's packets are not ours.
    if (!rest.empty() && rest[0] == '/') {
        const size_t comma = rest.find(',');
        // Without a comma the whole rest is the namespace. "/chat,[...]" is passed over in
        // silence, while "/,[...]" goes on with the array.
        if (rest.substr(0, comma) != "/") return;
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    Value payload;
    try {
        if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') ReadNumber(rest);  // an acknowledgement's id
        if (!rest.empty()) payload = ParseJson(rest);
    } catch (const ValueError& error) {
        return _drop(error.what());
    }
    switch (type) {
        case kConnect:
            if (_state != State::Handshaking) return _drop("a second connect");
            _state = State::Connected;
            // Reset only now and in `Open`, not when the socket opens: a server that takes the
            // socket but refuses the connect still faces growing waits.
            _attempts = 0;
            // Sent before `OnConnected`, so earlier events reach the server ahead of what a
            // handler emits. The texts are already framed.
            for (std::string& waiting : std::exchange(_waiting, {})) _send(std::move(waiting));
            if (_logs(LogLevel::Info)) Log::Info("Connected to {}", _url);
            OnConnected();
            return;
        case kDisconnect:
            // The server sent us away: coming back by ourselves would be refused again.
            _state = State::Closed;
            _release();
            OnDisconnected("io server disconnect");
            return;
        case kConnectError: {
            // {"message":"full"} reports just the text; other payloads are reported whole, as JSON
            // if they are not text.
            const Value* message =
                payload.Is(Value::Kind::Map) && payload.AsMap().Contains("message") ? &payload["message"] : &payload;
            OnError(message->Is(Value::Kind::Text) ? message->AsText() : WriteJson(*message));
            return _lose("transport close");
        }
        case kAck: return;  // nothing is sent that asks for one
        case kBinaryAck:
            // Nor for this; its attachments are taken, so that they are not taken for another's.
            if (attachments == 0) return;
            // A packet without a name, there only to collect the attachments.
            _assembling = EventPacket{};
            _missingAttachments = attachments;
            _attachedBytes = 0;
            return;
        case kEvent:
        case kBinaryEvent: {
            if (_state != State::Connected) return _drop("an event before the connection");
            // `At(0)` needs a non-empty array, so the order of these checks matters.
            if (!payload.Is(Value::Kind::Array) || payload.Size() == 0 || !payload.At(0).Is(Value::Kind::Text)) {
                return _drop("an event without a name");
            }
            EventPacket packet;
            Value::Array items = payload.AsArray();
            packet.name = items[0].AsText();
            // The name at index 0 is left out, so the arguments begin with the first real one.
            packet.arguments.assign(std::make_move_iterator(items.begin() + 1), std::make_move_iterator(items.end()));
            // A binary event may announce 0 attachments; it must go out now, as the countdown runs
            // only when an attachment arrives.
            if (attachments == 0) return _dispatch(std::move(packet));
            _assembling = std::move(packet);
            _missingAttachments = attachments;
            _attachedBytes = 0;
            return;
        }
        default: return _drop("an unknown message type");
    }
}

void EventSocket::_dispatch(EventPacket packet) {
    // Uses `find` rather than `[]`, so names the server makes up do not add entries to the map.
    auto found = _handlers.find(packet.name);
    if (found != _handlers.end()) found->second(packet);
}

void EventSocket::_onClosed(const std::string& error) {
    if (_state == State::Closed) return;
    if (_state == State::Opening || _state == State::Handshaking) {
        // `_lose` raises `OnDisconnected` only for a connection that stood, so a failed attempt is
        // reported here.
        OnError(error.empty() ? "The server closed the connection before it stood" : error);
    }
    _lose("transport close");
}

void EventSocket::_lose(const std::string& reason) {
    const bool wasConnected = _state == State::Connected;
    _release();
    _assembling.reset();
    _state = _options.reconnection ? State::Waiting : State::Closed;
    if (wasConnected) OnDisconnected(reason);
    // The handler above may have called `Close`, or `Open` when reconnection is off; then no wait
    // is to be set up.
    if (_state != State::Waiting) return;
    // With the default options the waits are 1, 2, 4 and then 5 s, until a connect succeeds.
    const double delay = DoublingDelay(_options.reconnectionDelay, _attempts++, _options.reconnectionDelayMax);
    _reconnectAt = Time::Real() + delay;
    if (_logs(LogLevel::Info)) Log::Info("Connecting to {} again in {:.1f} s", _url, delay);
}

// Either starts the reconnection that is due or gives up a silent connection. With the default
// intervals that takes more than 45 s without a frame. Until the open packet arrives, the
// intervals of the connection before still hold.
void EventSocket::_tick() {
    const double now = Time::Real();
    if (_state == State::Waiting && now >= _reconnectAt) {
        _openTransport();
    } else if ((_state == State::Handshaking || _state == State::Connected) &&
               now - _lastHeard > _pingInterval + _pingTimeout) {
        if (_logs(LogLevel::Warning)) Log::Warning("No heartbeat from {}", _url);
        _lose("ping timeout");
    }
}

void EventSocket::_send(std::string text) {
    // Without a socket the text is discarded; what must wait for a connection is queued by `Emit`.
    if (_socket) _socket->Send({std::move(text), false});
}

// Only writes the line: the state and the connection stay as they are, and callers clear
// `_assembling` themselves where needed.
void EventSocket::_drop(std::string_view reason) {
    if (!_logs(LogLevel::Error)) return;
    // Only the start of the frame, with what is not printable shown as dots.
    std::string start(_frame.substr(0, 60));
    // Keeps line breaks and control characters out of the log. Bytes above 127 become dots too,
    // whether char is signed or not.
    std::ranges::replace_if(start, [](char c) { return c < ' ' || c > '~'; }, '.');
    Log::Error("Dropped a frame from {}: {}{}{}", _address, reason, start.empty() ? "" : ": ", start);
}

}  // namespace atrium::net
