#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace atrium::audio {
class AudioClip;
class AudioSource;
}  // namespace atrium::audio

namespace atrium::video {

class IVideoStream;

/// A radio station: where its stream is, and how much of it is held. Sizes are in milliseconds of sound.
struct RadioStation {
    std::string name, url;
    /// Taken from the decoder at a time.
    int chunkSize = 64;
    /// Held before the sound starts, and kept ahead while it plays.
    int bufferSize = 256;
    /// Of the sound as it is played.
    int sampleRate = 48000;
};

/// Plays a station's stream, decoded on a worker by the video decoders (`IVideoDecoders`), on the audio source of
/// its node, and hands the same sound to any number of `Loudspeaker`s. A stream that runs dry before its end is a
/// buffer underrun: it stops, and tells an error whose text holds "buffer underrun".
class RadioPlayer : public scene::Component {
public:
    RadioPlayer();
    ~RadioPlayer() override;

    std::shared_ptr<RadioStation> station;

    /// It opens the stream.
    Event<> OnPlaybackStart;
    /// It stopped, or the stream came to its end. Not after an error.
    Event<> OnPlaybackEnd;
    Event<const std::string&> OnError;
    /// The first sound reaches the speakers.
    Event<> OnAudioStart;
    /// As much as the station's buffer is held.
    Event<> OnBufferingEnd;

    /// Opens `station`, unless it plays already. Only http and https are opened.
    void Play();
    void Stop();
    /// Stops, and plays again after that many seconds.
    void Restart(float delaySeconds);
    /// Drops a restart that is waiting.
    void CancelDelayed();
    /// Its sound is playing.
    bool IsAudioPlaying() const { return _state == State::Playing; }
    /// Opening, buffering or playing.
    bool IsPlayback() const { return _state != State::Idle; }

    /// A stream of the sound that it plays, from the moment the clip is first read: for another audio source.
    std::shared_ptr<audio::AudioClip> Tap();

    void ListFields(Fields& fields) override;

private:
    enum class State { Idle, Buffering, Playing };
    struct Held;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override { _close(); }
    void OnDestroy() override;
    void _fill(size_t frames);
    void _fail(const std::string& text);
    void _close();

    State _state = State::Idle;
    std::unique_ptr<IVideoStream> _stream;
    std::shared_ptr<Held> _held;
    std::shared_ptr<audio::AudioClip> _clip;
    Ref<audio::AudioSource> _source;
    std::vector<float> _chunk;
};

/// Replays a radio player's sound on the audio source of its node, while it is enabled.
class Loudspeaker : public scene::Component {
public:
    Ref<RadioPlayer> player;

    void ListFields(Fields& fields) override;

private:
    void OnUpdate() override;
    void OnDisable() override;

    Ref<audio::AudioSource> _source;
    std::shared_ptr<audio::AudioClip> _tap;
};

}  // namespace atrium::video
