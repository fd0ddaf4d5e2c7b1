#pragma once

#include "tools/content/triggers/Commands.h"

namespace atrium::display {
class DisplayFacade;
enum class DisplayState : int32_t;
}  // namespace atrium::display

namespace atrium::tooling {
class ToolSelector;
}

namespace atrium::content {

/// Lets a trigger drive a screen: it brings the display tool into a slot of the room, shows media on it inside a
/// trigger context, plays, pauses and sets the volume, and lets the screen return to what it showed.
class DisplayActuator final : public Actuator {
public:
    static constexpr int MaxToolSpawnerTries = 500;
    static constexpr float ToolSpawnerRetryDelay = 0.25f;
    static constexpr float InitDelay = 5.0f;
    /// The display tool's number in a slot.
    static constexpr int DisplayToolIndex = 4;

    /// Applied by the master after connecting; empty for none.
    std::string displayConfigPreset = "S";
    /// A screen that stands in the room for good: `Enable` connects to it at once, with no slot to fill and no tool
    /// to wait for.
    Ref<display::DisplayFacade> screen;
    /// The screen's trigger id, the same on every client; the tool instance's id when empty. Zones that share a
    /// screen each need their own, so that one leaving never ends another's hold on it.
    std::string triggerId;

    void ExecuteCommand(const StateCommand& stateCommand) override;
    /// The connected screen; empty until `Enable` has succeeded.
    Ref<display::DisplayFacade> Display() const { return _displayFacade; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(displayConfigPreset, triggerId); }

private:
    void OnDestroy() override;

    Task<> _enable(std::string selectorId);
    void _connect(Ref<display::DisplayFacade> facade);
    std::string _triggerId() const;
    bool _holdsScreen() const;
    Task<> _load(StateCommand entry);
    void _action(const CommandPayload& payload);
    void _end();
    void _unsubscribe();
    void _finish(ActuatorCommand command) { OnCommandFinished(int(command)); }

    void _onStateChanged(display::DisplayState previous, display::DisplayState current);
    void _onMediaReady(const std::shared_ptr<model::MediaNode>& media);
    void _onPlaybackStarted();
    void _onPlaybackFinished();

    Ref<display::DisplayFacade> _displayFacade;
    bool _isEndPending = false, _isRemoteEndPending = false;
    ActuatorCommand _pendingCommand{};
    int _toolInstanceID = 0;
    Ref<tooling::ToolSelector> _toolSpawner;
};

}  // namespace atrium::content
