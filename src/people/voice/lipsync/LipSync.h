#pragma once

#include "people/avatar/pose/AvatarParts.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/voip/VoiceSession.h"
#include "platform/voip/VowelAnalyser.h"

namespace atrium::voice {

/// Hands the recorded voice to the vowel analyser while the user speaks, and one block of silence when the talk
/// stops, so that the mouth closes.
class DissonanceMicrophone : public scene::Component {
public:
    /// 1920 zero samples.
    static std::span<const float> SilenceBuffer();

    bool isSpeaking = false;

    void OnSpeechStarted();
    void OnSpeechStopped();
    void OnRecordedFrame(std::span<const float> samples, int channels, int rate);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    Ref<voip::VowelAnalyser> _lipSync;
    Ref<voip::VoiceSession> _comms;
    bool _doSendSilence = false;
    /// When the talk stopped; empty while it runs.
    std::optional<double> _silenceTimer;
    /// Grows to the longest block; only a block's own samples are handed on.
    std::vector<float> _tempBuffer;
};

/// Listens for a headset's own lip sync: notes, while the user speaks, that blocks of audio come. Nothing reads it.
class AvatarLipSync : public scene::Component {
public:
    bool isSpeaking = false;
    bool hasStopped = false;

    void OnSpeechStarted();
    void OnSpeechStopped();
    void OnRecordedFrame(std::span<const float> samples, int channels, int rate);

private:
    void OnCreate() override;
    Task<> _begin();
    void OnStart() override { Run(_begin()); }

    Ref<voip::VoiceSession> _comms;
    static constexpr double _updateThreshold = 6;
    double _lastTick = 0;
};

struct BlendShapeInfoObject {
    int index = -1;
    float maxWeight = 1;
};

struct VowelInfo {
    std::string phoneme;
    std::vector<BlendShapeInfoObject> blendShapes;
    float weight = 0;
    float weightVelocity = 0;
};

/// Smooths the analyser's results into a mouth opening and one weight per vowel.
class uLipSyncVowels : public scene::Component {
public:
    std::vector<VowelInfo> vowels;
    bool usePhonemeBlend = false;
    float smoothness = 0.12f;
    /// log10 of the raw volume that closes the mouth, and of the one that opens it fully.
    float minVolume = -4;
    float maxVolume = -1.8f;
    float Volume = 0;
    Event<> onUpdated;

    virtual void OnLipSyncUpdate(const voip::VowelResult& info);

protected:
    /// A critically damped spring, slower for louder voices.
    float _smoothDamp(float value, float target, float volume, float& velocity) const;

    float _openCloseVelocity = 0;
    bool _lipSyncUpdated = false;
    voip::VowelResult _info;
};

/// Writes the vowels into the local avatar's face weights.
class uLipSyncAvatar : public uLipSyncVowels, public avatar::IAvatarBlendShapeProvider {
public:
    bool isTracked = true;
    bool IsTracked() const override { return isTracked; }
    void SetTracked(bool tracked) override { isTracked = tracked; }
    void UpdatePose(std::span<float> faceWeights) override;
};

/// Writes the vowels straight into a mesh's blend shapes.
class uLipSyncBlendShapes : public uLipSyncVowels {
public:
    Ref<graphics::SkinnedMeshRenderer> skinnedMeshRenderer;
    float maxBlendShapeValue = 100;

    void OnLipSyncUpdate(const voip::VowelResult& info) override;

protected:
    virtual void OnApplyBlendShapes();
};

/// The vowels of our avatars' faces, by face slot.
std::vector<VowelInfo> AvatarVowels();

}  // namespace atrium::voice
