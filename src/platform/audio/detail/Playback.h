#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/detail/Mixer.h"

namespace atrium::audio::detail {

/// One clip being played. The app's clock moves it on; while it is audible, a voice follows.
struct Playback {
    Playback(AudioSource& source, std::shared_ptr<AudioClip> clip);

    /// Catches up with the clock, or lets the time pass while it is held.
    void Advance(bool isHeld);
    void Seek(double seconds);
    bool IsRunning() const { return !isOver && !isPaused && delay <= 0; }
    /// Makes or tops up the voice.
    void Sound(const std::shared_ptr<Mixer>& mixer, float gain, Vec3 direction);
    void ReadRecent(std::span<float> samples) const;

    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<Voice> voice;
    /// In frames.
    double position = 0;
    double delay = 0;
    float volumeScale = 1;
    bool isOneShot = false;
    bool isPaused = false;
    bool isOver = false;

private:
    float _pitch() const;
    bool _loops() const { return !isOneShot && source->loop; }
    void _readStream(size_t frames);
    void _readClip(size_t frames);
    void _handOver();

    double _advancedAt;
    /// The next frame for the voice.
    size_t _fed = 0;
    std::vector<float> _chunk;
    /// The end of what a stream has given, in mono.
    std::vector<float> _recent;
};

}  // namespace atrium::audio::detail
