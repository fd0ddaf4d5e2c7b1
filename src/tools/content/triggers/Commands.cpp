/*
 * Runs one actuator command at a time for the states that a trigger raises. The front of
 * _pendingStateChanges is the state whose command is running, and the rest wait. A state passes
 * from _onState to _start and on to the actuator; the finish report, or else the release timer,
 * leads to _dequeue, which starts the next mapped state.
 */
#include "tools/content/triggers/Commands.h"

#include <algorithm>
#include <stdexcept>

namespace atrium::content {

void GenericActuator::ExecuteCommand(const StateCommand& stateCommand) {
    // Copied, because the timed call below outlives the caller's StateCommand.
    const ActuatorCommand command = stateCommand.command;
    std::pair<Event<>*, float> step;
    switch (command) {
        case ActuatorCommand::Enable: step = {&onEnable, enableDelay}; break;
        case ActuatorCommand::Load: step = {&onLoad, loadDelay}; break;
        case ActuatorCommand::Action: step = {&onAction, actionDelay}; break;
        case ActuatorCommand::End: step = {&onEnd, endDelay}; break;
        case ActuatorCommand::Disable: step = {&onDisable, disableDelay}; break;
        default: throw std::out_of_range(fmt::format("command: {} is not one to run", int(command)));
    }
    (*step.first)();
    // Timed calls never run in the frame that made them: even a delay of 0 reports later.
    CallAfter("Finish", step.second, {this, [this, command] { OnCommandFinished(int(command)); }});
}

void CommandControlNode::OnEnable() {
    // OnDisable stops the timer but keeps the queue; a leftover front would block every later
    // state.
    _pendingStateChanges.clear();
    if (!linkedTrigger || !linkedActuator) return;
    linkedTrigger->OnStateTriggered.Add(this, &CommandControlNode::_onState);
    linkedActuator->OnCommandFinished.Add(this, &CommandControlNode::_onFinished);
}

void CommandControlNode::OnDisable() {
    if (linkedTrigger) linkedTrigger->OnStateTriggered.Remove(this, &CommandControlNode::_onState);
    if (linkedActuator) linkedActuator->OnCommandFinished.Remove(this, &CommandControlNode::_onFinished);
    CancelCalls("Release");
}

void CommandControlNode::OnStart() {
    if (!useDefaultMapping || !linkedTrigger || !linkedActuator || !stateCommandMapping.empty()) return;
    // Pairs states and commands by number: with four commands, state 2 gets Load (2).
    const int count = int(linkedActuator->GetDefaultCommands().size());
    for (int i = 1; i <= count; ++i)
        if (linkedTrigger->GetDefaultStates().contains(TriggerState(i)))
            stateCommandMapping.push_back({.state = TriggerState(i), .command = ActuatorCommand(i)});
}

const StateCommand* CommandControlNode::_entryOf(int state) const {
    auto found =
        std::ranges::find_if(stateCommandMapping, [&](const StateCommand& entry) { return int(entry.state) == state; });
    return found == stateCommandMapping.end() || found->IsEmpty() ? nullptr : &*found;
}

void CommandControlNode::_onState(int state) {
    // While busy, states are queued unchecked; _dequeue skips the unmapped ones.
    if (!_pendingStateChanges.empty()) {
        _pendingStateChanges.push_back(state);
        return;
    }
    if (!_entryOf(state)) return;
    _pendingStateChanges.push_back(state);
    _start();
}

void CommandControlNode::_start() {
    const int head = _pendingStateChanges.front();
    CancelCalls("Release");
    // Set before the command runs: if the actuator finishes at once, the next _start sets its own
    // timer, which must not be replaced by this one.
    CallAfter("Release", std::min(queueMaxWaitTime, MaxReleaseSeconds),
              {this, [this, head] {
                   if (!_pendingStateChanges.empty() && _pendingStateChanges.front() == head) _dequeue();
               }});
    // A copy: an actuator that finishes at once moves the queue on inside this call.
    const StateCommand entry = *_entryOf(head);
    try {
        linkedActuator->ExecuteCommand(entry);
    } catch (const std::exception& error) {
        // The release timer moves the queue on.
        Log::Error("An actuator on {} refused a command: {}", linkedActuator->GetNode().name, error.what());
    }
}

void CommandControlNode::_onFinished(int command) {
    if (_pendingStateChanges.empty()) return;
    auto found = std::ranges::find_if(stateCommandMapping,
                                      [&](const StateCommand& entry) { return int(entry.command) == command; });
    const int state = found == stateCommandMapping.end() ? 0 : int(found->state);
    // A late report, for a state already released, does not match the front and is ignored.
    if (state == _pendingStateChanges.front()) _dequeue();
}

void CommandControlNode::_dequeue() {
    CancelCalls("Release");
    while (!_pendingStateChanges.empty()) {
        _pendingStateChanges.pop_front();
        if (_pendingStateChanges.empty()) return;
        if (_entryOf(_pendingStateChanges.front())) return _start();
    }
}

}  // namespace atrium::content
