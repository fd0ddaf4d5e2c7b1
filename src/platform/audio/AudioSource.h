#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace atrium::audio {

namespace detail {
struct Playback;
}

/// How a sound fades between its two distances. `Logarithmic` is minDistance / distance, and falls no further
/// beyond `maxDistance`; `Linear` reaches silence there.
enum class Rolloff { Logarithmic, Linear };

/// Plays clips at its node. Playback follows the app's real time, whether or not there are speakers. Disabling the
/// source stops it, and a disabled one plays nothing.
class AudioSource : public scene::Component {
public:
    /// What `Play` plays.
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;
    /// From 0, the same everywhere, to 1, from the node's place.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Logarithmic;
    /// When too many sounds play at once, the lower numbers are heard.
    int priority = 128;

    /// From the start, or from the time that was set while it was stopped or paused.
    void Play(float delaySeconds = 0);
    /// Plays on top of whatever is playing. A null clip is skipped.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
    // These three reach the one-shots too.
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const;

    /// The place in `clip`, in seconds.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);

    /// Each buffer of its clips' samples as it is read for the speakers, interleaved, with the clip's channel count:
    /// for whatever taps the sound. On the main thread, which feeds the mix a little ahead.
    Event<std::span<const float>, int> OnSamplesRead;

    /// The latest samples that it played, in mono and before its volume: for level meters and moving lips.
    void ReadRecentSamples(std::span<float> samples) const;
    /// The share of its sound that reaches a point, by volume and distance.
    float GainAt(Vec3 point) const;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    std::shared_ptr<detail::Playback> _start(std::shared_ptr<AudioClip> sound);

    std::weak_ptr<detail::Playback> _main;
    std::vector<std::weak_ptr<detail::Playback>> _playbacks;
    std::optional<float> _startTime;
};

/// Plays a clip from a place, on a node that goes when it is over.
void PlayClipAt(std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1);

}  // namespace atrium::audio
