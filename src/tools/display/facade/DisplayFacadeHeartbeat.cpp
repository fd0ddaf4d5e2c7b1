// Keeping playing videos together: the master's heartbeat, the followers' drift measurement, the gentle correction
// by playback rate and the hard resynchronisation by the master's whole state.

#include <cmath>
#include <utility>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/MediaSnapshot.h"

namespace atrium::display {

using model::MediaType;

namespace {

constexpr int32_t kStaleHeartbeatMs = 5000;
constexpr float kStaleTargetSeconds = 10;
constexpr float kSyncSeekLimitSeconds = 10;
constexpr float kTextureWaitSeconds = 5;
constexpr float kNewFrameWaitSeconds = 3;
constexpr double kHardSyncLimitSeconds = 15;

}  // namespace

// The master's heartbeat.

void DisplayFacade::StartHeartbeat() {
    if (!_isRoomMaster()) return;
    _heartbeat.Cancel();
    _heartbeat = _heartbeatRoutine();
}

void DisplayFacade::StopHeartbeat() {
    _heartbeat.Cancel();
    _heartbeat = {};
}

bool DisplayFacade::_endWaitOnceTheClipHasPlayedOut() {
    // Out of sight, a screen that waits to play runs the room's clip by the clock. Once the clock has passed the end
    // of a clip that does not loop, the clip has played out for the room, and stands at its end, as the others' does.
    if (!_autoPlayOnLoad || !_hasTarget || !_isVideo() || !playbackManager->IsReady() ||
        playbackManager->IntendedIsPlaying() || playbackManager->IsLooping())
        return false;
    const float duration = playbackManager->Duration();
    if (duration <= 0 || _extrapolatedMasterTime() < duration) return false;
    _autoPlayOnLoad = false;
    _syncedTimestamp = duration;
    _hasSyncedTimestamp = true;
    if (!playbackManager->IsSeeking()) SeekLocal(_bound(duration));
    return true;
}

bool DisplayFacade::_playsHere() const {
    // A decoder paused for a screen out of sight plays on by its clock.
    return playbackManager->IsPlaying() || (playbackManager->IntendedIsPlaying() && !playbackManager->IsSeeking() &&
                                            mediaManager->IsVideoDecoderPausedForOcclusion());
}

Task<> DisplayFacade::_heartbeatRoutine() {
    co_await RealSeconds(HeartbeatIntervalSeconds);
    while (true) {
        if (!_isRoomMaster()) co_return;
        _endWaitOnceTheClipHasPlayedOut();
        if (ShouldIgnoreNetworkBroadcasts()) {
            // The master's own screen shows a zone's media: the room's video is the snapshot's, and beats only while
            // it plays there.
            auto snapshot = globalMediaTracker && globalMediaTracker->HasSnapshot() ? _snapshot() : nullptr;
            if (snapshot && snapshot->Media && snapshot->Media->MediaType == MediaType::Video &&
                snapshot->GetCurrentPlayState() && displaySyncManager) {
                displaySyncManager->BroadcastVideoTimestamp(snapshot->GetCurrentTimestamp(), _serverTimestamp(), true);
            }
        } else if (mediaManager->GetActivePlayer() && _isVideo() && displaySyncManager &&
                   (_playsHere() || _autoPlayOnLoad)) {
            const float time = _playsHere() ? playbackManager->CurrentTime() : _boundedExtrapolatedMasterTime();
            displaySyncManager->BroadcastVideoTimestamp(time, _serverTimestamp(), true);
        }
        co_await RealSeconds(HeartbeatIntervalSeconds);
    }
}

void DisplayFacade::_handleVideoTimestampRequested(int actor) {
    if (!_isRoomMaster() || !displaySyncManager) return;
    if (ShouldIgnoreNetworkBroadcasts()) {
        auto snapshot = globalMediaTracker && globalMediaTracker->HasSnapshot() ? _snapshot() : nullptr;
        if (!snapshot || !snapshot->Media || snapshot->Media->MediaType != MediaType::Video) return;
        displaySyncManager->SendVideoTimestampTo(actor, snapshot->GetCurrentTimestamp(), _serverTimestamp(),
                                                 snapshot->GetCurrentPlayState());
        return;
    }
    if (!_isVideo()) return;
    const bool intends = playbackManager && playbackManager->IntendedIsPlaying();
    if (_autoPlayOnLoad && !intends) {
        displaySyncManager->SendVideoTimestampTo(actor, _boundedExtrapolatedMasterTime(), _serverTimestamp(), true);
        return;
    }
    displaySyncManager->SendVideoTimestampTo(actor, playbackManager ? playbackManager->CurrentTime() : 0.f,
                                             _serverTimestamp(), intends);
}

// Measuring drift.

void DisplayFacade::_handleHeartbeatTimestamp(float masterTimestamp, int32_t serverTimestamp, bool masterIsPlaying) {
    if (ShouldIgnoreNetworkBroadcasts() || _isRoomMaster() || !stateMachine || !_isVideo()) return;
    if (!mediaManager->GetActivePlayer()) return;
    if (_videoSyncState == VideoSyncState::Syncing) return;
    if (_videoSyncState == VideoSyncState::Cooldown) {
        _setTarget(masterTimestamp, serverTimestamp, masterIsPlaying);
        return;
    }
    if (!playbackManager->IsPlaying() || !masterIsPlaying || playbackManager->IsSeeking()) return;
    // Unsigned: a stamp from the future reads as very old.
    const uint32_t age = uint32_t(_serverTimestamp()) - uint32_t(serverTimestamp);
    if (age > uint32_t(kStaleHeartbeatMs)) return;
    _setTarget(masterTimestamp, serverTimestamp, true);
    const float ahead = _signedDrift(masterTimestamp + float(age) / 1000.f);
    const float drift = std::abs(ahead);
    if (drift > MaxSpeedCorrectionDrift) {
        _lastDriftSample.reset();
        RequestHardSyncFromMaster();
    } else if ((drift > SpeedCorrectionThreshold ||
                _driftByNextHeartbeat(ahead, serverTimestamp) > SpeedCorrectionThreshold) &&
               !_driftCorrection.IsRunning()) {
        _lastDriftSample.reset();
        _startDriftCorrection();
    }
}

float DisplayFacade::_driftByNextHeartbeat(float ahead, int32_t serverTimestamp) {
    // Measured at the normal rate only: a correction in between says nothing of how this player's clock runs.
    const std::optional<DriftSample> last =
        std::exchange(_lastDriftSample,
                      _driftCorrection.IsRunning() ? std::nullopt : std::optional(DriftSample{ahead, serverTimestamp}));
    if (!last || _driftCorrection.IsRunning()) return std::abs(ahead);
    const float seconds = float(ServerTimeDelta(last->serverTimestamp, serverTimestamp)) / 1000.f;
    if (seconds < HeartbeatIntervalSeconds / 2 || seconds > 3 * HeartbeatIntervalSeconds) return std::abs(ahead);
    // A clock that runs steadily fast or slow gains as much again by the next heartbeat; a jump (a seek, a stall) is
    // no such trend.
    const float gained = (ahead - last->ahead) * HeartbeatIntervalSeconds / seconds;
    if (std::abs(gained) >= SpeedCorrectionThreshold) return std::abs(ahead);
    return std::abs(ahead + gained);
}

float DisplayFacade::_signedDrift(float expected) const {
    float difference = expected - playbackManager->CurrentTime();
    // A looping video that the master has taken round its seam is a little ahead, not a whole clip behind.
    const float duration = playbackManager->Duration();
    if (playbackManager->IsLooping() && duration > 0) {
        difference = std::fmod(difference, duration);
        if (difference > duration / 2) difference -= duration;
        if (difference < -duration / 2) difference += duration;
    }
    return difference;
}

// The gentle correction.

void DisplayFacade::_startDriftCorrection() {
    _driftCorrection.Cancel();
    _driftCorrection = _driftCorrectionRoutine();
}

void DisplayFacade::StopDriftCorrection() {
    _driftCorrection.Cancel();
    _driftCorrection = {};
    RestoreNormalPlaybackRate();
}

void DisplayFacade::RestoreNormalPlaybackRate() {
    if (playbackManager) playbackManager->SetPlaybackRate(1);
}

Task<> DisplayFacade::_driftCorrectionRoutine() {
    while (true) {
        if (_isRoomMaster() || !_isVideo() || _videoSyncState != VideoSyncState::Idle) break;
        if (!playbackManager->IsPlaying()) {
            if (!playbackManager->IntendedIsPlaying()) break;
        } else if (!playbackManager->IsSeeking()) {
            const int32_t ageMs = int32_t(uint32_t(_serverTimestamp()) - uint32_t(_targetServerTimestamp));
            const float age = float(ageMs) / 1000.f;
            if (age >= 0 && age <= kStaleTargetSeconds) {
                const float ahead = _signedDrift(_targetMasterTime + (_masterIsPlayingForDrift ? age : 0.f));
                const float drift = std::abs(ahead);
                if (drift <= SpeedCorrectionTarget || drift > MaxSpeedCorrectionDrift) break;
                const bool audio = playbackManager->HasAudio();
                const float step = std::clamp(2 * drift, 0.01f, audio ? 0.05f : 0.5f);
                float rate = ahead > 0 ? 1 + step : 1 - step;
                rate = audio ? std::clamp(rate, MinPlaybackRate, MaxPlaybackRate)
                             : std::clamp(rate, NoAudioMinPlaybackRate, NoAudioMaxPlaybackRate);
                playbackManager->SetPlaybackRate(rate);
            }
        }
        co_await Seconds(DriftCheckIntervalSeconds);
    }
    RestoreNormalPlaybackRate();
}

// The hard resynchronisation.

void DisplayFacade::RequestHardSyncFromMaster() {
    if (_videoSyncState == VideoSyncState::Syncing) {
        // What the screen is putting in place was told before, perhaps by a master who has gone since, and with a
        // decision that never became the room's: it asks the master again once it is done.
        _noteMissedDecision();
        return;
    }
    _hardSync.Cancel();
    _hardSync = _hardSyncRoutine();
}

Task<> DisplayFacade::_hardSyncRoutine() {
    // A resynchronisation that restarts during its cool-down is not ended by the old one's.
    CancelCalls("HardSyncCooldown");
    _setVideoSyncState(VideoSyncState::Syncing);
    StopDriftCorrection();
    _hasPendingPlay = false;
    _hasPendingSeek = false;
    _cancelPendingPause();
    _cancelPendingSeekAfterLoad();
    _cancelPauseSeekWait(false);
    mediaManager->SuppressAutoShow();
    mediaManager->HideActivePlayer();
    playbackManager->MuteAudio();
    if (playbackManager->IntendedIsPlaying()) playbackManager->Pause();
    mediaManager->ShowLoadingIndicator();
    if (displaySyncManager) displaySyncManager->RequestCurrentState();
    const double start = Time::Real();
    float elapsed = 0;
    auto withinLimits = [&] {
        return elapsed < kSyncSeekLimitSeconds && _videoSyncState == VideoSyncState::Syncing &&
               Time::Real() - start < kHardSyncLimitSeconds;
    };
    auto seekPending = [&] { return _seekAfterLoad.IsRunning() || _hasPendingSeek; };
    while (!seekPending() && withinLimits()) {
        co_await NextFrame();
        elapsed += Time::Delta();
    }
    while (seekPending() && withinLimits()) {
        co_await NextFrame();
        elapsed += Time::Delta();
    }
    if (playbackManager->IsWaitingForTextureUpdate() && Time::Real() - start < kHardSyncLimitSeconds) {
        float waited = 0;
        while (playbackManager->IsWaitingForTextureUpdate() && waited < kTextureWaitSeconds &&
               _videoSyncState == VideoSyncState::Syncing && Time::Real() - start < kHardSyncLimitSeconds) {
            co_await NextFrame();
            waited += Time::Delta();
        }
    }
    if (!IsDisplayOccluded() && playbackManager->IntendedIsPlaying()) playbackManager->UnmuteAudio();
    mediaManager->ClearSuppressAutoShow();
    mediaManager->ShowActivePlayer();
    if (Time::Real() - start < kHardSyncLimitSeconds && playbackManager->IntendedIsPlaying() &&
        _videoSyncState == VideoSyncState::Syncing && !IsDisplayOccluded()) {
        const double lastFrame = playbackManager->LastFrameTime();
        float waited = 0;
        while (playbackManager->LastFrameTime() <= lastFrame && waited < kNewFrameWaitSeconds &&
               _videoSyncState == VideoSyncState::Syncing && !IsDisplayOccluded() &&
               Time::Real() - start < kHardSyncLimitSeconds) {
            co_await NextFrame();
            waited += Time::Delta();
        }
    }
    mediaManager->HideLoadingIndicator();
    NotifyPlayStateChanged();
    _setVideoSyncState(VideoSyncState::Cooldown);
    CancelCalls("HardSyncCooldown");
    CallAfter("HardSyncCooldown", SyncCooldownSeconds, Action<>{[this] {
                  _setVideoSyncState(VideoSyncState::Idle);
                  if (playbackManager && playbackManager->IntendedIsPlaying() && !_isRoomMaster() && _isVideo() &&
                      !_driftCorrection.IsRunning()) {
                      _startDriftCorrection();
                  }
              }});
}

}  // namespace atrium::display
