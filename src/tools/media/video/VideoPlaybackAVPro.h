#pragma once

#include "tools/media/video/VideoPlayback.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::video {
class ClipAudioOutput;
class ClipPlayer;
enum class ClipEvent;
enum class ClipError;
}  // namespace atrium::video

namespace atrium::media {

/// The video face over the clip player. The player's events drive the loading queue and the screen's events; the
/// sound goes through the screen's audio source, in the room, and videos are kept on the device.
class VideoPlaybackAVPro : public VideoPlayback {
public:
    Ref<audio::AudioSource> audioSource;
    Ref<video::ClipAudioOutput> audioOutput;
    Ref<video::ClipPlayer> videoPlayer;
    /// The screen's surface.
    Ref<graphics::Renderer> videoPlayerRenderTarget;
    /// Keep each video on the device, so that it need not come again.
    bool cacheVideos = true;

    bool IsLoaded() const override;
    bool IsPlaying() const override;
    bool IsPaused() const override;
    float Time() const override;
    float Duration() const override;
    /// This player never marks a seek.
    bool IsSeeking() const override { return _isSeeking; }
    void SetIsSeeking(bool seeking) override { _isSeeking = seeking; }

    void Init(std::shared_ptr<model::MediaNode> mediaNode) override;
    void SetVolume(float volume) override;
    /// Nothing for 0 or less.
    void SeekSeconds(float seconds) override;
    /// To a time in seconds, put into the video's length; its end goes to the last frame.
    void SeekNormalized(float seconds) override;
    void ToggleLoop(bool doLoop) override;

    void ListFields(Fields& fields) override;

protected:
    void InitVideoPlayer() override;
    void LoadVideo(const std::string& url) override;
    void PlayVideo() override;
    void PauseVideo() override;
    void StopVideo() override;
    void EnableRenderTarget() override;
    void DisableRenderTarget() override;

private:
    void OnCreate() override;

    void Call(video::ClipPlayer& player, video::ClipEvent eventType, video::ClipError errorCode);
    void ShowFrame();
    void _restoreAudioSource();
    std::string _displayName() const;

    /// The screen that it belongs to, for the log.
    Ref<scene::Node> _display;
    bool _isReady = false;
    bool _isSeeking = false;
};

}  // namespace atrium::media
