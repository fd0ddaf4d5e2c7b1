#include "platform/voip/VoiceTriggers.h"

namespace atrium::voip {

std::vector<Ref<VoiceTrigger>>& EnabledVoiceTriggers() {
    return Slot<std::vector<Ref<VoiceTrigger>>>();
}

void VoiceTrigger::ListFields(Fields& fields) {
    ATRIUM_FIELDS(roomName, tokens, useColliderTrigger);
}

void VoiceBroadcastTrigger::ListFields(Fields& fields) {
    VoiceTrigger::ListFields(fields);
    ATRIUM_FIELDS(isMuted, priority);
}

void VoiceTrigger::OnEnable() {
    auto& triggers = EnabledVoiceTriggers();
    std::erase_if(triggers, [](const Ref<VoiceTrigger>& trigger) { return !trigger; });
    if (std::ranges::find(triggers, Ref<VoiceTrigger>(this)) == triggers.end()) triggers.emplace_back(this);
}

void VoiceTrigger::OnDisable() {
    std::erase_if(EnabledVoiceTriggers(),
                  [this](const Ref<VoiceTrigger>& trigger) { return !trigger || trigger.Get() == this; });
}

bool VoiceTrigger::IsLocalVoiceInside() const {
    auto own = session ? session : VoiceSession::Current();
    if (!own) return false;
    // A zone holds all that stands in it, and the local voice is one of few nodes: those are found once.
    own->LocalVoiceNodes(_localVoices);
    if (_localVoices.empty()) return false;
    return std::ranges::any_of(_inside, [&](const Ref<physics::Collider>& collider) {
        if (!collider || !collider->IsActiveAndEnabled()) return false;
        const scene::Node& node = collider->GetNode();
        return std::ranges::any_of(_localVoices, [&](const scene::Node* voice) { return node.IsWithin(*voice); });
    });
}

bool VoiceTrigger::IsActive() const {
    auto own = session ? session : VoiceSession::Current();
    if (!own || !IsActiveAndEnabled() || !own->ContainsAnyToken(tokens)) return false;
    return !useColliderTrigger || IsLocalVoiceInside();
}

void VoiceTrigger::OnTriggerEnter(physics::Collider& other) {
    std::erase_if(_inside, [](const Ref<physics::Collider>& collider) { return !collider; });
    _inside.emplace_back(&other);
}

void VoiceTrigger::OnTriggerExit(physics::Collider& other) {
    std::erase_if(_inside,
                  [&](const Ref<physics::Collider>& collider) { return !collider || collider.Get() == &other; });
}

}  // namespace atrium::voip
