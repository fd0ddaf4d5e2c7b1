/*
 * Runs a ClipPlayer as a video face. Commands go to the player, and its events come back through
 * Call, which updates the loading queue, the surface, the sound and the display events. The first
 * frame is the turning point: it marks the video ready, frees the queue and plays if that was
 * asked for meanwhile. StopVideo closes the medium, so a stopped video has to go through Init
 * again before it can play.
 */
#include "tools/media/video/VideoPlaybackAVPro.h"

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Resources.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/MediaCache.h"

namespace atrium::media {

using video::ClipError;
using video::ClipEvent;

bool VideoPlaybackAVPro::IsLoaded() const {
    // An open medium is not enough: _isReady comes with the first frame and is cleared by
    // StopVideo and InitVideoPlayer.
    return videoPlayer && videoPlayer->Control() && videoPlayer->MediaOpened() && _isReady;
}

bool VideoPlaybackAVPro::IsPlaying() const {
    return videoPlayer && videoPlayer->Control() && videoPlayer->Control()->IsPlaying();
}

bool VideoPlaybackAVPro::IsPaused() const {
    return videoPlayer && videoPlayer->Control() && videoPlayer->Control()->IsPaused();
}

float VideoPlaybackAVPro::Time() const {
    return videoPlayer && videoPlayer->Control() ? float(videoPlayer->Control()->GetCurrentTime()) : 0;
}

float VideoPlaybackAVPro::Duration() const {
    // 0 until the player has its info, which CalculateTimestamp takes as having no length.
    return videoPlayer && videoPlayer->Info() ? float(videoPlayer->Info()->GetDuration()) : 0;
}

void VideoPlaybackAVPro::OnCreate() {
    if (audioSource && audioSource->spatialBlend > 0 && videoPlayer)
        videoPlayer->audioMode = video::ClipAudioMode::Scene;
    // Finds the nearest parent that carries a ToolDisplay component; its name is used for the log.
    for (Ref<scene::Node> node = GetNode().Parent(); node; node = node->Parent()) {
        bool isDisplay = std::ranges::any_of(node->Components(), [](scene::Component* component) {
            return scene::RegisteredName(*component) == "ToolDisplay";
        });
        if (isDisplay) {
            _display = node;
            break;
        }
    }
}

void VideoPlaybackAVPro::InitVideoPlayer() {
    VideoPlayback::InitVideoPlayer();
    if (videoPlayerRenderTarget) videoPlayerRenderTarget->SetEnabled(false);
    if (videoPlayer) {
        // This runs on every enable, so the handler is removed first; otherwise each event would
        // be handled several times.
        videoPlayer->OnEvent.Remove(this, &VideoPlaybackAVPro::Call);
        videoPlayer->OnEvent.Add(this, &VideoPlaybackAVPro::Call);
        videoPlayer->SetEnabled(false);
    }
    if (audioSource) audioSource->SetEnabled(false);
    if (audioOutput) audioOutput->SetEnabled(false);
    _isReady = false;
}

void VideoPlaybackAVPro::Init(std::shared_ptr<model::MediaNode> mediaNode) {
    // A wish to play left from the previous node is dropped. A caller who wants the new video to
    // play has to say so after Init.
    SetPlayAfterInit(false);
    VideoPlayback::Init(std::move(mediaNode));
}

void VideoPlaybackAVPro::LoadVideo(const std::string& url) {
    // Ends as a loading error so that the queue moves on.
    if (!videoPlayer || url.empty()) return OnVideoLoadingError();
    videoPlayer->SetEnabled(true);
    // An open medium is kept, so another address is opened only after StopVideo has closed the old
    // one.
    if (videoPlayer->MediaOpened()) return;
    video::MediaCache* cache = videoPlayer->Cache();
    // With caching off, a copy that was cached earlier is removed before the video is opened.
    if (!cacheVideos && cache && cache->GetCachedStatus(url) == video::CachedMediaStatus::Cached) {
        cache->RemoveMediaFromCache(url);
    }
    videoPlayer->OpenMedia(url, false);
    if (cacheVideos && cache) cache->AddMediaToCache(url, {}, {.title = VideoNode ? VideoNode->FileName : ""});
}

void VideoPlaybackAVPro::PlayVideo() {
    // Turned on again when the player says that it moves.
    if (audioSource) audioSource->SetEnabled(false);
    video::ClipControl* control = videoPlayer->Control();
    // At its end the video starts over: one of 12 s standing at 12 s goes back to frame 0. While
    // the length is still 0 this holds as well.
    if (control && Time() >= Duration()) control->SeekToFrame(0);
    videoPlayer->Play();
}

void VideoPlaybackAVPro::PauseVideo() {
    // With nothing playing, the player is only switched on and OnPaused is not raised.
    // ExecutePause still raises OnPlaybackPaused, so a manager waiting for it goes on.
    if (!IsPlaying()) {
        videoPlayer->SetEnabled(true);
        return;
    }
    videoPlayer->Pause();
    OnPaused();
}

void VideoPlaybackAVPro::StopVideo() {
    videoPlayer->Stop();
    videoPlayer->SetEnabled(false);
    if (audioSource) audioSource->SetEnabled(false);
    if (audioOutput) audioOutput->SetEnabled(false);
    if (videoPlayerRenderTarget) videoPlayerRenderTarget->SetEnabled(false);
    // Closing lets the next LoadVideo open a medium; the flags after it make IsLoaded false and
    // keep that load from playing unasked.
    videoPlayer->CloseMedia();
    _isReady = false;
    SetPlayAfterInit(false);
    OnStopped();
}

void VideoPlaybackAVPro::SetVolume(float volume) {
    videoPlayer->audioVolume = volume;
}

void VideoPlaybackAVPro::ToggleLoop(bool doLoop) {
    VideoPlayback::ToggleLoop(doLoop);
    videoPlayer->loop = doLoop;
    if (video::ClipControl* control = videoPlayer->Control()) control->SetLooping(doLoop);
}

void VideoPlaybackAVPro::SeekSeconds(float seconds) {
    // 0 does not go back to the start here; SeekNormalized does that.
    if (seconds <= 0) return;
    if (video::ClipControl* control = videoPlayer->Control()) control->SeekFast(seconds);
}

// Takes seconds, not a fraction, and brings them into the video's length. In a 10 s video, 25
// seeks to 5, while 20 becomes 10, which is the end and goes to the last frame.
void VideoPlaybackAVPro::SeekNormalized(float seconds) {
    video::ClipControl* control = videoPlayer->Control();
    if (!control) return;
    float time = CalculateTimestamp(seconds);
    // Compared with a tolerance, because both are floats.
    if (std::abs(time - Duration()) < 0.001f) {
        control->SeekToFrame(videoPlayer->Info()->GetMaxFrameNumber());
    } else {
        control->SeekFast(time);
    }
}

void VideoPlaybackAVPro::EnableRenderTarget() {
    if (videoPlayerRenderTarget) videoPlayerRenderTarget->SetEnabled(true);
}

void VideoPlaybackAVPro::DisableRenderTarget() {
    if (videoPlayerRenderTarget) videoPlayerRenderTarget->SetEnabled(false);
}

// Shows the surface and keeps the player on, touching each only if it is off.
void VideoPlaybackAVPro::ShowFrame() {
    if (videoPlayerRenderTarget && !videoPlayerRenderTarget->IsEnabled()) videoPlayerRenderTarget->SetEnabled(true);
    if (!videoPlayer->IsEnabled()) videoPlayer->SetEnabled(true);
}

void VideoPlaybackAVPro::_restoreAudioSource() {
    if (!audioSource || audioSource->IsEnabled()) return;
    // Switched on while placed in the room, a source can start out the same everywhere: it is placed again.
    float blend = audioSource->spatialBlend;
    audioSource->spatialBlend = 0;
    audioSource->SetEnabled(true);
    // Put back only after the source is on, or the switch to 0 would have no effect.
    audioSource->spatialBlend = blend;
}

std::string VideoPlaybackAVPro::_displayName() const {
    return _display ? _display->name : DisplayName();
}

void VideoPlaybackAVPro::Call(video::ClipPlayer& player, ClipEvent eventType, ClipError errorCode) {
    video::ClipControl* control = player.Control();
    // Read once for all cases. Without a control it counts as not seeking.
    const bool isSeeking = control && control->IsSeeking();
    switch (eventType) {
        case ClipEvent::ReadyToPlay: OnVideoLoadingComplete(); break;
        case ClipEvent::Started:
            // A start that comes from a seek restores only the sound; the picture and OnStarted
            // follow with FinishedSeeking.
            if (!isSeeking) {
                VideoPlaybackStarted();
                ShowFrame();
                OnVideoReady();
            }
            _restoreAudioSource();
            break;
        case ClipEvent::FirstFrameReady:
            // Set first, as IsLoaded depends on it further down.
            _isReady = true;
            // The next screen's load starts now, whether or not this one plays.
            DequeueCurrentPlayer(*this);
            // The output comes on with the first frame, but the source stays off until the player
            // reports Started or Unpaused.
            if (audioOutput && !audioOutput->IsEnabled()) audioOutput->SetEnabled(true);
            // A video that is not going to play yet shows its first frame as a still picture.
            if (control && !control->IsSeeking() && !control->IsPlaying() && !control->IsBuffering()) ShowFrame();
            if (PlayAfterInit()) PlayVideo();
            // Raised after the play request, so a listener may find the video already asked to
            // play.
            if (IsLoaded()) OnLoaded();
            break;
        case ClipEvent::FinishedPlaying: OnFinished(); break;
        case ClipEvent::Error:
            SetIndicatorText("Error.");
            OnVideoLoadingError();
            // These two errors also stop the player and close its medium, and the longer failure
            // text replaces the one set above. OnError has been raised by then, so OnStopped comes
            // after it.
            if (errorCode == ClipError::LoadFailed || errorCode == ClipError::DecodeFailed) _onErrorReceived("");
            break;
        case ClipEvent::Stalled: Log::Warning("Video playback stalled on {}", _displayName()); break;
        case ClipEvent::FinishedSeeking:
            ShowFrame();
            // Raises OnStarted as well, so a listener hears it after each finished seek, even if
            // the video is paused.
            OnVideoReady();
            break;
        case ClipEvent::Unpaused:
            if (!isSeeking) {
                ShowFrame();
                OnVideoReady();
            }
            _restoreAudioSource();
            break;
        default: break;
    }
}

void VideoPlaybackAVPro::ListFields(Fields& fields) {
    VideoPlayback::ListFields(fields);
    ATRIUM_FIELDS(audioSource, audioOutput, videoPlayer, videoPlayerRenderTarget, cacheVideos);
}

}  // namespace atrium::media
