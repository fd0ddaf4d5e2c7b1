/*
 * Turns recorded speech into mouth shapes. Speech events switch the flow of audio blocks to the
 * vowel analyser on and off, and a block of zeros follows once the talk has paused. The analyser's
 * results come in through OnLipSyncUpdate, which smooths the volume and the vowel weights, scales
 * the weights to a common sum and then signals onUpdated. One output writes them into a span of
 * face weights when asked for a pose, the other into a mesh right after each result.
 */
#include "people/voice/lipsync/LipSync.h"

#include <array>
#include <cmath>

#include "people/avatar/pose/FaceSlots.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/scene/Scenes.h"

namespace atrium::voice {

namespace {
constexpr double kSilenceAfter = 0.1;
}  // namespace

std::span<const float> DissonanceMicrophone::SilenceBuffer() {
    static const std::array<float, 1920> silence{};
    return silence;
}

void DissonanceMicrophone::OnCreate() {
    _lipSync = Get<voip::VowelAnalyser>();
    _comms = DissonanceHandler::DissonanceComms();
    if (!_comms) _comms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
}

void DissonanceMicrophone::OnEnable() {
    if (!_comms) return;
    // Removing first keeps a second enable from subscribing twice. The frame event is left out
    // here, as OnSpeechStarted adds it when talk begins.
    _comms->OnSpeechStarted.RemoveAll(this);
    _comms->OnSpeechStopped.RemoveAll(this);
    _comms->OnSpeechStarted.Add(this, &DissonanceMicrophone::OnSpeechStarted);
    _comms->OnSpeechStopped.Add(this, &DissonanceMicrophone::OnSpeechStopped);
}

void DissonanceMicrophone::OnDisable() {
    if (!_comms) return;
    _comms->OnSpeechStarted.RemoveAll(this);
    _comms->OnSpeechStopped.RemoveAll(this);
    _comms->OnRecordedFrame.RemoveAll(this);
}

void DissonanceMicrophone::OnSpeechStarted() {
    isSpeaking = true;
    // Speech that resumes within the wait cancels the pending silence, so no block of zeros lands
    // in the middle of the talk.
    _doSendSilence = false;
    _silenceTimer.reset();
    if (_comms) {
        _comms->OnRecordedFrame.RemoveAll(this);
        _comms->OnRecordedFrame.Add(this, &DissonanceMicrophone::OnRecordedFrame);
    }
}

void DissonanceMicrophone::OnSpeechStopped() {
    isSpeaking = false;
    if (_comms) _comms->OnRecordedFrame.RemoveAll(this);
    _doSendSilence = true;
    _silenceTimer = Time::Now();
}

void DissonanceMicrophone::OnRecordedFrame(std::span<const float> samples, int channels, int rate) {
    if (samples.empty() || !_lipSync) return;
    if (_tempBuffer.size() < samples.size()) _tempBuffer.resize(samples.size());
    std::ranges::copy(samples, _tempBuffer.begin());
    // Only the block's own samples: what a longer block left behind is not this block's sound.
    _lipSync->OnData(std::span(_tempBuffer).first(samples.size()), channels, rate);
}

void DissonanceMicrophone::OnUpdate() {
    if (!_doSendSilence || !_silenceTimer || Time::Now() - *_silenceTimer <= kSilenceAfter) return;
    _doSendSilence = false;
    _silenceTimer.reset();
    if (_lipSync) _lipSync->OnData(SilenceBuffer(), 1);
}

void AvatarLipSync::OnCreate() {
    _comms = DissonanceHandler::DissonanceComms();
    if (!_comms) SetEnabled(false);
}

Task<> AvatarLipSync::_begin() {
    _comms = DissonanceHandler::DissonanceComms();
    co_await NextFrame();
}

void AvatarLipSync::OnSpeechStarted() {
    if (!_comms) return;
    _comms->OnRecordedFrame.RemoveAll(this);
    _comms->OnRecordedFrame.Add(this, &AvatarLipSync::OnRecordedFrame);
}

void AvatarLipSync::OnSpeechStopped() {
    if (_comms) _comms->OnRecordedFrame.RemoveAll(this);
    hasStopped = true;
}

void AvatarLipSync::OnRecordedFrame(std::span<const float>, int, int) {
    // Only the spacing of the blocks counts, not their samples: a gap of 7 in these units sets the
    // flag, one of 5 leaves it as it was.
    const double tick = Time::Real() * 1000;
    if (tick - _lastTick > _updateThreshold) isSpeaking = true;
    _lastTick = tick;
}

float uLipSyncVowels::_smoothDamp(float value, float target, float volume, float& velocity) const {
    // With the default smoothness of 0.12 the time runs from 0.024 at a volume of 0.2 or less to
    // 0.12 at full volume. The floor keeps the division below from meeting zero.
    const float time = std::max(1e-4f, smoothness * Clamp(volume, 0.2f, 1.f));
    const float dt = Time::Delta();
    const float omega = 2 / time;
    const float x = omega * dt;
    // Approximates exp(-x). From 0 towards 1 at rest, with time 0.1 and dt 0.02, x is 0.4 and
    // decay about 0.67; temp is -0.4, so the result is 1 - 1.4 * 0.67, about 0.06.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = value - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // It never overshoots.
    if ((target - value > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

void uLipSyncVowels::OnLipSyncUpdate(const voip::VowelResult& info) {
    _info = info;
    _lipSyncUpdated = true;
    float target = 0;
    // Silence is kept out of the logarithm and aims at 0. A raw volume of 0.001 has a log10 of -3,
    // which the default bounds map to 1 / 2.2, about 0.45.
    if (_lipSyncUpdated && _info.rawVolume > 0)
        target = Clamp01((std::log10(_info.rawVolume) - minVolume) / std::max(maxVolume - minVolume, 0.0001f));
    Volume = _smoothDamp(Volume, target, Volume, _openCloseVelocity);
    float sum = 0;
    for (VowelInfo& vowel : vowels) {
        float goal = 0;
        if (usePhonemeBlend) {
            auto ratio = vowel.phoneme.empty() ? _info.ratios.end() : _info.ratios.find(vowel.phoneme);
            goal = ratio == _info.ratios.end() ? 0 : ratio->second;
        } else {
            goal = vowel.phoneme == _info.phoneme ? 1.f : 0.f;
        }
        vowel.weight = _smoothDamp(vowel.weight, goal, Volume, vowel.weightVelocity);
        sum += vowel.weight;
    }
    // Weights of 0.3 and 0.1 become 0.75 and 0.25, so the loudness is left to Volume. The scaled
    // weights are where the next smoothing starts.
    for (VowelInfo& vowel : vowels) vowel.weight = sum > 0 ? vowel.weight / sum : 0;
    _lipSyncUpdated = false;
    onUpdated();
}

void uLipSyncAvatar::UpdatePose(std::span<float> faceWeights) {
    for (const VowelInfo& vowel : vowels)
        for (const auto& shape : vowel.blendShapes)
            if (shape.index >= 0 && size_t(shape.index) < faceWeights.size()) faceWeights[size_t(shape.index)] = 0;
    for (const VowelInfo& vowel : vowels)
        for (const auto& shape : vowel.blendShapes)
            if (shape.index >= 0 && size_t(shape.index) < faceWeights.size())
                faceWeights[size_t(shape.index)] += vowel.weight * shape.maxWeight * Volume * 100;
}

void uLipSyncBlendShapes::OnLipSyncUpdate(const voip::VowelResult& info) {
    uLipSyncVowels::OnLipSyncUpdate(info);
    OnApplyBlendShapes();
}

void uLipSyncBlendShapes::OnApplyBlendShapes() {
    if (!skinnedMeshRenderer) return;
    for (const VowelInfo& vowel : vowels)
        for (const auto& shape : vowel.blendShapes)
            if (shape.index >= 0) skinnedMeshRenderer->SetBlendShapeWeight(shape.index, 0);
    for (const VowelInfo& vowel : vowels)
        for (const auto& shape : vowel.blendShapes)
            if (shape.index >= 0)
                skinnedMeshRenderer->SetBlendShapeWeight(
                    shape.index, skinnedMeshRenderer->BlendShapeWeight(shape.index) +
                                     vowel.weight * shape.maxWeight * Volume * maxBlendShapeValue);
}

std::vector<VowelInfo> AvatarVowels() {
    using avatar::FaceIndex;
    using avatar::FaceSlot;
    // The jaw moves in all five vowels, from 0.25 for U to 1 for A.
    return {
        {"A", {{FaceIndex(FaceSlot::jawDrop), 1}}},
        {"I", {{FaceIndex(FaceSlot::jawDrop), 0.3f}, {FaceIndex(FaceSlot::lipStretcher), 0.8f}}},
        {"U", {{FaceIndex(FaceSlot::jawDrop), 0.25f}, {FaceIndex(FaceSlot::lipPucker), 0.9f}}},
        {"E", {{FaceIndex(FaceSlot::jawDrop), 0.55f}, {FaceIndex(FaceSlot::lipStretcher), 0.5f}}},
        {"O", {{FaceIndex(FaceSlot::jawDrop), 0.7f}, {FaceIndex(FaceSlot::lipFunneler), 0.8f}}},
    };
}

}  // namespace atrium::voice
