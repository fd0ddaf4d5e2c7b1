/*
 * Carries an item from opening to disposal and keeps it playing as long as IntendedPlayState asks
 * for it. Play, Pause and Seek record the intention first and reach the decoder through virtual
 * calls, so a request made while the decoder opens or seeks can be taken up later. One watchdog
 * restarts a halted decoder; the other reopens the item when frames stop coming, and _becomeReady
 * then leads back to the old position. The routines share the state flags, so they are cancelled
 * before those flags are reset.
 */
#include "tools/display/players/DecoderAdapter.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "tools/display/players/RenderTexturePool.h"
#include "tools/display/players/VideoPictures.h"

namespace atrium::display {

// The address is checked before anything changes, so a refused item leaves the current one as it
// was. The recovery fields are cleared here because _resetState leaves them alone; left over, they
// would make _becomeReady resume the new item at the old one's position.
bool DecoderAdapter::_openItem(std::shared_ptr<model::MediaNode> media, std::string_view player) {
    std::string error;
    std::string address = OpenableVideoAddress(media, player, error);
    if (address.empty()) {
        OnError(error);
        return false;
    }
    _currentMedia = std::move(media);
    _address = std::move(address);
    _fullRecoveryAttempts = 0;
    _recoveryWasPlaying = false;
    _recoveryTargetTime = 0;
    _cancelAllOperations();
    _resetState();
    _cleanupRenderTexture();
    _openCurrent();
    return true;
}

void DecoderAdapter::_becomeReady() {
    _isReady = true;
    // A paused clip that froze within its first 0.1 s is treated as newly opened, since there is
    // no position worth restoring.
    if (_recoveryWasPlaying || _recoveryTargetTime > kRecoveryResumeSeconds) {
        OnRecoveryCompleted();
        _recoveryRoutine = _completeRecovery();
    } else {
        _recoveryWasPlaying = false;
        _recoveryTargetTime = 0;
        OnReady();
        _startHealthMonitoring();
    }
}

// Cancelling a seek may still reach into the decoder, so this runs before the decoder is closed.
void DecoderAdapter::_cancelAllOperations() {
    _firstFrameRoutine.Cancel();
    _firstFrameRoutine = {};
    _cancelSeek();
    // The completion of a recovery goes with the rest, so that it never seeks the item that came after.
    _recoveryRoutine.Cancel();
    _recoveryRoutine = {};
    _stopMonitoring();
    _healthRoutine.Cancel();
    _healthRoutine = {};
}

void DecoderAdapter::_resetState() {
    // With _isReady off, Seek does nothing and Play merely sets _playWhenReady. Loop and volume
    // are kept for the next item.
    _isReady = _isSeeking = IntendedPlayState = _playAfterSeek = _playWhenReady = _frameRendered = false;
    _lastFrameTime = 0;
    _pausedFrameBackup = nullptr;
}

void DecoderAdapter::Dispose() {
    _cancelAllOperations();
    _decoderClose();
    _recoveryWasPlaying = false;
    _recoveryTargetTime = 0;
    _resetState();
    CleanupTextures();
}

void DecoderAdapter::Enable() {
    if (scene::Component* decoder = _decoder()) decoder->SetEnabled(true);
    SetEnabled(true);
}

void DecoderAdapter::Disable() {
    if (scene::Component* decoder = _decoder()) decoder->SetEnabled(false);
    SetEnabled(false);
}

// The picture.

void DecoderAdapter::_createRenderTexture(int width, int height) {
    // The decoder is still paused on return; starting it again is up to the caller.
    _decoderPause();
    _cleanupRenderTexture();
    _renderTexture = TakeVideoTexture(width, height);
}

void DecoderAdapter::_cleanupRenderTexture() {
    if (_renderTexture) RenderTexturePool::Current().Release(std::move(_renderTexture));
    _renderTexture = nullptr;
}

void DecoderAdapter::CleanupTextures() {
    _cleanupRenderTexture();
    _pausedFrameBackup = nullptr;
}

void DecoderAdapter::_keepStill() {
    // Without a render texture an earlier still is kept.
    if (!_renderTexture) return;
    _pausedFrameBackup = StillOf(*_renderTexture);
}

void DecoderAdapter::_assignTexture(const std::shared_ptr<graphics::Texture>& texture) {
    ShowOn(renderTarget.Get(), texture);
}

// Playing.

void DecoderAdapter::Play() {
    // Recorded before the held-back test, so a clip started out of sight plays once its screen
    // returns.
    IntendedPlayState = true;
    if (_isHeldBack()) return;
    _pausedFrameBackup = nullptr;
    if (_renderTexture) _assignTexture(_renderTexture);
    if (!_isReady) {
        _playWhenReady = true;
    } else if (_isSeeking) {
        _playAfterSeek = true;
    } else {
        _executePlay();
    }
}

void DecoderAdapter::Pause() {
    // Read before it is cleared, so that a second Pause does not take another still.
    const bool wasIntended = IntendedPlayState;
    IntendedPlayState = false;
    _playAfterSeek = false;
    _muteForDecoding();
    _stopMonitoring();
    // The running seek pauses the decoder itself and reports OnPaused when it ends.
    if (_isSeeking) return;
    if (IsPlaying()) _decoderPause();
    if (_isReady && wasIntended && _renderTexture) _backupCurrentFrame();
    OnPaused();
}

void DecoderAdapter::Stop() {
    _cancelSeek();
    _stopMonitoring();
    IntendedPlayState = _playAfterSeek = _playWhenReady = false;
    _decoderRewind();
    OnStopped();
}

// Seeking.

void DecoderAdapter::_cancelSeek() {
    // A cancelled seek does not report OnSeekCompleted.
    if (!_seekRoutine.IsRunning()) return;
    _seekRoutine.Cancel();
    _seekRoutine = {};
    _isSeeking = false;
}

void DecoderAdapter::Seek(float timestamp, std::optional<bool> playAfterSeek) {
    // A seek before the player is ready is dropped, not queued.
    if (!_isReady) return;
    _cancelSeek();
    // The default follows the intention, not IsPlaying, because cancelling the previous seek may
    // just have paused the decoder.
    _playAfterSeek = playAfterSeek.value_or(IntendedPlayState);
    _seekRoutine = _seek(ClampSeekTarget(timestamp, Duration()));
}

Task<> DecoderAdapter::SeekToExactFrame(float targetTime) {
    if (!_isReady) return {};
    _cancelSeek();
    _seekRoutine = _seekToExactFrame(ClampSeekTarget(targetTime, Duration()));
    // The caller gets the same task that is kept in _seekRoutine, so a later seek cancels what the
    // caller is waiting for.
    return _seekRoutine;
}

// The watchdogs.

void DecoderAdapter::_startMonitoring() {
    _monitorRoutine.Cancel();
    _monitorRoutine = _monitorPlayback();
}

void DecoderAdapter::_stopMonitoring() {
    _monitorRoutine.Cancel();
    _monitorRoutine = {};
}

Task<> DecoderAdapter::_monitorPlayback() {
    while (_isReady && IntendedPlayState) {
        co_await Seconds(kMonitorSeconds);
        if (_isSeeking || !_decoderPrepared()) continue;
        // The intention may have changed during the half second of waiting, so it is tested again
        // before the decoder is started.
        if (!IntendedPlayState) break;
        if (!IsPlaying() && !_isHeldBack()) _decoderPlay();
    }
    _monitorRoutine = {};
}

void DecoderAdapter::_startHealthMonitoring() {
    _healthRoutine.Cancel();
    _healthRoutine = _healthMonitor();
}

Task<> DecoderAdapter::_healthMonitor() {
    while (_isReady) {
        co_await Seconds(HealthCheckInterval);
        if (!_isReady) break;
        if (_isSeeking || !IntendedPlayState || _skipsHealthCheck()) continue;
        if (!_monitorRoutine.IsRunning()) _startMonitoring();
        if (_decoderPrepared() && !IsPlaying()) _decoderPlay();
        // With the last frame at 10 s, a check at 13 s still passes and one at 14 s starts the
        // recovery.
        if (Time::Now() - _lastFrameTime > MaxTimeSinceLastFrame) {
            // Let go of first, because the recovery cancels _healthRoutine and would otherwise
            // cancel the coroutine it is running in.
            _healthRoutine = {};
            _triggerFullRecovery();
            co_return;
        }
    }
    _healthRoutine = {};
}

void DecoderAdapter::_triggerFullRecovery() {
    if (!_currentMedia) return;
    // The count is reset when an item is opened, not after a successful recovery, so the eleventh
    // freeze of one item reports the error.
    if (++_fullRecoveryAttempts > MaxRetryAttempts) {
        OnError("Video recovery failed after multiple attempts");
        return;
    }
    // Position and intention are saved before the reset and the close wipe them out.
    _recoveryTargetTime = CurrentTime();
    _recoveryWasPlaying = IntendedPlayState;
    OnRecoveryStarted();
    _cancelAllOperations();
    _resetState();
    CleanupTextures();
    _decoderClose();
    _openCurrent();
}

Task<> DecoderAdapter::_completeRecovery() {
    // Taken and cleared in one step, so the next opening is not mistaken for a recovery.
    const float target = std::exchange(_recoveryTargetTime, 0.f);
    const bool wasPlaying = std::exchange(_recoveryWasPlaying, false);
    if (target > kRecoveryResumeSeconds) {
        // The intention is passed explicitly, since the reset has cleared IntendedPlayState.
        Seek(target, wasPlaying);
        while (_isSeeking) co_await NextFrame();
    } else if (wasPlaying) {
        _executePlay();
    }
    if (wasPlaying && _isReady && !IsPlaying()) {
        IntendedPlayState = true;
        _decoderPlay();
        _startMonitoring();
    }
    _startHealthMonitoring();
    _recoveryRoutine = {};
}

}  // namespace atrium::display
