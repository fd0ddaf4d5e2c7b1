/*
 * Drives a frame decoder through opening, a first frame, playing and seeking, and copies each
 * frame it reports into the render texture. Opening ends in a prepare event, which creates the
 * texture and starts a coroutine that plays until a frame arrives, pauses and reports the player
 * ready. Seeks use the same play-until-a-frame step. Coroutines and decoder events meet in
 * `_frameRendered`: a coroutine clears it before it waits, and `_onFrameReady` sets it. A shown
 * screen has the live texture while playing is intended, else the still copy if there is one.
 */
#include "tools/display/players/VideoPlayerAdapter.h"

#include <algorithm>

#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Texture.h"
#include "platform/video/FramePlayer.h"
#include "tools/display/players/VideoPictures.h"

namespace atrium::display {

void VideoPlayerAdapter::ListFields(Fields& fields) {
    ATRIUM_FIELDS(videoPlayer, audioSource, renderTarget);
}

void VideoPlayerAdapter::OnCreate() {
    if (!videoPlayer) return;
    videoPlayer->OnPrepareCompleted.Add(this, &VideoPlayerAdapter::_onPrepareCompleted);
    videoPlayer->OnLoopPointReached.Add(this, &VideoPlayerAdapter::_onLoopPointReached);
    videoPlayer->OnErrorReceived.Add(this, &VideoPlayerAdapter::_onErrorReceived);
    videoPlayer->OnFrameReady.Add(this, &VideoPlayerAdapter::_onFrameReady);
    // The frames come here, and go on to the render texture.
    videoPlayer->output = video::FramePlayer::Output::FramesOnly;
    videoPlayer->targetRenderer = {};
    videoPlayer->skipOnDrop = true;
    videoPlayer->waitForFirstFrame = true;
    videoPlayer->sendFrameReadyEvents = true;
}

void VideoPlayerAdapter::OnDestroy() {
    // Running work ends first, because the coroutines use the decoder and the textures that are
    // let go below.
    _cancelAllOperations();
    if (videoPlayer) {
        videoPlayer->OnPrepareCompleted.RemoveAll(this);
        videoPlayer->OnLoopPointReached.RemoveAll(this);
        videoPlayer->OnErrorReceived.RemoveAll(this);
        videoPlayer->OnFrameReady.RemoveAll(this);
    }
    CleanupTextures();
}

void VideoPlayerAdapter::Initialize(std::shared_ptr<model::MediaNode> media) {
    // Checked here because `_openCurrent` uses the decoder without a check of its own.
    if (!videoPlayer) {
        Log::Error("[VideoPlayerAdapter] Initialize failed - videoPlayer is null");
        OnError("VideoPlayer component is null");
        return;
    }
    _openItem(std::move(media), "VideoPlayerAdapter");
}

void VideoPlayerAdapter::_openCurrent() {
    if (videoPlayer->IsPlaying() || videoPlayer->IsPrepared()) videoPlayer->Stop();
    _configureAudioOutput();
    videoPlayer->url = _address;
    // Remembered so that the prepare event can be matched with the address asked for last.
    _expectedUrl = _address;
    videoPlayer->Prepare();
}

scene::Component* VideoPlayerAdapter::_decoder() const {
    return videoPlayer.Get();
}

void VideoPlayerAdapter::_decoderPlay() {
    videoPlayer->Play();
}

void VideoPlayerAdapter::_decoderPause() {
    if (videoPlayer) videoPlayer->Pause();
}

bool VideoPlayerAdapter::_decoderPrepared() const {
    return videoPlayer->IsPrepared();
}

void VideoPlayerAdapter::_decoderRewind() {
    if (!videoPlayer) return;
    // Our decoder closes on its own stop: a stop here goes back to the start and stays open.
    videoPlayer->Pause();
    videoPlayer->SetTime(0);
}

void VideoPlayerAdapter::_decoderClose() {
    if (videoPlayer) videoPlayer->Stop();
    _expectedUrl.clear();
}

// The decoder's news.

void VideoPlayerAdapter::_onPrepareCompleted(video::FramePlayer& player) {
    // The answer for an older address.
    if (!_expectedUrl.empty() && _expectedUrl != player.url) return;
    // Once ready, a further prepare event must not replace the texture or run the first frame
    // again.
    if (_isReady) return;
    _createRenderTexture(player.Width(), player.Height());
    if (audioSource) {
        // Opening switched the source on before the media was known; now it stays on only if there
        // is a sound track.
        audioSource->SetEnabled(player.HasAudio());
        audioSource->volume = _volume;
    }
    // Two of these routines at once would both play and pause the one decoder.
    _firstFrameRoutine.Cancel();
    _firstFrameRoutine = _initializeFirstFrame();
}

void VideoPlayerAdapter::_onFrameReady(video::FramePlayer&, int64_t) {
    _frameRendered = true;
    _lastFrameTime = Time::Now();
    _copyFrame();
}

void VideoPlayerAdapter::_onLoopPointReached(video::FramePlayer& player) {
    // A seek runs the decoder itself, so an end reached on the way is not the end of playback.
    if (_isSeeking) return;
    const double length = player.Length();
    // With a length of 60, an end reported at 57 is 3 seconds early and playback goes on, while
    // one at 58.5 counts as real. An unknown length of 0 skips this test, and the end is believed.
    if (length > 0 && length - player.Time() > kEarlyEndSeconds) {
        // Reported too early: it goes on.
        if (IntendedPlayState && !player.IsPlaying()) player.Play();
        return;
    }
    if (player.isLooping) return;
    IntendedPlayState = false;
    _stopMonitoring();
    OnFinished();
}

void VideoPlayerAdapter::_onErrorReceived(video::FramePlayer&, const std::string& message) {
    _isReady = false;
    _stopMonitoring();
    OnError(message);
}

Task<> VideoPlayerAdapter::_initializeFirstFrame() {
    // Cleared before playing, so that a frame from earlier does not end the wait. The decoder has
    // to run for a moment to deliver a picture, even if the video is to stay paused.
    _frameRendered = false;
    videoPlayer->SetTime(0);
    videoPlayer->Play();
    co_await _waitForFrame(MaxFrameWaitCount);
    co_await EndOfFrame();
    videoPlayer->Pause();
    _firstFrameRoutine = {};
    _lastFrameTime = Time::Now();
    // The exchange stands first so that it runs in every case: behind a true `_recoveryWasPlaying`
    // it would be skipped, and the old request would stay set.
    const bool wanted = std::exchange(_playWhenReady, false) || _recoveryWasPlaying;
    if (wanted) {
        IntendedPlayState = true;
        _assignTexture(_renderTexture);
    } else {
        _backupCurrentFrame();
        _assignTexture(_pausedFrameBackup ? _pausedFrameBackup : _renderTexture);
    }
    _becomeReady();
}

Task<> VideoPlayerAdapter::_waitForFrame(int frames) {
    // Ends at the first new frame or after `frames` frames, without telling which, so callers must
    // be able to go on with no new picture.
    for (int frame = 0; frame < frames && !_frameRendered; ++frame) co_await NextFrame();
}

// The picture.

void VideoPlayerAdapter::_copyFrame() {
    const video::Movie* movie = videoPlayer ? videoPlayer->GetMovie() : nullptr;
    if (movie && movie->IsPrepared() && _renderTexture) CopyPicture(*movie, *_renderTexture);
}

void VideoPlayerAdapter::SetPausedFrameBackup(const std::shared_ptr<graphics::Texture>& backup) {
    _pausedFrameBackup = nullptr;
    if (!backup) return;
    // The player keeps a copy of its own, so later changes to the caller's texture do not show
    // here. Size and format are taken over because the copy is made pixel for pixel.
    auto copy = std::make_shared<graphics::RenderTexture>(backup->Width(), backup->Height(), backup->Layout().format);
    graphics::CopyTexture(*backup, 0, 0, *copy, 0, 0);
    _pausedFrameBackup = copy;
    if (!IntendedPlayState) _assignTexture(_pausedFrameBackup);
}

void VideoPlayerAdapter::Show() {
    if (!renderTarget) return;
    renderTarget->SetEnabled(true);
    if (IntendedPlayState) {
        _assignTexture(_renderTexture);
        if (_isReady && !IsPlaying() && !_isSeeking) videoPlayer->Play();
    } else {
        _assignTexture(_pausedFrameBackup ? _pausedFrameBackup : _renderTexture);
    }
}

void VideoPlayerAdapter::Hide() {
    if (!renderTarget) return;
    // Only the picture goes: the decoder is not paused, and new frames still reach the render
    // texture, so `Show` can put up a current one.
    renderTarget->SetEnabled(false);
    _assignTexture(graphics::Texture::Black());
}

// Playing.

bool VideoPlayerAdapter::IsPlaying() const {
    return videoPlayer && videoPlayer->IsPlaying();
}

float VideoPlayerAdapter::CurrentTime() const {
    return videoPlayer ? float(videoPlayer->Time()) : 0;
}

float VideoPlayerAdapter::Duration() const {
    return videoPlayer ? float(videoPlayer->Length()) : 0;
}

void VideoPlayerAdapter::_executePlay() {
    if (renderTarget) renderTarget->SetEnabled(true);
    // The still copy may be on the screen from a pause, and the live texture has to replace it for
    // the motion to be seen.
    _assignTexture(_renderTexture);
    videoPlayer->Play();
    _startMonitoring();
    OnStarted();
}

void VideoPlayerAdapter::SetLoop(bool loop) {
    _isLooping = loop;
    if (videoPlayer) videoPlayer->isLooping = loop;
}

void VideoPlayerAdapter::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    if (audioSource) audioSource->volume = _volume;
}

