#pragma once

#include "platform/base/Log.h"
#include "platform/relay/Client.h"
#include "platform/relay/wire/Messages.h"

// For the client's own source files.
namespace atrium::relay {

template <class Message>
bool Client::_send(const Message& message, Delivery delivery, bool sealed) {
    try {
        return _queue(wire::Encode(message), delivery, sealed);
    } catch (const ValueError& error) {
        Log::Error("A message to the room was not sent: {}", error.what());
        return false;
    }
}

}  // namespace atrium::relay
