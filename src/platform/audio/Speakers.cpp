/*
 * Plays the mix into memory by the clock: the time passed becomes a number of frames, with the
 * fraction carried over, and the mix fills that many at the end of `heard`.
 */
#include "platform/audio/Speakers.h"

#include "platform/audio/detail/Player.h"

namespace atrium::audio {

float LoopbackSpeakers::Level(int channel) const {
    double sum = 0;
    for (size_t i = channel; i < heard.size(); i += 2) sum += heard[i] * heard[i];
    // A channel has only half of the samples, hence the 2: left 1, 1 and right 0, 0 give a sum of
    // 2 and a level of sqrt(2 * 2 / 4) = 1.
    return heard.empty() ? 0 : float(std::sqrt(sum * 2 / double(heard.size())));
}

void LoopbackSpeakers::Advance(double seconds) {
    _owedFrames += seconds * kOutputRate;
    auto frames = size_t(_owedFrames);
    _owedFrames -= double(frames);
    heard.resize(heard.size() + 2 * frames);
    if (_mix && frames > 0) _mix(std::span(heard).last(2 * frames));
}

Output& Output::Current() {
    return detail::Player::Current().output;
}

}  // namespace atrium::audio
