#pragma once

#include <map>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"

namespace atrium::room {

/// Orders to the app as a whole, rather than to an object in the room. Each feature handles its own.
class SystemCommands {
public:
    /// Gets the whole payload, the command included. A `ValueError` drops the command with a warning.
    using Handler = Action<const Value&, const relay::MessageInfo&>;

    /// Replaces the command's earlier handler.
    static void Handle(model::SystemCommandEnum command, Handler handler);
    static void Send(model::SystemCommandEnum command, Value::Array arguments, relay::EventOptions options);
    /// Ignores other events, and commands without a handler.
    static void Dispatch(const relay::RoomEvent& event);

private:
    std::map<model::SystemCommandEnum, Handler> _handlers;
};

}  // namespace atrium::room
