#include "platform/voip/VoiceTriggers.h"

#include "platform/scene/ComponentChanges.h"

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
    own->LocalVoiceNodes(_localVoices);
    if (_localVoices.empty()) return false;
    // A zone holds all that stands in it, and the local voice is one of few nodes. Which of those inside belong to
    // it changes only when one enters or leaves, a component comes or goes, a node moves to another parent, or the
    // local voices change: until then only whether those few are on is read again.
    if (std::exchange(_insideIsNew, false) || _voicesInsideAt != scene::ComponentChanges() ||
        _voicesInsideOf != _localVoices) {
        _voicesInside.clear();
        for (const Ref<physics::Collider>& collider : _inside) {
            if (!collider) continue;
            const scene::Node& node = collider->GetNode();
            if (std::ranges::any_of(_localVoices, [&](const scene::Node* voice) { return node.IsWithin(*voice); }))
                _voicesInside.push_back(collider);
        }
        _voicesInsideOf = _localVoices;
        _voicesInsideAt = scene::ComponentChanges();
    }
    return std::ranges::any_of(_voicesInside, [](const Ref<physics::Collider>& collider) {
        return collider && collider->IsActiveAndEnabled();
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
    _insideIsNew = true;
}

void VoiceTrigger::OnTriggerExit(physics::Collider& other) {
    std::erase_if(_inside,
                  [&](const Ref<physics::Collider>& collider) { return !collider || collider.Get() == &other; });
    _insideIsNew = true;
}

}  // namespace atrium::voip
