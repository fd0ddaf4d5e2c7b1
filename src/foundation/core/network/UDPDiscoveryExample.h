#pragma once

#include "foundation/core/network/UDPDiscovery.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::core {

/// A panel that starts and stops a discovery client or server, and shows what that has to say.
class UDPDiscoveryExample : public scene::Component {
public:
    Ref<UDPDiscovery> discovery;
    Ref<graphics::TextRenderer> debugField;
    /// Any kind of button, bound to `Start` and `Stop`. Only the one that makes sense is enabled.
    Ref<scene::Component> startButton, stopButton;
    /// Older entries scroll away.
    int maxEntries = 100;

    void Start() { discovery->Run(); }
    void Stop() { discovery->Close(); }

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(discovery, debugField, startButton, stopButton, maxEntries);
    }

private:
    void OnStart() override;
    void _updateButtons();
    void _log(const std::string& text, bool isError = false);

    std::vector<std::string> _entries;
};

}  // namespace atrium::core
