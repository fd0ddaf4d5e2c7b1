/*
 * Turns a protocol's name into its `Protocol` value, with UDP as the answer for empty and unknown
 * names alike.
 */
#include "platform/relay/Vocabulary.h"

#include "platform/base/Text.h"

namespace atrium::relay {

Protocol ParseProtocol(std::string_view name) {
    if (EqualsIgnoringCase(name, "tcp")) return Protocol::Tcp;
    if (EqualsIgnoringCase(name, "ws")) return Protocol::WebSocket;
    return EqualsIgnoringCase(name, "wss") ? Protocol::SecureWebSocket : Protocol::Udp;
}

}  // namespace atrium::relay
