/*
 * Moves the clip to a new position and ties its sound to whether the clip should be heard. A seek
 * runs as a coroutine over many frames: it asks the decoder to jump, waits a bounded number of
 * frames, then either plays on or leaves a settled still. The sound is silenced while the decoder
 * runs just to produce a picture, and it fades when the screen is occluded or comes back. Both
 * parts depend on _isPausedForOcclusion and IntendedPlayState, which decide whether the decoder is
 * started and whether the volume returns.
 */
#include <algorithm>
#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/video/ClipPlayer.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/players/VideoPictures.h"

// Seeking and the sound.
namespace atrium::display {

// Seeking.

void AVProPlayerAdapter::_cancelSeek() {
    _isWaitingForTextureUpdate = false;
    if (!_seekRoutine.IsRunning()) return;
    DecoderAdapter::_cancelSeek();
    // An interrupted seek may leave the decoder playing silently, or at four times the speed in an
    // exact seek, so the rate returns to 1 and the decoder is paused. The base call comes first,
    // so the cancelled coroutine cannot start it again.
    if (video::ClipControl* control = mediaPlayer ? mediaPlayer->Control() : nullptr) {
        control->SetPlaybackRate(1);
        if (control->IsPlaying()) mediaPlayer->Pause();
    }
    _unmuteAfterDecoding();
}

// Tests before it waits, so a decoder that has already landed costs no frame. It also returns when
// the frames run out, so callers cannot take a finished seek for granted.
Task<> AVProPlayerAdapter::_waitWhileDecoderSeeks(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        video::ClipControl* control = mediaPlayer->Control();
        if (!control || !control->IsSeeking()) co_return;
        co_await NextFrame();
    }
}

// Returns at the first test if _frameRendered is still set from before, so callers clear it first.
Task<> AVProPlayerAdapter::_waitForNewFrame(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        _checkForNewFrame();
        if (_frameRendered) co_return;
        co_await NextFrame();
    }
}

// Copies the picture on each frame until the decoder's frame count moves, then five times more
// with four waits in between. A count that stands still ends the first loop after 60 frames.
Task<> AVProPlayerAdapter::_waitForChangedPicture() {
    const int64_t stamp = _decoderFrameCount();
    for (int frame = 0; frame < kTextureSettleFrames && _decoderFrameCount() == stamp; ++frame) {
        _blitToRenderTexture();
        co_await NextFrame();
    }
    for (int frame = 0; frame < 5; ++frame) {
        _blitToRenderTexture();
        if (frame < 4) co_await NextFrame();
    }
}

void AVProPlayerAdapter::_finishSeek() {
    _textureWaitFrames = 0;
    _isWaitingForTextureUpdate = true;
    _isSeeking = false;
    OnSeekCompleted();
}

Task<> AVProPlayerAdapter::_seek(float target) {
    _isSeeking = true;
    OnSeekStarted();
    const bool wanted = _playAfterSeek;
    _frameRendered = false;
    mediaPlayer->Control()->SeekFast(target);
    co_await _waitWhileDecoderSeeks(MaxFrameWaitCount);
    _seekRoutine = {};
    // Pause clears _playAfterSeek while the seek waits, so a clip that was to play on comes to
    // rest instead.
    const bool plays = wanted && _playAfterSeek;
    _playAfterSeek = false;
    _lastFrameTime = Time::Now();
    // Out of sight, the sought place is where the clip goes on from, or stands.
    if (_isPausedForOcclusion) _pauseForOcclusionAt(target);
    if (plays) {
        IntendedPlayState = true;
        // Out of sight the decoder is not started: the intention is recorded and the position
        // already counts from the target, so the seek completes without OnStarted.
        if (_isPausedForOcclusion) {
            _isSeeking = false;
            OnSeekCompleted();
            co_return;
        }
        _unmuteAfterDecoding();
        if (!IsPlaying()) mediaPlayer->Play();
        _startMonitoring();
        _finishSeek();
        OnStarted();
        co_return;
    }
    IntendedPlayState = false;
    if (wanted) {
        if (IsPlaying()) mediaPlayer->Pause();
        _blitToRenderTexture();
        co_await _waitForChangedPicture();
    } else {
        // The decoder shows the sought frame only once it has decoded forward to it, silently.
        _frameRendered = false;
        _muteForDecoding();
        if (!IsPlaying()) mediaPlayer->Play();
        co_await _waitForNewFrame(MaxFrameWaitCount);
        mediaPlayer->Pause();
        _unmuteAfterDecoding();
        // Playing forward to get a frame has carried the decoder past the target, so it is sent
        // back before the final picture is taken.
        mediaPlayer->Control()->SeekFast(target);
        co_await _waitWhileDecoderSeeks(MaxFrameWaitCount);
        _blitToRenderTexture();
        co_await _waitForChangedPicture();
    }
    // The still is copied from the render texture, so it has to follow the last blit.
    _keepStill();
    _finishSeek();
    OnPaused();
}

