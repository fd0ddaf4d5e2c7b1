#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/model/media/MediaEnums.h"
#include "tools/content/triggers/Trigger.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::content {

enum class ActuatorCommand { Enable = 1, Load = 2, Action = 3, End = 4, Disable = 5, ActionFinished = 10 };
enum class PlaybackControl {
    None = 0,
    PlayOnce = 1,
    PlayLoop = 2,
    PlayPingPong = 3,
    PlayTimestamp = 4,
    PlayFrame = 5,
    Pause = 6,
    Stop = 7,
    Previous = 8,
    Next = 9,
    SeekSeconds = 10,
    SeekFrame = 11,
    Speed = 12,
    Volume = 13,
};

/// What a command carries to its actuator.
struct CommandPayload {
    std::string mediaNodeId;
    /// The display actuator reads a tool slot's id for `Enable`, and the media's address for `Load`.
    std::string source;
    float playbackFloatValue = 0;
    int playbackIntValue = 0;
    PlaybackControl playbackControl = PlaybackControl::None;
    model::MediaType mediaType{};
};

struct WalletPayload {};

/// Media that a command may offer; nothing fills it yet.
class CommandObject {
public:
    const std::vector<std::shared_ptr<model::MediaNode>>& GetAvailableContent() const { return _availableContent; }

private:
    std::vector<std::shared_ptr<model::MediaNode>> _availableContent;
};

/// One entry of a node's mapping: the command that a state starts.
struct StateCommand {
    TriggerState state{};
    ActuatorCommand command{};
    std::shared_ptr<CommandObject> commandObject;
    CommandPayload payload;
    WalletPayload walletPayload;
    SyncOption syncOption = SyncOption::SyncAll;

    bool IsEmpty() const { return int(state) == 0 || int(command) == 0; }
};

/// Carries out commands, and says when each is finished.
class Actuator : public scene::Component {
public:
    static constexpr int DefaultCommandsCount = 4;

    ActuatorCommand CurrentCommand{};
    /// The code of the command that finished.
    Event<int> OnCommandFinished;
    std::set<ActuatorCommand> Commands{ActuatorCommand::Enable, ActuatorCommand::Load, ActuatorCommand::Action,
                                       ActuatorCommand::End};

    virtual void ExecuteCommand(const StateCommand& stateCommand) = 0;
    const std::set<ActuatorCommand>& GetDefaultCommands() const { return Commands; }
};

/// Raises the location's own events, each command's finish following after its delay.
class GenericActuator final : public Actuator {
public:
    float enableDelay = 0, loadDelay = 0, actionDelay = 0, endDelay = 0, disableDelay = 0;
    Event<> onEnable, onLoad, onAction, onEnd, onDisable;

    /// Throws `std::out_of_range` for a command it does not know.
    void ExecuteCommand(const StateCommand& stateCommand) override;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(enableDelay, loadDelay, actionDelay, endDelay, disableDelay);
    }
};

/// Turns one trigger's states into one actuator's commands, run one after another: each until the actuator reports
/// it finished, or its release timer gives it up.
class CommandControlNode final : public scene::Component {
public:
    static constexpr float MaxReleaseSeconds = 20;

    Ref<Trigger> linkedTrigger;
    Ref<Actuator> linkedActuator;
    float queueMaxWaitTime = 5.0f;
    std::vector<StateCommand> stateCommandMapping;
    bool useDefaultMapping = true;

    /// The state whose command runs, then those that wait.
    const std::deque<int>& PendingStateChanges() const { return _pendingStateChanges; }

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(linkedTrigger, linkedActuator, queueMaxWaitTime, useDefaultMapping);
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void _onState(int state);
    void _onFinished(int command);
    void _start();
    void _dequeue();
    const StateCommand* _entryOf(int state) const;

    std::deque<int> _pendingStateChanges;
};

}  // namespace atrium::content
