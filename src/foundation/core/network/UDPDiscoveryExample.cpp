/*
 * Ties a discovery's events to a text panel and two buttons. `OnStart` adds the shared handlers,
 * then lets `_subscribe` add those of the concrete class; from there on the events drive `_log`
 * and `_updateButtons`. The button state is read from `Running()` each time rather than stored.
 */
#include "foundation/core/network/UDPDiscoveryExample.h"

#include "platform/base/Text.h"

namespace atrium::core {

void UDPDiscoveryExample::OnStart() {
    Ref<UDPDiscovery> discovery = _discovery();
    discovery->OnStarted.Add(this, [this] {
        _log(_role() + " started on ip " + _discovery()->LocalIpAddress());
        _updateButtons();
    });
    discovery->OnClose.Add(this, [this] {
        _log(_role() + " close");
        _updateButtons();
    });
    discovery->OnMessage.Add(this, [this](const std::string& message) { _log(message); });
    discovery->OnError.Add(this, [this](const std::string& message) { _log(message, true); });
    _subscribe();
    // No event has come through these handlers yet, so the first button state is set here.
    _updateButtons();
}

void UDPDiscoveryClientExample::_subscribe() {
    client->OnSuccess.Add(this, [this](const UDPDiscoveryServerObject& server) {
        _log("UDPClient success. Server IP is: " + server.IpAddress);
    });
}

void UDPDiscoveryExample::_updateButtons() {
    startButton->SetEnabled(!_discovery()->Running());
    stopButton->SetEnabled(_discovery()->Running());
}

void UDPDiscoveryExample::_log(const std::string& text, bool isError) {
    std::string entry = fmt::format("[{}] {}", Time::LocalNow().Format("hh:mm:ss"), text);
    if (isError) {
        Log::Error("{}", text);
        entry = "<color=#ff0000>" + entry + "</color>";
    } else {
        Log::Info("{}", text);
    }
    _entries.push_back(std::move(entry));
    // With `maxEntries` 100, the 101st entry pushes out the first.
    if (int(_entries.size()) > maxEntries) _entries.erase(_entries.begin());
    debugField->text = Join(_entries, "\n");
}

}  // namespace atrium::core