Task<> AVProPlayerAdapter::_seekToExactFrame(float target) {
    _isSeeking = true;
    OnSeekStarted();
    video::ClipControl* control = mediaPlayer->Control();
    const video::ClipInfo* info = mediaPlayer->Info();
    const double rate = info ? info->GetFrameRate() : 0;
    // With a known frame rate the seek goes by frame number: at 25 frames a second, 0.5 s gives
    // 12.5 and so frame 12, while 1.5 s gives 37.5 and so frame 38. Otherwise it goes by time and
    // may land short.
    const bool byFrame = rate > 0 && control;
    if (byFrame) {
        // Halves go to the even neighbour.
        control->SeekToFrame(int64_t(std::nearbyint(double(target) * rate)));
    } else if (control) {
        control->SeekFast(target);
    }
    co_await _waitWhileDecoderSeeks(MaxFrameWaitCount);
    _muteForDecoding();
    _frameRendered = false;
    if (!IsPlaying()) mediaPlayer->Play();
    co_await _waitForNewFrame(MaxFrameWaitCount);
    // Catches up by playing silently at four times the speed. If a seek to 10 s lands at 8 s,
    // about half a second of playing brings the clip to 9.96 s, which is within the tolerance.
    if (!byFrame && CurrentTime() < target - kFrameTolerance) {
        SetPlaybackRate(4);
        if (!IsPlaying()) mediaPlayer->Play();
        int frames = 0;
        for (; frames < MaxFastForwardIterations && CurrentTime() < target - kFrameTolerance; ++frames) {
            if (!IsPlaying()) mediaPlayer->Play();
            co_await NextFrame();
        }
        // The loop also ends after 600 frames, so the position is tested again before the direct
        // seek is used as a last resort.
        if (CurrentTime() < target - kFrameTolerance) {
            if (control = mediaPlayer->Control(); control) control->SeekFast(target);
            co_await _waitWhileDecoderSeeks(60);
        }
        SetPlaybackRate(1);
    }
    mediaPlayer->Pause();
    _unmuteAfterDecoding();
    // Cleared again, or the wait below would return on the frame seen before the pause.
    _frameRendered = false;
    co_await _waitForNewFrame(5);
    _blitToRenderTexture();
    _seekRoutine = {};
    _isSeeking = false;
    _lastFrameTime = Time::Now();
    _keepStill();
    _textureWaitFrames = 0;
    _isWaitingForTextureUpdate = true;
    OnSeekCompleted();
    OnPaused();
}

// The health watchdog leaves a screen out of sight alone, and a hidden one counts as fresh.
bool AVProPlayerAdapter::_skipsHealthCheck() {
    if (_isPausedForOcclusion) return true;
    if (_isHidden) {
        // Without this stamp, a screen hidden for ten seconds would exceed the three allowed at
        // its first check after being shown, and the video would be reopened.
        _lastFrameTime = Time::Now();
        return true;
    }
    _checkForNewFrame();
    return false;
}

// The sound.

void AVProPlayerAdapter::SetVolume(float volume) {
    // The wanted volume is stored even when it is not applied: setting 0.8 on a paused clip sends
    // 0 to the outputs, and _unmuteAfterDecoding brings the 0.8 back once the clip is meant to
    // play.
    _volume = std::clamp(volume, 0.f, 1.f);
    const float effective = IntendedPlayState ? _volume : 0;
    if (mediaPlayer) mediaPlayer->audioVolume = effective;
    if (audioSource) {
        audioSource->volume = effective;
        audioSource->mute = effective == 0;
    }
}

void AVProPlayerAdapter::_configureAudioOutput() {
    if (!mediaPlayer) return;
    mediaPlayer->audioVolume = _volume;
    if (!audioSource) return;
    mediaPlayer->audioMode = video::ClipAudioMode::Scene;
    // An output already on the node is reused, so configuring again for a later item does not add
    // a second one.
    Ref<video::ClipAudioOutput> output = mediaPlayer->Get<video::ClipAudioOutput>();
    if (!output) output = mediaPlayer->GetNode().Add<video::ClipAudioOutput>();
    output->player = mediaPlayer;
    output->source = audioSource;
    output->SetEnabled(true);
    audioSource->SetEnabled(true);
    audioSource->volume = _volume;
    audioSource->mute = _volume == 0;
}

void AVProPlayerAdapter::_muteForDecoding() {
    if (audioSource) {
        audioSource->mute = true;
        audioSource->volume = 0;
    }
    if (mediaPlayer) mediaPlayer->audioVolume = 0;
}

void AVProPlayerAdapter::_unmuteAfterDecoding() {
    // A seek may end while the clip is paused or out of sight; the sound then stays off.
    if (_isPausedForOcclusion || !IntendedPlayState) return;
    if (audioSource) {
        audioSource->volume = _volume;
        audioSource->mute = _volume == 0;
    }
    if (mediaPlayer) mediaPlayer->audioVolume = _volume;
}

void AVProPlayerAdapter::_disableAudioIfNotAvailable() {
    if (audioSource) audioSource->volume = HasAudio() ? _volume : 0;
}

