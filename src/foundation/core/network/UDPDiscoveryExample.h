#pragma once

#include "foundation/core/network/UDPDiscoveryClient.h"
#include "foundation/core/network/UDPDiscoveryServer.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::core {

/// A panel that starts and stops a discovery client or server, and shows what that has to say.
class UDPDiscoveryExample : public scene::Component {
public:
    Ref<graphics::TextRenderer> debugField;
    /// Any kind of button, bound to `Start` and `Stop`. Only the one that makes sense is enabled.
    Ref<scene::Component> startButton, stopButton;
    /// Older entries scroll away.
    int maxEntries = 100;

    void Start() { _discovery()->Run(); }
    void Stop() { _discovery()->Close(); }

protected:
    virtual Ref<UDPDiscovery> _discovery() const = 0;
    /// "Client" or "Server".
    virtual std::string _role() const = 0;
    virtual void _subscribe() {}
    void _log(const std::string& text, bool isError = false);

private:
    void OnStart() override;
    void _updateButtons();

    std::vector<std::string> _entries;
};

class UDPDiscoveryClientExample : public UDPDiscoveryExample {
public:
    Ref<UDPDiscoveryClient> client;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(client, debugField, startButton, stopButton, maxEntries); }

private:
    Ref<UDPDiscovery> _discovery() const override { return client; }
    std::string _role() const override { return "Client"; }
    void _subscribe() override;
};

class UDPDiscoveryServerExample : public UDPDiscoveryExample {
public:
    Ref<UDPDiscoveryServer> server;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(server, debugField, startButton, stopButton, maxEntries); }

private:
    Ref<UDPDiscovery> _discovery() const override { return server; }
    std::string _role() const override { return "Server"; }
};

}  // namespace atrium::core
