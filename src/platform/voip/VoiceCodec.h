#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/voip/VoiceTypes.h"

namespace atrium::voip {

/// Compresses mono frames of `kVoiceRate`. A frame is 10, 20 or 40 ms.
class VoiceEncoder {
public:
    explicit VoiceEncoder(VoiceQuality quality);
    ~VoiceEncoder();
    VoiceQuality Quality() const { return _quality; }
    int Bitrate() const;
    /// Empty when the frame has a length that the codec does not take.
    Bytes Encode(std::span<const float> frame);

private:
    struct State;
    std::unique_ptr<State> _state;
    VoiceQuality _quality;
};

class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    /// Appends the frame; false, with nothing appended, for a packet that cannot be read.
    bool Decode(ByteView packet, std::vector<float>& out);
    /// Appends a guess of a lost frame of that many samples: from the next packet's redundancy when it is given.
    void Conceal(int samples, std::vector<float>& out, ByteView next = {});
    /// The samples that a packet holds, or 0 when it cannot be read.
    static int SamplesIn(ByteView packet);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace atrium::voip
