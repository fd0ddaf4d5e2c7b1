#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/video/Movie.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::graphics {
class Renderer;
class Texture;
}  // namespace atrium::graphics

namespace atrium::video {

/// Plays a video at its node, frame by frame: the caller sees each decoded frame and may copy it where it likes, or
/// lets the player put it on a renderer's main texture. Its sound plays through an audio source. Events arrive on
/// the main thread, in the frame in which the thing happened.
class FramePlayer : public scene::Component {
public:
    /// Where the frames go.
    enum class Output { Renderer, FramesOnly };

    /// Read at `Prepare`.
    std::string url;
    Output output = Output::Renderer;
    /// With `Output::Renderer`: the renderer whose main texture shows the frames.
    Ref<graphics::Renderer> targetRenderer;
    Ref<audio::AudioSource> audioOutput;
    bool isLooping = false;
    /// Play waits for the first frame rather than run the clock ahead of the decoder.
    bool waitForFirstFrame = true;
    /// When the decoder lags, frames are skipped to keep time; otherwise the clock waits for each.
    bool skipOnDrop = true;
    bool sendFrameReadyEvents = false;
    float playbackSpeed = 1;

    Event<FramePlayer&> OnPrepareCompleted;
    Event<FramePlayer&> OnStarted;
    Event<FramePlayer&> OnSeekCompleted;
    Event<FramePlayer&> OnLoopPointReached;
    /// The picture is waiting for the decoder.
    Event<FramePlayer&> OnFrameDropped;
    /// With `sendFrameReadyEvents`, for each new frame, with its index.
    Event<FramePlayer&, int64_t> OnFrameReady;
    Event<FramePlayer&, const std::string&> OnErrorReceived;

    /// Opens `url` and decodes its first frame, without playing.
    void Prepare();
    /// Prepares first when it must.
    void Play();
    void Pause();
    /// Closes the video.
    void Stop();
    /// Shows the next frame and pauses there.
    void StepForward();

    bool IsPrepared() const { return _movie && _movie->IsPrepared(); }
    bool IsPlaying() const { return _movie && _movie->IsPlaying(); }
    bool IsPaused() const { return _movie && _movie->IsPaused(); }
    /// From `SetTime` or `SetFrame` until the frame is there.
    bool IsSeeking() const { return _movie && _movie->IsSeeking(); }
    bool CanStep() const { return IsPrepared(); }

    double Time() const { return _movie ? _movie->Time() : 0; }
    /// Exact: the frame on screen at that time; `OnSeekCompleted` tells when it is there.
    void SetTime(double seconds);
    int64_t Frame() const { return _movie ? _movie->Frame() : -1; }
    void SetFrame(int64_t frame);
    double Length() const { return _movie ? _movie->Duration() : 0; }
    double FrameRate() const { return _movie ? _movie->Format().frameRate : 0; }
    int64_t FrameCount() const { return _movie ? _movie->Format().frameCount : 0; }
    int Width() const { return _movie ? _movie->Format().width : 0; }
    int Height() const { return _movie ? _movie->Format().height : 0; }
    bool HasAudio() const { return _movie && _movie->Format().hasAudio; }
    /// The decoded frame, of the decoder's frame size (`VideoFormat::frameWidth`); null before it is prepared.
    std::shared_ptr<graphics::Texture> FrameTexture() const;
    /// Null while nothing is open.
    const Movie* GetMovie() const { return _movie.get(); }

    void ListFields(Fields& fields) override;

private:
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override { _movie.reset(); }
    void _onMovie(MovieEvent event);
    void _startSound();

    std::unique_ptr<Movie> _movie;
    std::optional<double> _playAskedAt;
    std::optional<int64_t> _failedAt;
};

}  // namespace atrium::video
