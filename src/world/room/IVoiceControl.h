#pragma once

#include "platform/base/Task.h"

namespace atrium::room {

/// The port through which entering and leaving a room steer the voice chat. Without it, the room is silent.
class IVoiceControl {
public:
    virtual ~IVoiceControl() = default;

    /// Whether the microphone is ready; the room is joined only then.
    virtual Task<bool> CheckMic() = 0;
    virtual void StartDissonance() = 0;
    virtual void StopDissonance() = 0;
    /// Its start-up has finished, in this room or an earlier one.
    virtual bool IsRunning() const = 0;
    /// There is a microphone capture, and it is not recording.
    virtual bool IsCaptureStalled() const = 0;
    virtual void Reset(float delay) = 0;
};

}  // namespace atrium::room
