#pragma once

#include "platform/scene/Component.h"

namespace atrium::relay {

class Client;

/// Writes the news of a client to the log, one line each with where the client stands, so that a session can be
/// followed from its log. A client keeps one: binding another takes its place.
class SupportLogger : public scene::Component {
public:
    /// The logger that the current app's client keeps; empty when it keeps none.
    static Ref<SupportLogger> Kept();

    void Bind(Client& client);
    bool IsBound() const { return _client != nullptr; }

private:
    void OnDestroy() override;
    void _unbind();
    void _log(std::string_view news);

    Ref<Client> _client;
    double _boundAt = 0;
};

}  // namespace atrium::relay
