#pragma once

#include "tools/media/video/VideoPlayback.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::graphics {
class Material;
class Mesh;
class RenderTexture;
class Texture;
}  // namespace atrium::graphics

namespace atrium::media {

/// The video face over the frame-by-frame player. Each decoded frame is copied into a texture of exactly the
/// picture's size, so that the rows and columns that decoders add never show at the screen's edges. The screen fades
/// in as it plays and out as it stops; play and start requests wait a little for the player; seeks are exact.
class VideoPlaybackNative : public VideoPlayback {
public:
    static constexpr int kMaxRetries = 3;
    static constexpr float kRetrySeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.5f;
    /// The longest a seek waits for the player to be prepared, and for the frame.
    static constexpr float kSeekPrepareSeconds = 5;

    Ref<audio::AudioSource> audioSource;
    /// Its target renderer is the screen's surface.
    Ref<video::FramePlayer> videoPlayer;

    bool IsLoaded() const override;
    bool IsPlaying() const override;
    bool IsPaused() const override;
    float Time() const override;
    float Duration() const override;
    bool IsSeeking() const override { return _isSeeking; }
    void SetIsSeeking(bool seeking) override { _isSeeking = seeking; }

    void SetVolume(float volume) override;
    /// To the frame of that time, at once and without the loading indicator.
    void SeekSeconds(float seconds) override;
    /// Exactly to a time in seconds, clamped to the video; the loading indicator stands in meanwhile.
    void SeekNormalized(float seconds) override;
    void ToggleLoop(bool doLoop) override;

    /// Copies the lower left `width` × `height` of a decoded frame into `target`, sampling half a texel inside, through
    /// the clamping shader; plainly when there is none.
    static void BlitFrame(const std::shared_ptr<graphics::Texture>& frame, int width, int height,
                          graphics::RenderTexture& target);
    /// What the frames are copied into; null before the first video is prepared.
    const std::shared_ptr<graphics::RenderTexture>& FrameTexture() const { return _renderTexture; }

    void ListFields(Fields& fields) override;

protected:
    void InitVideoPlayer() override;
    void LoadVideo(const std::string& url) override;
    void PlayVideo() override;
    void PauseVideo() override;
    void StopVideo() override;
    void StartVideo() override;
    void EnableRenderTarget() override;
    void DisableRenderTarget() override;

    void OnDestroy() override;

private:
    void OnVideoPrepared(video::FramePlayer& player);
    void OnVideoStartedNative(video::FramePlayer& player);
    void OnSeekCompleted(video::FramePlayer& player);
    void OnFrameReady(video::FramePlayer& player, int64_t frame);
    void _onNativeErrorReceived(video::FramePlayer& player, const std::string& message);

    void ApplySafeTextureRect(const graphics::Texture* texture, int width, int height);
    void ApplySafeUVRect(const graphics::Texture* texture, int width, int height);
    void BlitCurrentVideoFrameToRT();
    void SeekToExactTime(float seconds);
    Task<> _seekRoutine(float target);
    void ShowFrame();
    void HideFrame();
    void _fadeTo(Color color);
    void _setAudio(bool enabled);

    Ref<graphics::Renderer> _videoPlayerRenderTarget;
    std::shared_ptr<graphics::Material> _playerMaterial;
    std::shared_ptr<graphics::RenderTexture> _renderTexture;
    /// The surface's own copy of its quad, whose texture coordinates keep inside the picture.
    std::shared_ptr<graphics::Mesh> _ownQuad;
    int _currentWidth = -1;
    int _currentHeight = -1;
    Task<> _runningSeek;
    bool _isSeeking = false;
};

}  // namespace atrium::media
