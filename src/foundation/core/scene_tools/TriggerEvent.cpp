/*
 * Filters contacts by name, tag and gate collider, then raises the events from coroutines, so that
 * the delay does not block the caller. Only an exit marks the trigger as used, so entries before
 * the first exit can each fire.
 */
#include "foundation/core/scene_tools/TriggerEvent.h"

namespace atrium::core {

void TriggerEvent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(triggerOnce, triggerImmediate, wasTriggered, delay, triggerName, triggerTagName, enterTrigger,
                  exitTrigger);
}

void TriggerEvent::OnEnable() {
    if (triggerImmediate && !_isSpent()) DoTrigger();
}

void TriggerEvent::OnTriggerEnter(physics::Collider& other) {
    bool isBarred = !triggerTagName.empty() && other.GetNode().tag == triggerTagName;
    if (!triggerImmediate && !_isSpent() && !isBarred && _counts(other, enterTrigger)) DoTrigger();
}

void TriggerEvent::OnTriggerExit(physics::Collider& other) {
    // An exit is tested neither for the tag nor for being spent.
    if (_counts(other, exitTrigger)) Run(_exit());
}

bool TriggerEvent::_counts(const physics::Collider& other, const Ref<physics::Collider>& gate) const {
    if (!triggerName.empty() && other.GetNode().name != triggerName) return false;
    // Unless both colliders are set the gate is not read, so a null one is never dereferenced.
    return !enterTrigger || !exitTrigger || gate->IsEnabled();
}

Task<> TriggerEvent::_fire() {
    co_await Seconds(delay);
    if (!triggerImmediate) jobListStart();
    jobList();
}

Task<> TriggerEvent::_exit() {
    co_await NextFrame();
    wasTriggered = true;
    jobListExit();
}

}  // namespace atrium::core
