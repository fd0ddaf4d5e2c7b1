/*
 * Broadcasts a request and repeats it on a timer until the retries run out or the client closes.
 * `_begin` arms the timer and sends, `_onTimeout` closes or calls `_begin` again, and `_receive`
 * collects replies in between. `_end` resets the state, so a later run starts afresh.
 */
#include "foundation/core/network/UDPDiscoveryClient.h"

#include "platform/base/Text.h"

namespace atrium::core {

void UDPDiscoveryClient::_begin() {
    CallAfter("timeout", configSo.timeOut, {this, &UDPDiscoveryClient::_onTimeout});
    _say(fmt::format("Broadcasting on {}:{}.", BroadcastAddress(), configSo.outPort));
    std::string request = _appId() + ":" + LocalIpAddress();
    if (_send({BroadcastAddress(), configSo.outPort}, request)) {
        _say(fmt::format("Request '{}' sent. Awaiting response from server on port {} ...", request, configSo.inPort));
    }
}

void UDPDiscoveryClient::_onTimeout() {
    // With `numRetries` 2, the first two timeouts broadcast again and the third closes: three
    // requests in all.
    if (++_retries > configSo.numRetries) {
        _say(fmt::format("Ended requests after {} retries. Num servers found: {}", configSo.numRetries,
                         _replies.size()));
        return Close();
    }
    _say(fmt::format("Request timeout. Try again... Retry {} of {}", _retries, configSo.numRetries));
    if (Running()) _begin();
}

void UDPDiscoveryClient::_receive(const std::string& text, const std::vector<std::string>& fields,
                                  const net::Endpoint& sender) {
    if (fields.size() < 4) return;
    // Retries can bring the same reply again, so its whole text is the key and an unchanged one is
    // announced once.
    if (_replies.insert(text).second && fields[0] == _appId()) {
        UDPDiscoveryServerObject server{text, fields[0], fields[1], fields[2], ParseInt(fields[3]).value_or(0)};
        _servers.push_back(server);
        _say("Received response from server: " + text);
        OnSuccess(server);
    }
    if (configSo.closeAfterServerResponse) Close();
}

void UDPDiscoveryClient::_end() {
    Log::Info("REQUEST CANCELED");
    CancelCalls("timeout");
    _replies.clear();
    _servers.clear();
    _retries = 0;
}

}  // namespace atrium::core
