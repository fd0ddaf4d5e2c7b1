#pragma once

namespace atrium::room {

/// The port through which the user's own controls reach their microphone.
class ILocalVoice {
public:
    virtual ~ILocalVoice() = default;
    virtual bool IsMuted() const = 0;
    /// It may be refused.
    virtual void SetMute(bool muted) = 0;
    /// How long the user has spoken in this room, as the room was last told: in whole seconds, every 2.5 s.
    virtual double SpeakSeconds() const = 0;
};

}  // namespace atrium::room
