#include "platform/voip/VoiceProcessor.h"

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>

namespace atrium::voip {

namespace {
/// The echo of a room lasts about this long.
constexpr int kEchoTailSamples = kVoiceRate / 5;
/// Played sound that the microphone has not caught up with yet is kept no longer than this.
constexpr size_t kMostPlayed = kVoiceRate / 2;

short ToShort(float sample) {
    return short(std::lround(std::clamp(sample, -1.f, 1.f) * 32767.f));
}
}  // namespace

struct VoiceProcessor::State {
    SpeexEchoState* echo = nullptr;
    SpeexPreprocessState* preprocess = nullptr;
    ~State() {
        speex_preprocess_state_destroy(preprocess);
        speex_echo_state_destroy(echo);
    }
};

VoiceProcessor::VoiceProcessor(int frameSamples) : _state(std::make_unique<State>()), _frame(frameSamples) {
    _state->echo = speex_echo_state_init(frameSamples, kEchoTailSamples);
    int rate = kVoiceRate;
    speex_echo_ctl(_state->echo, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
    _state->preprocess = speex_preprocess_state_init(frameSamples, kVoiceRate);
    int on = 1;
    int suppress = -30;
    speex_preprocess_ctl(_state->preprocess, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(_state->preprocess, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
    // The preprocessor's own speech switch warns on every use; its speech probability is the same measure, and the
    // decision is taken from it here.
    speex_preprocess_ctl(_state->preprocess, SPEEX_PREPROCESS_SET_ECHO_STATE, _state->echo);
    SetSensitivity(VadSensitivity::Low);
    _in.resize(size_t(frameSamples));
    _echo.resize(size_t(frameSamples));
    _out.resize(size_t(frameSamples));
}

VoiceProcessor::~VoiceProcessor() = default;

void VoiceProcessor::SetSensitivity(VadSensitivity sensitivity) {
    _start = 85, _goOn = 65;
    if (sensitivity == VadSensitivity::Medium) _start = 70, _goOn = 50;
    if (sensitivity == VadSensitivity::High) _start = 50, _goOn = 35;
}

void VoiceProcessor::AddPlayed(std::span<const float> stereo) {
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) _played.push_back((stereo[i] + stereo[i + 1]) / 2);
    while (_played.size() > kMostPlayed) _played.pop_front();
}

bool VoiceProcessor::Process(std::span<float> frame) {
    if (std::ssize(frame) != _frame) return false;
    // Digital silence, as a muted or silent microphone gives, has no echo to take out and no speech: it stays as it is,
    // and spares the filters, which cost more than anything else in a quiet room.
    if (std::ranges::all_of(frame, [](float sample) { return sample == 0; })) {
        if (std::ssize(_played) >= _frame) _played.erase(_played.begin(), _played.begin() + _frame);
        _wasSpeech = false;
        return false;
    }
    std::ranges::transform(frame, _in.begin(), ToShort);
    if (std::ssize(_played) >= _frame) {
        for (int i = 0; i < _frame; ++i) _echo[size_t(i)] = ToShort(_played[size_t(i)]);
        _played.erase(_played.begin(), _played.begin() + _frame);
        speex_echo_cancellation(_state->echo, _in.data(), _echo.data(), _out.data());
    } else {
        // Nothing was played: there is no echo to take out.
        std::ranges::copy(_in, _out.begin());
    }
    speex_preprocess_run(_state->preprocess, _out.data());
    int probability = 0;
    speex_preprocess_ctl(_state->preprocess, SPEEX_PREPROCESS_GET_PROB, &probability);
    const bool speech = probability > _start || (_wasSpeech && probability > _goOn);
    _wasSpeech = speech;
    for (int i = 0; i < _frame; ++i) frame[size_t(i)] = float(_out[size_t(i)]) / 32767.f;
    return speech;
}

}  // namespace atrium::voip
