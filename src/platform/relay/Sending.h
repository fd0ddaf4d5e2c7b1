#pragma once

#include "platform/base/Log.h"
#include "platform/relay/Client.h"
#include "platform/relay/wire/Messages.h"

// For the client's own source files.
namespace atrium::relay {

// One buffer serves every message, as `wire::Encode` would write it, so that a message costs no allocation of its own.
template <class Message>
bool Client::_send(const Message& message, Delivery delivery, bool sealed) {
    wire::Writer writer;
    std::swap(writer.bytes, _encoded);
    writer.bytes.clear();
    bool queued = false;
    try {
        writer.Write(Message::kOp);
        writer.Write(message);
        queued = _queue(writer.bytes, delivery, sealed);
    } catch (const ValueError& error) {
        Log::Error("A message to the room was not sent: {}", error.what());
    }
    std::swap(writer.bytes, _encoded);
    return queued;
}

}  // namespace atrium::relay
