/*
 * Plays one video and takes turns with other players through the manager. An Attempt call only
 * asks; the manager answers by calling the matching Execute method, which acts on the player and
 * then raises the event that the manager is waiting for. The first picture is reported separately,
 * by OnVideoStarted.
 */
#include "tools/media/video/VRVideoPlayback.h"

#include "foundation/view/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "platform/net/Url.h"
#include "platform/video/FramePlayer.h"
#include "tools/media/video/VRVideoPlaybackManager.h"

namespace atrium::media {

void VRVideoPlayback::InitVideoPlayer() {
    if (videoPlayer) videoPlayer->SetEnabled(false);
    if (audioSource) audioSource->SetEnabled(false);
}

void VRVideoPlayback::SetVideoUrl(const std::string& url) {
    // A refused address leaves the earlier one in place.
    if (!net::IsWebAddress(url)) {
        Log::Warning("The video address of {} is not opened: only http and https are", GetNode().name);
        return;
    }
    videoPlayer->url = url;
}

void VRVideoPlayback::AttemptPlay() {
    if (auto& manager = VRVideoPlaybackManager::Instance()) manager->RequestVideoPlayback(*this);
}

void VRVideoPlayback::AttemptStop() {
    if (auto& manager = VRVideoPlaybackManager::Instance()) manager->RequestVideoStop(*this);
}

void VRVideoPlayback::AttemptPause() {
    if (auto& manager = VRVideoPlaybackManager::Instance()) manager->RequestVideoPause(*this);
}

void VRVideoPlayback::ExecutePlay() {
    StartVideo();
    // Raised as soon as play has been asked for, even if no picture is there yet, since the
    // manager makes this playback current on it.
    OnPlaybackStarted();
}

void VRVideoPlayback::ExecutePause() {
    PauseVideo();
    OnPlaybackPaused();
}

void VRVideoPlayback::ExecuteStop() {
    StopVideo();
    OnPlaybackStopped();
}

void VRVideoPlayback::TogglePlay() {
    if (videoPlayer->IsPlaying()) {
        StopVideo();
    } else {
        StartVideo();
    }
}

void VRVideoPlayback::StartVideo() {
    // A resume goes no further than Play: the player was set up by the first start, and analytics
    // does not count the same showing twice.
    if (videoPlayer->IsPaused()) {
        videoPlayer->Play();
        return;
    }
    videoPlayer->SetEnabled(true);
    // Before it plays: a prepared player tells at once.
    videoPlayer->OnStarted.Remove(this, &VRVideoPlayback::OnVideoStarted);
    // With the removal before it, two starts in a row still leave one handler.
    videoPlayer->OnStarted.Add(this, &VRVideoPlayback::OnVideoStarted);
    videoPlayer->Play();
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportVideoDisplay();
}

void VRVideoPlayback::StopVideo() {
    videoPlayer->Stop();
    // StartVideo turns the player on again.
    videoPlayer->SetEnabled(false);
}

void VRVideoPlayback::PauseVideo() {
    videoPlayer->Pause();
}

void VRVideoPlayback::OnVideoStarted(video::FramePlayer& player) {
    // Listens for one start only, so OnVideoPlaybackStarted is raised once for a full start and
    // not for a later resume.
    player.OnStarted.Remove(this, &VRVideoPlayback::OnVideoStarted);
    if (player.targetRenderer) player.targetRenderer->SetEnabled(true);
    OnVideoPlaybackStarted(player);
}

void VRVideoPlayback::ListFields(Fields& fields) {
    ATRIUM_FIELDS(audioSource, videoPlayer);
}

}  // namespace atrium::media
