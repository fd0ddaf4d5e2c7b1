#pragma once

#include "platform/physics/Listeners.h"

namespace atrium::core {

/// Raises events when a collider enters or leaves its trigger, or else as soon as it is enabled.
class TriggerEvent : public scene::Component, public physics::ITriggerListener {
public:
    /// Once something has left, nothing fires it again.
    bool triggerOnce = true;
    /// Fires when enabled, and not on contact.
    bool triggerImmediate = false;
    bool wasTriggered = false;
    float delay = 0;
    /// When set, only a node of this name counts, and none that has this tag enters.
    std::string triggerName = "Head", triggerTagName;
    /// When both are set, entries count only while the first is enabled, and exits while the second is.
    Ref<physics::Collider> enterTrigger, exitTrigger;

    /// After the delay. The first is only for contacts.
    Event<> jobListStart, jobList;
    Event<> jobListExit;

    void DoTrigger() { Run(_fire()); }

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;

    bool _isSpent() const { return triggerOnce && wasTriggered; }
    bool _counts(const physics::Collider& other, const Ref<physics::Collider>& gate) const;
    Task<> _fire();
    Task<> _exit();
};

}  // namespace atrium::core
