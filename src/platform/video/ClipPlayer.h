#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/video/Movie.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::graphics {
class Renderer;
}

namespace atrium::video {

class ClipAudioOutput;
class ClipPlayer;
class MediaCache;

/// What a clip player tells through its one event.
enum class ClipEvent {
    /// The file is open: it can be played and sought.
    ReadyToPlay,
    /// It moves for the first time since it was opened or stopped.
    Started,
    FirstFrameReady,
    /// It reached the end and does not loop.
    FinishedPlaying,
    /// With a `ClipError` that says which.
    Error,
    /// Playing, it has waited for the decoder for a while.
    Stalled,
    StartedSeeking,
    FinishedSeeking,
    Paused,
    /// It moves again after a pause.
    Unpaused,
};
ATRIUM_ENUM_NAMES(ClipEvent, ReadyToPlay, Started, FirstFrameReady, FinishedPlaying, Error, Stalled, StartedSeeking,
                  FinishedSeeking, Paused, Unpaused)

enum class ClipError {
    None,
    /// The file could not be had, or its address is not one that is opened.
    LoadFailed,
    DecodeFailed,
};

/// Where the sound goes. `System` plays it as it is, the same everywhere; `Scene` hands it to the audio source of
/// the node's `ClipAudioOutput`, which may place it in the room.
enum class ClipAudioMode { System, Scene };

/// The state of an open clip, and its place.
class ClipControl {
public:
    explicit ClipControl(ClipPlayer& player) : _player(player) {}

    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsSeeking() const;
    bool IsBuffering() const;
    /// In seconds.
    double GetCurrentTime() const;
    /// Seeks are always exact here: to the frame on screen at that time.
    void SeekFast(double seconds);
    void SeekToFrame(int64_t frame);
    void SetLooping(bool looping);
    bool IsLooping() const;
    /// 1 is normal speed, from `Movie::kMinRate` to `Movie::kMaxRate`.
    void SetPlaybackRate(float rate);
    float GetPlaybackRate() const;
    /// The decoder's own code for its last error (`ErrorCode`); 0 without one.
    int GetLastExtendedErrorCode() const;

private:
    ClipPlayer& _player;
};

/// What an open clip holds; zero until it is ready to play.
class ClipInfo {
public:
    explicit ClipInfo(ClipPlayer& player) : _player(player) {}

    /// In seconds.
    double GetDuration() const;
    /// The index of the last frame.
    int64_t GetMaxFrameNumber() const;
    double GetFrameRate() const;
    int GetVideoWidth() const;
    int GetVideoHeight() const;
    bool HasAudio() const;
    /// Which decoder plays it, for the log.
    std::string GetPlayerDescription() const;

private:
    ClipPlayer& _player;
};

/// Plays a clip at its node: opened without playing, controlled through its `Control`, with all news through one
/// event, which arrives in the player's update. Its picture goes to a renderer, cut to the picture's own size, and its
/// sound to the speakers or to a scene's audio source. Addresses are those that `CanOpen` accepts; one that is in the
/// app's `MediaCache` is played from there.
class ClipPlayer : public scene::Component {
public:
    /// Shows the picture as its main texture.
    Ref<graphics::Renderer> targetRenderer;
    ClipAudioMode audioMode = ClipAudioMode::System;
    /// From 0 to 1.
    float audioVolume = 1;
    bool audioMuted = false;
    bool loop = false;

    Event<ClipPlayer&, ClipEvent, ClipError> OnEvent;

    /// Closes what was open. Ready or failed, it tells in a later update.
    void OpenMedia(std::string path, bool autoPlay = false);
    void CloseMedia();
    /// Until it is closed, whether or not it could be read.
    bool MediaOpened() const { return _movie != nullptr; }
    const std::string& MediaPath() const;

    void Play();
    void Pause();
    /// Back to the start, still open.
    void Stop();

    /// Null while nothing is open.
    ClipControl* Control() { return _movie ? &_control : nullptr; }
    const ClipInfo* Info() const { return _movie ? &_info : nullptr; }
    /// The app's, or null where the app has nowhere to keep files.
    MediaCache* Cache() const;

    /// Null while nothing is open.
    const Movie* GetMovie() const { return _movie.get(); }

    void ListFields(Fields& fields) override;

private:
    friend class ClipControl;
    friend class ClipInfo;
    struct SoundLink;

    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void _tell(ClipEvent event, ClipError error = ClipError::None) { _pending.push_back({event, error}); }
    void _onMovie(MovieEvent event);
    void _showPicture();
    void _routeSound();
    Ref<audio::AudioSource> _soundTarget();
    void _readSound(std::span<float> stereo);

    std::unique_ptr<Movie> _movie;
    ClipControl _control{*this};
    ClipInfo _info{*this};
    std::vector<std::pair<ClipEvent, ClipError>> _pending;
    std::shared_ptr<SoundLink> _link;
    std::shared_ptr<audio::AudioClip> _sound;
    Ref<audio::AudioSource> _playing;
    Ref<audio::AudioSource> _systemSound;
    /// The output found for `Scene` sound, and the count of component changes when it was looked for.
    Ref<ClipAudioOutput> _output;
    uint64_t _outputFoundAt = ~uint64_t(0);
    bool _hasStarted = false;
    bool _hasFirstFrame = false;
};

/// Hands a clip player's sound to an audio source, when the player's `audioMode` is `Scene`. While it is disabled the
/// player is silent.
class ClipAudioOutput : public scene::Component {
public:
    Ref<ClipPlayer> player;
    Ref<audio::AudioSource> source;

    void ListFields(Fields& fields) override;
};

}  // namespace atrium::video
