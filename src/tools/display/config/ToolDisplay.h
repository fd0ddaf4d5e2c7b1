#pragma once

#include "platform/base/Task.h"
#include "platform/scene/Component.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::display {

class DisplayFacade;

/// The tool configuration of a screen that is a tool of the room: it hands what the screen was spawned with, and what
/// the room saves of it, to the screen's façade. The room's master parses a spawned screen's data once, after its
/// first frame.
class ToolDisplay : public scene::Component, public room::IToolConfig {
public:
    /// The screen's façade; found on the node when not set. Without one the data is only looked at.
    Ref<DisplayFacade> displayFacade;

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    /// The façade restores the screen from the room's save itself.
    void SetConfig(const Value::Array&) override {}
    Value GetConfig() const override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(displayFacade); }

private:
    void OnCreate() override;
    void OnStart() override;
    Task<> _parseSpawnData();
};

/// Marks a screen that was spawned into the room, rather than brought into a tool slot: the room saves it with what it
/// shows, where a slot's screen is saved with its slot.
class RoomDisplay : public scene::Component {};

}  // namespace atrium::display
