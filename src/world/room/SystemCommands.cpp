/*
 * Sends app-wide commands as one kind of room event and hands incoming ones to the handler
 * registered for the command. The handlers sit in a map shared through a slot.
 */
#include "world/room/SystemCommands.h"

#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/relay/WireValue.h"

namespace atrium::room {

void SystemCommands::Handle(model::SystemCommandEnum command, Handler handler) {
    Slot<SystemCommands>()._handlers[command] = std::move(handler);
}

void SystemCommands::Send(model::SystemCommandEnum command, Value::Array arguments, relay::EventOptions options) {
    // The command goes in front, so a handler finds the first argument at index 1, not 0.
    arguments.insert(arguments.begin(), relay::ToWire(command));
    relay::Client::Current().Raise(model::PhotonEvents::AppSystemCommands, std::move(arguments), std::move(options));
}

void SystemCommands::Dispatch(const relay::RoomEvent& event) {
    if (event.code != model::PhotonEvents::AppSystemCommands) return;
    // The handler runs inside the `try` as well, so arguments that it cannot read drop the command
    // too.
    try {
        const auto& handlers = Slot<SystemCommands>()._handlers;
        const auto found = handlers.find(relay::FromWire<model::SystemCommandEnum>(event.data.At(0)));
        if (found != handlers.end()) found->second(event.data, event.info);
    } catch (const ValueError& error) {
        Log::Warning("Dropped a system command from actor {}: {}", event.info.senderActor, error.what());
    }
}

}  // namespace atrium::room
