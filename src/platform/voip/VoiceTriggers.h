#pragma once

#include "platform/physics/Listeners.h"
#include "platform/voip/VoiceSession.h"

namespace atrium::voip {

/// What the two kinds of trigger share: a voice room, the tokens that unlock it, and, on a trigger collider, the
/// rule that it works only while the local voice is inside.
class VoiceTrigger : public scene::Component, public physics::ITriggerListener {
public:
    std::string roomName = "global";
    /// Any one of these must be held by the session; none means none is needed.
    std::vector<std::string> tokens;
    bool useColliderTrigger = false;
    /// The session that it serves; the current one when empty.
    Ref<VoiceSession> session;

    /// Whether it takes part now.
    bool IsActive() const;
    bool IsLocalVoiceInside() const;

    void ListFields(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

    std::vector<Ref<physics::Collider>> _inside;

private:
    /// What a look at `_inside` compares with, kept so that the look allocates nothing.
    mutable std::vector<const scene::Node*> _localVoices;
    /// Those inside that belong to a local voice, on or off, as found among these local voices at this count of the
    /// scene's changes, while nothing entered or left.
    mutable std::vector<Ref<physics::Collider>> _voicesInside;
    mutable std::vector<const scene::Node*> _voicesInsideOf;
    mutable uint64_t _voicesInsideAt = 0;
    mutable bool _insideIsNew = true;
};

/// Sends the local voice into its room.
class VoiceBroadcastTrigger : public VoiceTrigger {
public:
    bool isMuted = false;
    /// Carried with the voice; zones rank themselves by it.
    int priority = 0;

    void ListFields(Fields& fields) override;
};

/// Makes the session hear its room.
class VoiceReceiptTrigger : public VoiceTrigger {};

/// The triggers of the current app that are enabled.
std::vector<Ref<VoiceTrigger>>& EnabledVoiceTriggers();

}  // namespace atrium::voip
