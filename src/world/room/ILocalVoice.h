#pragma once

namespace atrium::room {

/// The port through which the user's own controls reach their microphone.
class ILocalVoice {
public:
    virtual ~ILocalVoice() = default;
    virtual bool IsMuted() const = 0;
    /// It may be refused.
    virtual void SetMute(bool muted) = 0;
    /// How long the user has spoken in this room.
    virtual double SpeakSeconds() const = 0;
};

}  // namespace atrium::room
