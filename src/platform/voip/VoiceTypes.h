#pragma once

#include <string>

#include "platform/base/Math.h"

namespace atrium::voip {

/// Voice travels as mono at this rate.
inline constexpr int kVoiceRate = 48000;

/// Low uses long frames; the others 20 ms ones.
enum class VoiceQuality { Low, Medium, High };
enum class FrameSize { Small, Medium, Large };
/// How readily a sound counts as speech: high catches whispers, low needs a clear voice.
enum class VadSensitivity { Low, Medium, High };

enum class PlayerType { Local = 1, Remote = 2 };

/// A person whose voice the session places in the room: the local user, or one whose voice arrives.
class IVoicePlayer {
public:
    virtual ~IVoicePlayer() = default;
    /// The name under which the player speaks; empty until known.
    virtual std::string PlayerId() const = 0;
    virtual Vec3 Position() const = 0;
    virtual Quat Rotation() const = 0;
    virtual PlayerType Type() const = 0;
    virtual bool IsTracking() const = 0;
};

inline int FrameSamples(FrameSize size) {
    switch (size) {
        case FrameSize::Small: return kVoiceRate / 100;
        case FrameSize::Medium: return kVoiceRate / 50;
        case FrameSize::Large: return kVoiceRate / 25;
    }
    return kVoiceRate / 50;
}

}  // namespace atrium::voip
