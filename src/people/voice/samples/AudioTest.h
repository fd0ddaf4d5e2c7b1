#pragma once

#include <atomic>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace atrium::voice {

/// Sets the volume of voices by how far above or below the listener they are, and their priority by distance.
class AudioDistanceController : public scene::Component {
public:
    static Ref<AudioDistanceController>& Instance();

    float startFadeHeight = 2;
    float endFadeHeight = 8;
    float endVolume = 0.5f;
    float _updateIntervalVolume = 0.5f;
    float _minDistance = 0.5f;
    float _maxDistance = 10;
    int _minPriority = 128;
    int _maxPriority = 256;
    float _updateIntervalPriority = 2;

    void AddAudioSource(Ref<audio::AudioSource> playback);
    void RemoveAudioSource(const Ref<audio::AudioSource>& playback);
    size_t Count() const { return _voicePlaybackList.size(); }
    bool IsChecking() const { return _doCheck; }

    void _volumePass();
    void _priorityPass();

private:
    void OnCreate() override { Instance() = this; }
    void OnDestroy() override;

    std::vector<Ref<audio::AudioSource>> _voicePlaybackList;
    std::vector<size_t> _elementsToRemove;
    Ref<scene::Node> _checkTransform;
    bool _doCheck = false;
};

/// Puts the voice playback of its node under the controller.
class AudioDistanceSource : public scene::Component {
private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<audio::AudioSource> _playback;
};

/// Fills the scene with sounding sources that wander, one a second up to `_maxPlaybacks`, then takes them away.
class AudioTest : public scene::Component {
public:
    /// Makes one source under the given node; a humming one when empty.
    std::function<void(scene::Node&)> prefab;
    int _maxPlaybacks = 32;
    float _spawnEveryXSeconds = 1;
    float _removeEveryXSeconds = 0.5f;

    size_t Count() const { return _transforms.size(); }

private:
    void OnStart() override;
    void _spawn();
    void _move();
    void _remove();

    int _numPlaybacks = 0;
    std::vector<Ref<scene::Node>> _transforms;
};

/// A node with the audio test and its controller: the audio test scene.
void BuildAudioTestScene(scene::Node& root);

}  // namespace atrium::voice