void VideoPlayerAdapter::_configureAudioOutput() {
    videoPlayer->audioOutput = audioSource;
    if (!audioSource) return;
    audioSource->SetEnabled(true);
    audioSource->volume = _volume;
}

// Seeking.

Task<> VideoPlayerAdapter::_seek(float target) {
    _isSeeking = true;
    OnSeekStarted();
    const bool wanted = _playAfterSeek;
    videoPlayer->Pause();
    _frameRendered = false;
    videoPlayer->SetTime(target);
    // Played even when the seek is to end paused, since the wait below needs a frame to be
    // delivered.
    videoPlayer->Play();
    co_await _waitForFrame(MaxFrameWaitCount);
    co_await EndOfFrame();
    _seekRoutine = {};
    // The flag is read again after the waits, so a request to play that was withdrawn meanwhile no
    // longer counts.
    const bool plays = wanted && _playAfterSeek;
    _playAfterSeek = false;
    // All seek state is settled before the events are raised, so a handler that asks finds the
    // seek over.
    _isSeeking = false;
    _lastFrameTime = Time::Now();
    if (plays) {
        IntendedPlayState = true;
        if (!IsPlaying()) videoPlayer->Play();
        _startMonitoring();
        OnSeekCompleted();
        OnStarted();
    } else {
        IntendedPlayState = false;
        videoPlayer->Pause();
        // The still is taken and shown before `OnSeekCompleted`, which promises that the new
        // picture is on the screen.
        _backupCurrentFrame();
        _assignTexture(_pausedFrameBackup);
        OnSeekCompleted();
        OnPaused();
    }
}

