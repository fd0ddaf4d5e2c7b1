/*
 * Plays a clip through a ClipPlayer and shows it on a renderer by way of a render texture of its
 * own, into which the decoder's pictures are copied. The decoder's events drive the opening: the
 * clip's size gives the texture, then the first frame starts a routine that plays muted until a
 * picture arrives, pauses again and reports the adapter ready. From then on OnLateUpdate copies
 * new frames while playing is intended and the screen is shown. IntendedPlayState holds what was
 * asked for, which may differ from what the decoder is doing. While the clip is paused for
 * occlusion, its position is reckoned from the clock instead of the decoder.
 */
#include "tools/display/players/AVProPlayerAdapter.h"

#include <algorithm>

#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/video/ClipPlayer.h"
#include "tools/display/players/VideoPictures.h"

// Opening, the decoder's news, the picture and playing. Seeking and the sound are in AVProPlayerAdapterSeeking.
namespace atrium::display {

void AVProPlayerAdapter::ListFields(Fields& fields) {
    ATRIUM_FIELDS(mediaPlayer, audioSource, renderTarget);
}

using video::ClipError;
using video::ClipEvent;

void AVProPlayerAdapter::OnCreate() {
    if (mediaPlayer) {
        mediaPlayer->OnEvent.Add(this, &AVProPlayerAdapter::_onDecoderEvent);
        // Our decoder opens only when told, and never plays by itself.
        mediaPlayer->targetRenderer = {};
    }
    if (renderTarget) renderTarget->OwnMaterial();
}

void AVProPlayerAdapter::OnDestroy() {
    // Comes first, so that no running routine reaches for the decoder or the textures once they
    // are given up.
    _cancelAllOperations();
    if (mediaPlayer) mediaPlayer->OnEvent.RemoveAll(this);
    CleanupTextures();
}

void AVProPlayerAdapter::Initialize(std::shared_ptr<model::MediaNode> media) {
    // Without a decoder nothing is opened and the listeners get an error. _openCurrent uses
    // mediaPlayer untested and counts on this check.
    if (!mediaPlayer) {
        Log::Error("[AVProPlayerAdapter] Initialize failed - mediaPlayer is null");
        OnError("MediaPlayer component is null");
        return;
    }
    _openItem(std::move(media), "AVProPlayerAdapter");
}

void AVProPlayerAdapter::_openCurrent() {
    // A clip that is still open is closed before the next one is opened on the same decoder.
    if (mediaPlayer->MediaOpened()) mediaPlayer->CloseMedia();
    _configureAudioOutput();
    mediaPlayer->OpenMedia(_address, false);
}

void AVProPlayerAdapter::_resetState() {
    DecoderAdapter::_resetState();
    _isPausedForOcclusion = false;
    _lastTextureFrameCount = 0;
    // The frame count is 0 while there is no movie, so -1 differs from it and marks that nothing
    // has been shown yet.
    _shownFrameCount = -1;
    _fadeOutRoutine.Cancel();
    _fadeOutRoutine = {};
    _fadeInRoutine.Cancel();
    _fadeInRoutine = {};
}

scene::Component* AVProPlayerAdapter::_decoder() const {
    return mediaPlayer.Get();
}

void AVProPlayerAdapter::_decoderPlay() {
    mediaPlayer->Play();
}

void AVProPlayerAdapter::_decoderPause() {
    if (mediaPlayer) mediaPlayer->Pause();
}

bool AVProPlayerAdapter::_decoderPrepared() const {
    // A decoder without a control counts as not prepared, whatever its movie says.
    const video::Movie* movie = mediaPlayer->Control() ? mediaPlayer->GetMovie() : nullptr;
    return movie && movie->IsPrepared();
}

void AVProPlayerAdapter::_decoderRewind() {
    if (!mediaPlayer) return;
    mediaPlayer->Stop();
    if (video::ClipControl* control = mediaPlayer->Control()) control->SeekFast(0);
}

void AVProPlayerAdapter::_decoderClose() {
    if (!mediaPlayer) return;
    mediaPlayer->Stop();
    mediaPlayer->CloseMedia();
}

// The decoder's news.

void AVProPlayerAdapter::_onDecoderEvent(video::ClipPlayer&, ClipEvent event, ClipError error) {
    switch (event) {
        case ClipEvent::ReadyToPlay: _handleReadyToPlay(); break;
        case ClipEvent::FirstFrameReady: _handleFirstFrameReady(); break;
        case ClipEvent::FinishedPlaying:
            // While seeking or looping, reaching the end is not the end of playback, so neither
            // the intention nor the listeners are touched.
            if (_isSeeking || _isLooping) break;
            // Cleared before OnFinished, so a listener sees playback as over, and one that starts
            // it again does not have its wish overwritten afterwards.
            IntendedPlayState = false;
            _stopMonitoring();
            OnFinished();
            break;
        case ClipEvent::Error: _handleError(error); break;
        // The frame clock starts anew, so the time spent paused does not count as time without a
        // picture.
        case ClipEvent::Unpaused: _lastFrameTime = Time::Now(); break;
        case ClipEvent::FinishedSeeking:
            // A finished seek counts as a rendered frame, which also ends the wait in
            // _initializeFirstFrame.
            _frameRendered = true;
            _lastFrameTime = Time::Now();
            break;
        default: break;
    }
}

void AVProPlayerAdapter::_handleReadyToPlay() {
    const video::ClipInfo* info = mediaPlayer->Info();
    // The size may still be unknown here. 1920 by 1080 makes the texture at once; a zero in either
    // leaves it to _initializeFirstFrame.
    if (info && info->GetVideoWidth() > 0 && info->GetVideoHeight() > 0) {
        _createRenderTexture(info->GetVideoWidth(), info->GetVideoHeight());
        // The new texture holds no frame yet, so the next comparison in OnLateUpdate must find a
        // difference.
        _shownFrameCount = -1;
    }
    _disableAudioIfNotAvailable();
    _configureAudioOutput();
}

void AVProPlayerAdapter::_handleFirstFrameReady() {
    // Once the adapter is ready, a further first frame is only noted. Running the routine again
    // would mute and pause a clip that may be playing.
    if (_isReady) {
        _frameRendered = true;
        _lastFrameTime = Time::Now();
        _lastTextureFrameCount = _decoderFrameCount();
        return;
    }
    // A routine left from an earlier first frame is stopped, so that two of them do not play and
    // pause the decoder against each other.
    _firstFrameRoutine.Cancel();
    _firstFrameRoutine = _initializeFirstFrame();
}

Task<> AVProPlayerAdapter::_initializeFirstFrame() {
    _frameRendered = false;
    if (!_renderTexture) {
        const video::ClipInfo* info = mediaPlayer->Info();
        if (info && info->GetVideoWidth() > 0 && info->GetVideoHeight() > 0) {
            _createRenderTexture(info->GetVideoWidth(), info->GetVideoHeight());
            _shownFrameCount = -1;
        }
    }
    // The decoder has to play to deliver a picture, and muting keeps that short run from being
    // heard.
    _muteForDecoding();
    mediaPlayer->Play();
    // The wait is bounded: when no picture comes within MaxFrameWaitCount frames, the routine goes
    // on with what it has instead of hanging.
    for (int frame = 0; frame < MaxFrameWaitCount && !_frameRendered; ++frame) {
        // Checked before the wait, so a picture that is already there costs no extra frame. With
        // the last count at 0, movie frame 0 gives count 1 and ends the loop.
        _checkForNewFrame();
        if (_frameRendered) break;
        co_await NextFrame();
    }
    co_await EndOfFrame();
    // The size may have become known while the decoder ran, so it is asked for once more.
    if (!_renderTexture) {
        const video::ClipInfo* info = mediaPlayer->Info();
        if (info && info->GetVideoWidth() > 0 && info->GetVideoHeight() > 0) {
            _createRenderTexture(info->GetVideoWidth(), info->GetVideoHeight());
        }
    }
    _blitToRenderTexture();
    // A decoder that never told its picture's size still has a picture, whose size serves.
    if (std::shared_ptr<graphics::Texture> picture = _decoderTexture(); !_renderTexture && picture) {
        _createRenderTexture(picture->Width(), picture->Height());
        _blitToRenderTexture();
    }
    // Pauses in either case; whether playing is wanted is decided only below.
    mediaPlayer->Pause();
    _firstFrameRoutine = {};
    _lastFrameTime = Time::Now();
    // The exchange stands on the left so that it runs every time: the request is used up here and
    // cannot start a later clip. A recovery from playing counts as a request too.
    const bool wanted = std::exchange(_playWhenReady, false) || _recoveryWasPlaying;
    if (wanted) {
        IntendedPlayState = true;
        _unmuteAfterDecoding();
        _assignTexture(_renderTexture ? _renderTexture : _decoderTexture());
    } else {
        _keepStill();
        // The frame kept from an earlier pause goes before the newly decoded one, so a clip that
        // stays paused does not change its picture.
        if (_pausedFrameBackup) {
            _assignTexture(_pausedFrameBackup);
        } else {
            _assignTexture(_renderTexture ? _renderTexture : _decoderTexture());
        }
    }
    // Comes last, so whoever acts on the readiness finds the intention, the sound and the picture
    // settled.
    _becomeReady();
}

void AVProPlayerAdapter::_handleError(ClipError error) {
    // Readiness is dropped at once, and the old value is kept only for the log entry below.
    const bool wasReady = std::exchange(_isReady, false);
    _stopMonitoring();
    const video::ClipControl* control = mediaPlayer->Control();
    const video::ClipInfo* info = mediaPlayer->Info();
    const int code = control ? control->GetLastExtendedErrorCode() : 0;
    const std::string name = error == ClipError::DecodeFailed ? "DecodeFailed"
                             : error == ClipError::LoadFailed ? "LoadFailed"
                                                              : "None";
    std::string details = "[AVProPlayerAdapter] Load error details:\n";
    details += fmt::format("  ErrorCode: {}\n", name);
    // The signed code is printed as unsigned for its usual hexadecimal form: -2147467259 appears
    // as 0x80004005.
    details += fmt::format("  ExtendedErrorCode (HRESULT): 0x{:08X} ({})\n", uint32_t(code), code);
    details += "  URL: " + (_currentMedia ? VideoAddressOf(*_currentMedia) : std::string("(no media)"));
    details += "\n  Player: " + (info ? info->GetPlayerDescription() : std::string("unknown"));
    details += "\n";
    details += fmt::format("  IsSeeking: {}, IntendedPlayState: {}\n", _isSeeking, IntendedPlayState);
    details += fmt::format("  IsReady (before error): {}, Time: {}s", wasReady,
                           control ? fmt::format("{:.3f}", control->GetCurrentTime()) : "");
    Log::Error("{}", details);
    // Listeners get just the short name, such as "AVPro Error: LoadFailed"; the details go to the
    // log.
    OnError("AVPro Error: " + name);
}

// The picture.

std::shared_ptr<graphics::Texture> AVProPlayerAdapter::_decoderTexture() const {
    const video::Movie* movie = mediaPlayer ? mediaPlayer->GetMovie() : nullptr;
    // Null until the movie is prepared, so callers must be ready for there being no picture.
    return movie && movie->IsPrepared() ? movie->Picture() : nullptr;
}

int64_t AVProPlayerAdapter::_decoderFrameCount() const {
    const video::Movie* movie = mediaPlayer ? mediaPlayer->GetMovie() : nullptr;
    // One more than the frame's index, so that frame 0 gives 1 and differs from the 0 that means
    // no movie.
    return movie ? movie->Frame() + 1 : 0;
}

void AVProPlayerAdapter::_checkForNewFrame() {
    const int64_t count = _decoderFrameCount();
    // Any difference counts, not just a higher number: a loop or a seek backwards may take the
    // count from 120 to 3, and that is a new picture too.
    if (count == _lastTextureFrameCount) return;
    _lastTextureFrameCount = count;
    _frameRendered = true;
    _lastFrameTime = Time::Now();
}

void AVProPlayerAdapter::_blitToRenderTexture() {
    const video::Movie* movie = mediaPlayer ? mediaPlayer->GetMovie() : nullptr;
    if (!movie || !movie->IsPrepared() || !_renderTexture) return;
    CopyPicture(*movie, *_renderTexture);
    // Remembers which frame the texture holds; OnLateUpdate copies again only when the decoder has
    // moved on from it.
    _shownFrameCount = _decoderFrameCount();
}

void AVProPlayerAdapter::_backupCurrentFrame() {
    if (!_renderTexture) return;
    // The copy comes first, so that the texture holds the latest frame when _keepStill runs.
    _blitToRenderTexture();
    _keepStill();
}

void AVProPlayerAdapter::OnLateUpdate() {
    if (_isPausedForOcclusion) _finishOutOfSightAtTheEnd();
    // After a seek the decoder's picture may lag behind, so it is copied on each update until
    // kTextureSettleFrames have passed, and only then put on the screen. Were that 3, the third
    // update would show it. Ordinary playing waits meanwhile.
    if (_isWaitingForTextureUpdate && !_seekRoutine.IsRunning() && _renderTexture && _decoderTexture()) {
        ++_textureWaitFrames;
        _blitToRenderTexture();
        if (_textureWaitFrames >= kTextureSettleFrames) {
            _lastTextureFrameCount = _decoderFrameCount();
            _lastFrameTime = Time::Now();
            _isWaitingForTextureUpdate = false;
            // A hidden screen keeps its black picture; Show assigns the texture later.
            if (!_isHidden) _assignTexture(_renderTexture);
        }
        return;
    }
    if (_isReady && IntendedPlayState && !_seekRoutine.IsRunning() && !_isHidden && _renderTexture) {
        _checkForNewFrame();
        // A frame that the watchdog saw first reaches the screen all the same: at a frame a second, it would
        // otherwise stand there for a second too long.
        if (_decoderFrameCount() != _shownFrameCount) {
            _blitToRenderTexture();
            _assignTexture(_renderTexture);
        }
    }
}

void AVProPlayerAdapter::Show() {
    _isHidden = false;
    _lastFrameTime = Time::Now();
    // While a seek's picture settles nothing is assigned here: _isHidden is already false, so
    // OnLateUpdate will show the texture when it is due.
    if (!renderTarget || _isWaitingForTextureUpdate) return;
    renderTarget->EditPropertyBlock().Clear();
    _assignTexture(_renderTexture ? _renderTexture : _decoderTexture());
    // Coming back from occlusion has its own way to resume, so the plain restart below must not
    // run as well.
    if (_isPausedForOcclusion) {
        _resumeFromOcclusion();
        return;
    }
    // Restarts a decoder that stands still although playing is intended, but leaves one alone that
    // is in the middle of a seek.
    if (IntendedPlayState && _isReady && !IsPlaying() && !_isSeeking) mediaPlayer->Play();
}

void AVProPlayerAdapter::Hide() {
    // The flag keeps OnLateUpdate from putting a new frame over the black. The decoder is not
    // paused here, so the clip's sound and position are left as they are.
    _isHidden = true;
    _assignTexture(graphics::Texture::Black());
}

// Playing.

void AVProPlayerAdapter::Play() {
    // Out of sight, the position runs on from where the pause left it.
    if (_isPausedForOcclusion && !IntendedPlayState) _pauseForOcclusionAt(CurrentTime());
    // The position is taken before this call, while IntendedPlayState is still false and
    // CurrentTime adds no elapsed time to it.
    DecoderAdapter::Play();
}

void AVProPlayerAdapter::Pause() {
    // Out of sight, the clip stops where its position had got to, which the picture shows once it is seen.
    if (_isPausedForOcclusion && IntendedPlayState) _pauseForOcclusionAt(CurrentTime());
    // CurrentTime adds the elapsed time only while IntendedPlayState is set, so the position has
    // to be taken before this call can clear it.
    DecoderAdapter::Pause();
}

bool AVProPlayerAdapter::IsPlaying() const {
    const video::ClipControl* control = mediaPlayer ? mediaPlayer->Control() : nullptr;
    return control && control->IsPlaying();
}

float AVProPlayerAdapter::Duration() const {
    const video::ClipInfo* info = mediaPlayer ? mediaPlayer->Info() : nullptr;
    return info ? float(info->GetDuration()) : 0;
}

float AVProPlayerAdapter::CurrentTime() const {
    if (_isPausedForOcclusion) {
        float time = _occlusionPausePosition;
        // Runs on only while playing is intended and no seek is under way; otherwise the position
        // stands still.
        if (IntendedPlayState && !_isSeeking) time += float(Time::Real() - _occlusionVirtualStartTime);
        const float duration = Duration();
        // Left at 50 s in a 60 s clip and looked at 15 s later, a looping clip is at 5 s and any
        // other at its end, 60 s. An unknown duration is 0 and must be kept from fmod, which would
        // yield no number.
        if (duration > 0) time = _isLooping ? std::fmod(time, duration) : std::min(time, duration);
        return time;
    }
    const video::ClipControl* control = mediaPlayer ? mediaPlayer->Control() : nullptr;
    return control ? float(control->GetCurrentTime()) : 0;
}

void AVProPlayerAdapter::_executePlay() {
    if (renderTarget) renderTarget->SetEnabled(true);
    // The decoder's own picture serves only while there is no render texture.
    if (std::shared_ptr<graphics::Texture> picture = _decoderTexture(); picture && !_renderTexture) {
        _assignTexture(picture);
    } else if (_renderTexture) {
        _assignTexture(_renderTexture);
    }
    // The first frame was decoded muted, so the sound has to be given back before the clip plays.
    _unmuteAfterDecoding();
    mediaPlayer->Play();
    _startMonitoring();
    OnStarted();
}

void AVProPlayerAdapter::SetLoop(bool loop) {
    // Kept even without a decoder, because the end-of-clip event and CurrentTime go by this flag.
    _isLooping = loop;
    if (!mediaPlayer) return;
    mediaPlayer->loop = loop;
    if (video::ClipControl* control = mediaPlayer->Control()) control->SetLooping(loop);
}

void AVProPlayerAdapter::SetPlaybackRate(float rate) {
    // Without a control the rate is dropped, not kept for later.
    if (video::ClipControl* control = mediaPlayer ? mediaPlayer->Control() : nullptr) control->SetPlaybackRate(rate);
}

bool AVProPlayerAdapter::HasAudio() const {
    const video::ClipInfo* info = mediaPlayer ? mediaPlayer->Info() : nullptr;
    return info && info->HasAudio();
}

}  // namespace atrium::display
