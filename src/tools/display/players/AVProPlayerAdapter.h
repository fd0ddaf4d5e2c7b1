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
class ClipPlayer;
enum class ClipEvent;
enum class ClipError;
}  // namespace atrium::video

namespace atrium::display {

/// A screen's video player over the clip decoder. Each new decoded frame is copied into a pooled render texture that
/// the screen shows through its override; after a seek it copies a while longer, until the picture has settled.
/// Two watchdogs restart a decoder that halts and reopen a video that froze, ten times at most per item. A hidden or
/// distant screen may pause the decoder while its position runs on, so that showing it again costs one seek.
class AVProPlayerAdapter final : public VideoAdapter, public IDecoderControls {
public:
    static constexpr int MaxFrameWaitCount = 300;
    static constexpr int MaxRetryAttempts = 10;
    static constexpr float HealthCheckInterval = 1;
    static constexpr float MaxTimeSinceLastFrame = 3;
    static constexpr int MaxFastForwardIterations = 600;
    static constexpr float kMonitorSeconds = 0.5f;
    static constexpr float kFrameTolerance = 0.04f;
    static constexpr float kRecoveryResumeSeconds = 0.1f;
    static constexpr int kTextureSettleFrames = 60;
    static constexpr float kFadeOutSeconds = 3;
    static constexpr float kFadeInSeconds = 1.5f;

    Ref<video::ClipPlayer> mediaPlayer;
    /// May be absent: the video plays without sound.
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

    void SetPlaybackRate(float rate) override;
    bool HasAudio() const override;
    bool PauseDecoderForOcclusion() override;
    bool PauseDecoderForDistance() override;
    void ClearOcclusionPauseFlag() override { _isPausedForOcclusion = false; }
    bool IsWaitingForTextureUpdate() const override { return _isWaitingForTextureUpdate; }
    double LastFrameTime() const override { return _lastFrameTime; }

    std::shared_ptr<graphics::Texture> GetPausedFrameBackup() const override { return _pausedFrameBackup; }
    bool HasPausedFrameBackup() const override { return _pausedFrameBackup != nullptr; }
    /// Gives the render texture back and drops the still copy.
    void CleanupTextures();
    const std::shared_ptr<graphics::RenderTexture>& RenderTexture() const { return _renderTexture; }
    /// Full recoveries since the item was opened.
    int RecoveryAttempts() const { return _fullRecoveryAttempts; }

    /// The intention to play.
    bool IntendedPlayState = false;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    // Opening and the decoder's news.
    void _cancelAllOperations();
    void _resetState();
    void _openCurrent();
    void _onDecoderEvent(video::ClipPlayer& player, video::ClipEvent event, video::ClipError error);
    void _handleReadyToPlay();
    void _handleFirstFrameReady();
    void _handleError(video::ClipError error);
    Task<> _initializeFirstFrame();

    // The picture.
    void _checkForNewFrame();
    void _blitToRenderTexture();
    void _assignTexture(const std::shared_ptr<graphics::Texture>& texture);
    void _createRenderTexture(int width, int height);
    void _cleanupRenderTexture();
    void _backupCurrentFrame(bool skipBlit = false);
    void _releasePausedFrameBackup();
    std::shared_ptr<graphics::Texture> _decoderTexture() const;
    int64_t _decoderFrameCount() const;

    // Playing.
    void _executePlay();
    void _startMonitoring();
    void _stopMonitoring();
    Task<> _monitorPlayback();
    void _startHealthMonitoring();
    Task<> _healthMonitor();
    void _triggerFullRecovery();
    Task<> _completeRecovery();

    // Seeking.
    void _cancelSeek();
    Task<> _seek(float target);
    Task<> _seekToExactFrame(float target, std::function<void()> onComplete);
    Task<> _waitWhileDecoderSeeks(int frames);
    Task<> _waitForNewFrame(int frames);
    Task<> _waitForChangedPicture();
    void _finishSeek();

    // Sound.
    void _configureAudioOutput();
    void _muteForDecoding();
    void _unmuteAfterDecoding();
    void _disableAudioIfNotAvailable();
    Task<> _fadeOutAndPauseDecoder();
    void _startFadeIn();
    Task<> _fadeInAudio();
    void _resumeFromOcclusion();
    void _pauseForOcclusionAt(float position);

    std::shared_ptr<model::MediaNode> _currentMedia;
    std::shared_ptr<graphics::RenderTexture> _renderTexture;
    std::shared_ptr<graphics::Texture> _pausedFrameBackup;
    bool _isReady = false;
    bool _isSeeking = false;
    bool _isLooping = false;
    float _volume = 1;
    bool _playWhenReady = false;
    bool _playAfterSeek = false;
    bool _frameRendered = false;
    int64_t _lastTextureFrameCount = 0;
    double _lastFrameTime = 0;
    int _textureWaitFrames = 0;
    bool _isWaitingForTextureUpdate = false;
    bool _isHidden = false;
    bool _isPausedForOcclusion = false;
    float _occlusionPausePosition = 0;
    double _occlusionVirtualStartTime = 0;
    int32_t _fullRecoveryAttempts = 0;
    float _recoveryTargetTime = 0;
    bool _recoveryWasPlaying = false;

    Task<> _firstFrameRoutine, _seekRoutine, _recoveryRoutine, _monitorRoutine, _healthRoutine, _fadeOutRoutine,
        _fadeInRoutine;
};

}  // namespace atrium::display