Task<> VideoPlayerAdapter::_seekToExactFrame(float target) {
    _isSeeking = true;
    OnSeekStarted();
    videoPlayer->Pause();
    _frameRendered = false;
    // Starts a second early and plays up to the target: for 12.5 it begins at 11.5, for 0.4 at 0.
    videoPlayer->SetTime(std::max(0.f, target - 1));
    videoPlayer->Play();
    co_await _waitForFrame(MaxFrameWaitCount);
    co_await EndOfFrame();
    // Plays on to the target, for a bounded number of frames: a decoder that stalls would hold the seek for good.
    for (int frame = 0; frame < MaxFastForwardIterations && CurrentTime() < target - kFrameTolerance; ++frame) {
        if (!IsPlaying()) videoPlayer->Play();
        co_await NextFrame();
    }
    // If the frames ran out before the target was reached, it jumps the rest of the way.
    if (CurrentTime() < target - kFrameTolerance) videoPlayer->SetTime(target);
    videoPlayer->Pause();
    _frameRendered = false;
    // Gives a late frame up to 30 frames to arrive; without one, the still is made from the
    // picture copied last.
    co_await _waitForFrame(30);
    co_await EndOfFrame();
    _seekRoutine = {};
    _isSeeking = false;
    _lastFrameTime = Time::Now();
    _backupCurrentFrame();
    _assignTexture(_pausedFrameBackup);
    OnSeekCompleted();
    OnPaused();
}

}  // namespace atrium::display
