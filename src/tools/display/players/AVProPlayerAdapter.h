#pragma once

#include "tools/display/players/DecoderAdapter.h"

namespace atrium::video {
class ClipPlayer;
enum class ClipEvent;
enum class ClipError;
}  // namespace atrium::video

namespace atrium::display {

/// A screen's video player over the clip decoder. Each new decoded frame is copied into a pooled render texture that
/// the screen shows through its override; after a seek it copies a while longer, until the picture has settled.
/// A hidden or distant screen may pause the decoder while its position runs on, so that showing it again costs one
/// seek. That position is the clip's meanwhile: a seek moves it, a pause stops it, and it ends a clip that does not
/// loop as the decoder would have.
class AVProPlayerAdapter final : public DecoderAdapter, public IDecoderControls {
public:
    static constexpr int kTextureSettleFrames = 60;
    static constexpr float kFadeOutSeconds = 3;
    static constexpr float kFadeInSeconds = 1.5f;

    Ref<video::ClipPlayer> mediaPlayer;

    void Initialize(std::shared_ptr<model::MediaNode> media) override;
    void Show() override;
    void Hide() override;

    void Play() override;
    void Pause() override;
    bool IsPlaying() const override;
    float CurrentTime() const override;
    float Duration() const override;
    void SetLoop(bool loop) override;
    void SetVolume(float volume) override;

    void SetPlaybackRate(float rate) override;
    bool HasAudio() const override;
    bool PauseDecoderForOcclusion() override;
    bool PauseDecoderForDistance() override;
    void ClearOcclusionPauseFlag() override { _isPausedForOcclusion = false; }
    bool IsDecoderPausedForOcclusion() const override { return _isPausedForOcclusion; }
    bool IsWaitingForTextureUpdate() const override { return _isWaitingForTextureUpdate; }
    double LastFrameTime() const override { return _lastFrameTime; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    scene::Component* _decoder() const override;
    void _openCurrent() override;
    void _decoderPlay() override;
    void _decoderPause() override;
    bool _decoderPrepared() const override;
    void _decoderRewind() override;
    void _decoderClose() override;
    void _executePlay() override;
    Task<> _seek(float target) override;
    Task<> _seekToExactFrame(float target) override;
    bool _isHeldBack() const override { return _isPausedForOcclusion; }
    bool _skipsHealthCheck() override;
    void _muteForDecoding() override;
    void _unmuteAfterDecoding() override;
    void _backupCurrentFrame() override;
    void _resetState() override;
    void _cancelSeek() override;

    // The decoder's news.
    void _onDecoderEvent(video::ClipPlayer& player, video::ClipEvent event, video::ClipError error);
    void _handleReadyToPlay();
    void _handleFirstFrameReady();
    void _handleError(video::ClipError error);
    Task<> _initializeFirstFrame();

    // The picture.
    void _checkForNewFrame();
    void _blitToRenderTexture();
    std::shared_ptr<graphics::Texture> _decoderTexture() const;
    int64_t _decoderFrameCount() const;

    // Seeking.
    Task<> _waitWhileDecoderSeeks(int frames);
    Task<> _waitForNewFrame(int frames);
    Task<> _waitForChangedPicture();
    void _finishSeek();

    // Sound.
    void _configureAudioOutput();
    void _disableAudioIfNotAvailable();
    Task<> _fadeOutAndPauseDecoder();
    void _startFadeIn();
    Task<> _fadeInAudio();
    void _resumeFromOcclusion();
    void _pauseForOcclusionAt(float position);
    /// Out of sight, a clip that does not loop has played out once its position reaches the end.
    void _finishOutOfSightAtTheEnd();

    /// The decoder's count of frames when they were last looked at, by the watchdog or the screen.
    int64_t _lastTextureFrameCount = 0;
    /// Its count when its picture was last copied to the render texture; -1 before.
    int64_t _shownFrameCount = -1;
    int _textureWaitFrames = 0;
    bool _isWaitingForTextureUpdate = false;
    bool _isHidden = false;
    bool _isPausedForOcclusion = false;
    float _occlusionPausePosition = 0;
    double _occlusionVirtualStartTime = 0;

    Task<> _fadeOutRoutine, _fadeInRoutine;
};

}  // namespace atrium::display
