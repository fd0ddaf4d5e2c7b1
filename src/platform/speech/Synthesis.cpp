#include "platform/speech/Synthesis.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>

namespace atrium::speech {

namespace {

constexpr int kWordsPerMinute = 155;

int Collect(short* samples, int count, espeak_EVENT* events) {
    auto& collected = static_cast<Utterance*>(events->user_data)->samples;
    for (int i = 0; samples && i < count; ++i) collected.push_back(float(samples[i]) / 32768);
    return 0;
}

/// The sample rate, or 0.
int OpenSynthesizer() {
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0 || espeak_SetVoiceByName("en-us+f3") != EE_OK) return 0;
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    espeak_SetSynthCallback(Collect);
    return rate;
}

}  // namespace

Utterance Synthesize(const std::string& text) {
    // The library has one synthesiser for the whole process.
    static std::mutex turn;
    std::lock_guard lock(turn);
    static const int kRate = OpenSynthesizer();
    Utterance utterance;
    if (kRate == 0) return utterance;
    utterance.rate = kRate;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &utterance);
    return utterance;
}

}  // namespace atrium::speech
