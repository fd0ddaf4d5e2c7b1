#pragma once

#include "platform/base/Task.h"
#include "tools/display/players/VideoAdapter.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::graphics {
class Renderer;
class RenderTexture;
}  // namespace atrium::graphics
namespace atrium::video {
class FramePlayer;
}

namespace atrium::display {

/// A screen's video player over the frame decoder, which hands each new frame to a pooled render texture that the
/// screen shows through its override. It offers no rate correction and no pause of a hidden screen; its watchdogs
/// restart a decoder that halts and reopen a video that froze, ten times at most per item.
class VideoPlayerAdapter final : public VideoAdapter {
public:
    static constexpr int MaxFrameWaitCount = 300;
    static constexpr int MaxRetryAttempts = 10;
    static constexpr float HealthCheckInterval = 1;
    static constexpr float MaxTimeSinceLastFrame = 3;
    /// Frames of playing forward in a frame-exact seek before it goes to the target directly.
    static constexpr int MaxFastForwardIterations = 600;
    static constexpr float kMonitorSeconds = 0.5f;
    static constexpr float kFrameTolerance = 0.04f;
    static constexpr float kRecoveryResumeSeconds = 0.1f;
    /// A loop point reported earlier than this before the end is a false one.
    static constexpr float kEarlyEndSeconds = 2;

    Ref<video::FramePlayer> videoPlayer;
    Ref<audio::AudioSource> audioSource;
    Ref<graphics::Renderer> renderTarget;

    bool IsReady() const override { return _isReady; }
    void Initialize(std::shared_ptr<model::MediaNode> media) override;
    void Enable() override;
    void Disable() override;
    void Show() override;
    void Hide() override;
    void Dispose() override;

    bool IsPlaying() const override;
    bool IntendedIsPlaying() const override { return IntendedPlayState; }
    float CurrentTime() const override;
    float Duration() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    bool IsSeeking() const override { return _isSeeking; }
    void Seek(float timestamp, std::optional<bool> playAfterSeek = std::nullopt) override;
    void SeekToExactFrame(float targetTime, std::function<void()> onComplete) override;

    bool IsLooping() const override { return _isLooping; }
    void SetLoop(bool loop) override;
    float Volume() const override { return _volume; }
    void SetVolume(float volume) override;

    std::shared_ptr<graphics::Texture> GetPausedFrameBackup() const override { return _pausedFrameBackup; }
    bool HasPausedFrameBackup() const override { return _pausedFrameBackup != nullptr; }
    /// Drops the still copy; with a picture, keeps a copy of it and shows it unless the video is to play.
    void SetPausedFrameBackup(const std::shared_ptr<graphics::Texture>& backup);
    void CleanupTextures();
    const std::shared_ptr<graphics::RenderTexture>& RenderTexture() const { return _renderTexture; }
    int RecoveryAttempts() const { return _fullRecoveryAttempts; }

    bool IntendedPlayState = false;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void _cancelAllOperations();
    void _resetState();
    void _open(const std::string& address);
    void _onPrepareCompleted(video::FramePlayer& player);
    void _onLoopPointReached(video::FramePlayer& player);
    void _onFrameReady(video::FramePlayer& player, int64_t frame);
    void _onErrorReceived(video::FramePlayer& player, const std::string& message);
    Task<> _initializeFirstFrame();

    void _createRenderTexture(int width, int height);
    void _cleanupRenderTexture();
    void _copyFrame();
    void _assignTexture(const std::shared_ptr<graphics::Texture>& texture);
    void _backupCurrentFrame();
    void _configureAudioOutput();

    void _executePlay();
    void _startMonitoring();
    void _stopMonitoring();
    Task<> _monitorPlayback();
    void _startHealthMonitoring();
    Task<> _healthMonitor();
    void _triggerFullRecovery();
    Task<> _completeRecovery();

    void _cancelSeek();
    Task<> _waitForFrame(int frames);
    Task<> _seek(float target);
    Task<> _seekToExactFrame(float target, std::function<void()> onComplete);

    std::shared_ptr<model::MediaNode> _currentMedia;
    std::string _expectedUrl;
    std::shared_ptr<graphics::RenderTexture> _renderTexture;
    std::shared_ptr<graphics::Texture> _pausedFrameBackup;
    bool _isReady = false;
    bool _isSeeking = false;
    bool _isLooping = false;
    float _volume = 1;
    bool _playWhenReady = false;
    bool _playAfterSeek = false;
    bool _frameRendered = false;
    double _lastFrameTime = 0;
    int32_t _fullRecoveryAttempts = 0;
    float _recoveryTargetTime = 0;
    bool _recoveryWasPlaying = false;

    Task<> _firstFrameRoutine, _seekRoutine, _recoveryRoutine, _monitorRoutine, _healthRoutine;
};

}  // namespace atrium::display
