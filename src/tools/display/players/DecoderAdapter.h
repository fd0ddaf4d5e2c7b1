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

namespace atrium::display {

/// What both video players of a screen share, whichever decoder they drive: the intention to play, the render texture
/// and the still of the paused frame, seeking's entry, and the two watchdogs, which restart a decoder that halts and
/// reopen a video that froze, ten times at most per item. Each player says how its decoder opens, plays and seeks.
class DecoderAdapter : public VideoAdapter {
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

    /// May be absent: the video plays without sound.
    Ref<audio::AudioSource> audioSource;
    Ref<graphics::Renderer> renderTarget;
    /// The intention to play.
    bool IntendedPlayState = false;

    bool IsReady() const override { return _isReady; }
    void Enable() override;
    void Disable() override;
    void Dispose() override;

    bool IntendedIsPlaying() const override { return IntendedPlayState; }
    void Play() override;
    void Pause() override;
    void Stop() override;

    bool IsSeeking() const override { return _isSeeking; }
    void Seek(float timestamp, std::optional<bool> playAfterSeek = std::nullopt) override;
    Task<> SeekToExactFrame(float targetTime) override;
    bool IsLooping() const override { return _isLooping; }
    float Volume() const override { return _volume; }

    std::shared_ptr<graphics::Texture> GetPausedFrameBackup() const override { return _pausedFrameBackup; }
    bool HasPausedFrameBackup() const override { return _pausedFrameBackup != nullptr; }
    /// Gives the render texture back and drops the still copy.
    void CleanupTextures();
    const std::shared_ptr<graphics::RenderTexture>& RenderTexture() const { return _renderTexture; }
    /// Full recoveries since the item was opened.
    int RecoveryAttempts() const { return _fullRecoveryAttempts; }

protected:
    // The decoder's own ways.
    virtual scene::Component* _decoder() const = 0;
    /// Opens `_address`; the decoder's news then makes the player ready.
    virtual void _openCurrent() = 0;
    virtual void _decoderPlay() = 0;
    virtual void _decoderPause() = 0;
    virtual bool _decoderPrepared() const = 0;
    /// Back to the start, staying open.
    virtual void _decoderRewind() = 0;
    virtual void _decoderClose() = 0;
    virtual void _executePlay() = 0;
    virtual Task<> _seek(float target) = 0;
    virtual Task<> _seekToExactFrame(float target) = 0;

    /// A decoder paused on purpose while its screen is out of sight: play waits and the watchdogs leave it alone.
    virtual bool _isHeldBack() const { return false; }
    /// Whether the health watchdog passes over this check.
    virtual bool _skipsHealthCheck() { return false; }
    virtual void _muteForDecoding() {}
    virtual void _unmuteAfterDecoding() {}
    /// Keeps a still of what the screen shows now.
    virtual void _backupCurrentFrame() { _keepStill(); }
    virtual void _resetState();
    virtual void _cancelSeek();

    /// Takes an item whose decoder exists: checks its address and opens it. False, with the error told, when it
    /// may not be opened.
    bool _openItem(std::shared_ptr<model::MediaNode> media, std::string_view player);
    /// After the first frame: ready, or on with the recovery that reopened it.
    void _becomeReady();
    void _cancelAllOperations();
    void _keepStill();
    void _createRenderTexture(int width, int height);
    void _cleanupRenderTexture();
    void _assignTexture(const std::shared_ptr<graphics::Texture>& texture);

    void _startMonitoring();
    void _stopMonitoring();
    void _startHealthMonitoring();
    void _triggerFullRecovery();

    std::shared_ptr<model::MediaNode> _currentMedia;
    std::string _address;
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

private:
    Task<> _monitorPlayback();
    Task<> _healthMonitor();
    Task<> _completeRecovery();
};

}  // namespace atrium::display
