#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/base/Bytes.h"

namespace atrium::voice {

/// Sound on its way to the recogniser: 16 kHz, 16-bit signed little-endian, mono. Any thread may write.
class PushStream {
public:
    /// A trailing odd byte waits for its partner.
    void Write(ByteView bytes);
    /// What was written since the last call, as samples.
    std::vector<int16_t> Take();
    void Close();
    bool IsClosed() const;

private:
    mutable std::mutex _mutex;
    std::vector<int16_t> _samples;
    std::vector<uint8_t> _odd;
    bool _closed = false;
};

/// Each sample times 32767, rounded half to even, within the 16-bit range.
std::vector<int16_t> ToPcmSamples(std::span<const float> samples);
/// The same as two bytes each, little-endian.
Bytes ToPcmBytes(std::span<const float> samples);

/// A source of sound for the recogniser, other than the microphone that it reads itself.
class IVoiceInputStream {
public:
    virtual ~IVoiceInputStream() = default;
    virtual bool IsRecording() const = 0;
    /// Opens the stream.
    virtual std::shared_ptr<PushStream> AccessStream() = 0;
    virtual void CloseStream() = 0;
};

}  // namespace atrium::voice
