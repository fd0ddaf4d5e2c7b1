#pragma once

#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/voip/VoiceTypes.h"

namespace atrium::voip {

/// Cleans up the microphone's frames before they are sent: removes what the speakers put back into the microphone,
/// suppresses steady noise, and tells speech from the rest.
class VoiceProcessor {
public:
    explicit VoiceProcessor(int frameSamples);
    ~VoiceProcessor();

    int FrameSamples() const { return _frame; }
    void SetSensitivity(VadSensitivity sensitivity);
    /// What the speakers played, as interleaved stereo at `kVoiceRate`: the echo to take out.
    void AddPlayed(std::span<const float> stereo);
    /// Cleans one frame in place; true when it holds speech.
    bool Process(std::span<float> frame);

private:
    struct State;
    std::unique_ptr<State> _state;
    int _frame;
    std::deque<float> _played;
    std::vector<short> _in, _echo, _out;
    /// Probabilities, in percent, that a frame must pass to start speech, and to go on with it.
    int _start = 0, _goOn = 0;
    bool _wasSpeech = false;
};

}  // namespace atrium::voip