// The position is held from this moment, although the decoder plays on until the fade ends. A
// running fade-in is cancelled because both fades write the same volumes.
bool AVProPlayerAdapter::PauseDecoderForOcclusion() {
    if (!mediaPlayer || !mediaPlayer->Control() || !IsPlaying()) return false;
    _pauseForOcclusionAt(CurrentTime());
    _fadeInRoutine.Cancel();
    _fadeInRoutine = {};
    _fadeOutRoutine.Cancel();
    _fadeOutRoutine = _fadeOutAndPauseDecoder();
    return true;
}

// Pauses at once, without a fade, and refuses a decoder that is already held back, so the noted
// position is not replaced.
bool AVProPlayerAdapter::PauseDecoderForDistance() {
    if (_isPausedForOcclusion || !mediaPlayer || !mediaPlayer->Control() || !IsPlaying()) return false;
    _pauseForOcclusionAt(CurrentTime());
    _muteForDecoding();
    mediaPlayer->Pause();
    return true;
}

void AVProPlayerAdapter::_finishOutOfSightAtTheEnd() {
    const float duration = Duration();
    // A duration of 0 or less gives no end to reach, and a running seek is left to set the
    // position itself.
    if (!IntendedPlayState || _isLooping || _isSeeking || duration <= 0 || CurrentTime() < duration) return;
    _pauseForOcclusionAt(duration);
    IntendedPlayState = false;
    _stopMonitoring();
    OnFinished();
}

// Position and start time belong together: moving the position without restarting the clock would
// count the time already passed once more.
void AVProPlayerAdapter::_pauseForOcclusionAt(float position) {
    _occlusionPausePosition = position;
    _occlusionVirtualStartTime = Time::Real();
    _isPausedForOcclusion = true;
}

// Each volume falls from its own level along a cubic curve: halfway, at 1.5 s, the factor is
// 0.125, so 0.8 has become 0.1. If both are silent already, the decoder is paused without waiting.
Task<> AVProPlayerAdapter::_fadeOutAndPauseDecoder() {
    const float sourceStart = audioSource ? audioSource->volume : 0;
    const float decoderStart = mediaPlayer ? mediaPlayer->audioVolume : 0;
    if (sourceStart > 0 || decoderStart > 0) {
        for (float elapsed = 0;;) {
            co_await NextFrame();
            elapsed += Time::Delta();
            if (elapsed >= kFadeOutSeconds) break;
            const float f = std::pow(1 - std::min(1.f, elapsed / kFadeOutSeconds), 3.f);
            if (audioSource) audioSource->volume = f * sourceStart;
            if (mediaPlayer) mediaPlayer->audioVolume = f * decoderStart;
        }
    }
    if (audioSource) {
        audioSource->mute = true;
        audioSource->volume = 0;
    }
    if (mediaPlayer) {
        mediaPlayer->audioVolume = 0;
        mediaPlayer->Pause();
    }
    _fadeOutRoutine = {};
}

void AVProPlayerAdapter::_resumeFromOcclusion() {
    _fadeOutRoutine.Cancel();
    _fadeOutRoutine = {};
    // A decoder still playing was caught during its fade-out and needs no seek. Otherwise the
    // position is read before the flag is cleared, because CurrentTime answers for the decoder
    // afterwards: stopped at 10 s with the clip at 25 s, it seeks to 25.
    if (!IsPlaying()) {
        const float position = CurrentTime();
        _isPausedForOcclusion = false;
        // Paused out of sight, the picture still shows where the decoder stopped: it goes to where the clip stands.
        const bool moved = std::abs(CurrentTime() - position) > kFrameTolerance;
        if ((IntendedPlayState || moved) && _isReady && !_isSeeking) Seek(position);
    } else {
        _isPausedForOcclusion = false;
    }
    _startFadeIn();
}

void AVProPlayerAdapter::_startFadeIn() {
    if (!audioSource) return;
    _fadeInRoutine.Cancel();
    _fadeInRoutine = _fadeInAudio();
}

Task<> AVProPlayerAdapter::_fadeInAudio() {
    // Starts from the present volume, so a fade-out cut short does not jump. From 0.2 towards 0.8,
    // halfway through gives 0.2 + 0.125 * 0.6 = 0.275. The decoder's own volume goes to the target
    // at once, and the source alone is ramped.
    const float start = audioSource->volume;
    const float target = IntendedPlayState ? _volume : 0;
    if (mediaPlayer) mediaPlayer->audioVolume = target;
    if (target == 0) {
        _fadeInRoutine = {};
        co_return;
    }
    audioSource->mute = false;
    for (float elapsed = 0;;) {
        co_await NextFrame();
        elapsed += Time::Delta();
        if (elapsed >= kFadeInSeconds) break;
        const float f = std::pow(std::min(1.f, elapsed / kFadeInSeconds), 3.f);
        audioSource->volume = start + f * (target - start);
    }
    audioSource->volume = target;
    _fadeInRoutine = {};
}

}  // namespace atrium::display
