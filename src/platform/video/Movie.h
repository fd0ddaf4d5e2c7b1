#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/video/Stream.h"

namespace atrium::audio {
class AudioClip;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::video {

/// What a movie tells its player, on the main thread, in the frame it happened.
enum class MovieEvent {
    /// The file is open and its first frame decoded: it can be played and sought.
    Prepared,
    /// The first frame shown since it was opened, stopped or sought.
    FirstFrame,
    /// It moves after a stop, a pause or a seek.
    Started,
    /// A new picture is in `Picture()`.
    FrameReady,
    SeekCompleted,
    /// Looping, it went back to the start.
    LoopPoint,
    /// It reached the end, and stands there.
    Finished,
    /// Playing, it has waited for the decoder for a while.
    Stalled,
    Error,
};

/// One video being played: the clock, the picture and the sound. Both players are built on it. Made with an address
/// that `CanOpen` accepts, it opens at once and waits, paused at the start. Main thread only.
class Movie {
public:
    static constexpr float kMinRate = 0.5f;
    static constexpr float kMaxRate = 4;
    /// The sound follows the picture at these rates, faster or slower at the same pitch; at others it is silent.
    static constexpr float kMinSoundRate = 0.95f;
    static constexpr float kMaxSoundRate = 1.05f;
    /// Playing and waiting for the decoder this long raises `Stalled`.
    static constexpr double kStallSeconds = 1;

    explicit Movie(std::string address);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    /// Once a frame, with the game time that has passed.
    void Update(float deltaSeconds);
    Event<MovieEvent> OnEvent;

    const std::string& Address() const { return _address; }
    bool IsPrepared() const { return _isPrepared; }
    bool IsPlaying() const { return _isPlaying; }
    /// Prepared, not playing, and not at the start after a stop.
    bool IsPaused() const { return _isPrepared && !_isPlaying && !_isStopped; }
    bool IsSeeking() const { return _isSeeking; }
    /// Playing, and waiting for the decoder.
    bool IsBuffering() const { return _isBuffering; }
    StreamError Error() const { return _error; }
    const std::string& ErrorText() const { return _errorText; }
    /// All zero until it is prepared.
    const VideoFormat& Format() const { return _format; }

    /// Where it is, in seconds, between frames too.
    double Time() const { return _time; }
    /// Of the picture shown; -1 before the first.
    int64_t Frame() const { return _frame; }
    double Duration() const { return _format.duration; }

    /// Before it is prepared, it starts once it is.
    void Play();
    void Pause();
    /// Back to the start, without a picture.
    void Stop();
    /// To the exact frame shown at that time, which is clamped to the video; it plays on if it was playing.
    void Seek(double seconds);
    void SeekToFrame(int64_t frame);
    /// From `kMinRate` to `kMaxRate`.
    void SetRate(float rate);
    float Rate() const { return _rate; }
    bool loop = false;
    /// While the decoder lags, the clock waits for the frame that is due; otherwise it runs on and frames are skipped.
    bool waitsForDecoder = true;

    /// The frames, of the format's frame size; black until the first.
    const std::shared_ptr<graphics::Texture>& Picture() const { return _picture; }
    /// The sound, in step with the picture: a stream for one `AudioSource`.
    const std::shared_ptr<audio::AudioClip>& Sound() const { return _sound; }
    /// What `Sound()` streams next, written into a buffer of silence and not yet tidied: for a player whose own stream
    /// passes it on, and tidies it once.
    void ReadSound(std::span<float> stereo) { _readSound(stereo); }

private:
    struct SoundLink;

    void _tell(MovieEvent event) { OnEvent(event); }
    void _fail();
    void _prepare();
    void _show();
    void _readSound(std::span<float> stereo);
    void _seekStream(double seconds);

    std::string _address;
    std::unique_ptr<IVideoStream> _stream;
    std::shared_ptr<graphics::Texture> _picture;
    std::shared_ptr<audio::AudioClip> _sound;
    DecodedFrame _taken;
    VideoFormat _format;
    StreamError _error = StreamError::None;
    std::string _errorText;
    double _time = 0;
    /// The time of the next sample of sound that the source asks for.
    double _soundTime = 0;
    std::shared_ptr<SoundLink> _link;
    std::vector<float> _scratch;
    // The stretch's sound read and made.
    std::vector<float> _stretch;
    std::vector<float> _stretchOut;
    double _waited = 0;
    int64_t _frame = -1;
    float _rate = 1;
    bool _isPrepared = false;
    bool _isPlaying = false;
    bool _wantsPlay = false;
    bool _isStopped = true;
    bool _isSeeking = false;
    bool _isBuffering = false;
    bool _hasStalled = false;
    bool _hasFinished = false;
};

}  // namespace atrium::video
