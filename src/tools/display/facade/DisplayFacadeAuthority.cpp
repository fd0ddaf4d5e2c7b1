// Who decides: what each user operation does on the master, on a follower and on a screen by itself, and the local
// operations that carry the decisions out.

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/players/WebAddress.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"
#include "tools/display/triggers/GroupTriggerManager.h"

namespace atrium::display {

using model::MediaType;

namespace {

constexpr float kNearEndSeconds = 0.5f;
/// As far as a paused follower's picture may stand from the room's before it is sought.
constexpr float kPausedPositionTolerance = 1.0f;

}  // namespace

bool DisplayFacade::ShouldBroadcast() const {
    if (!_isOnline()) return false;
    switch (CurrentDisplaySyncMode()) {
        case SyncMode::Synchronized: return _isRoomMaster();
        case SyncMode::Asynchronous: return false;
        case SyncMode::GroupSync: return groupTriggerManager && groupTriggerManager->IsGroupMaster();
        case SyncMode::Master: return true;
    }
    return false;
}

bool DisplayFacade::ShouldRequest() const {
    if (!_isOnline()) return false;
    switch (CurrentDisplaySyncMode()) {
        case SyncMode::Synchronized: return !_isRoomMaster();
        case SyncMode::Asynchronous: return false;
        case SyncMode::GroupSync: return groupTriggerManager && !groupTriggerManager->IsGroupMaster();
        case SyncMode::Master: return false;
    }
    return false;
}

// What users do.

void DisplayFacade::Play() {
    if (_videoSyncState != VideoSyncState::Idle) return;
    if (ShouldBroadcast()) {
        const bool playing = playbackManager->IsPlaying();
        float timestamp = _hasSyncedTimestamp && !playing ? _syncedTimestamp : playbackManager->CurrentTime();
        const float duration = playbackManager->Duration();
        if (playbackManager->CanSeek() && duration > 0 && duration - timestamp < kNearEndSeconds) timestamp = 0;
        PlayLocal();
        _noteRoomsPlay(timestamp);
        displaySyncManager->BroadcastPlay(timestamp);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestPlay(playbackManager->CurrentTime());
    } else {
        PlayLocal();
    }
}

void DisplayFacade::Pause() {
    if (_videoSyncState != VideoSyncState::Idle) return;
    if (ShouldBroadcast()) {
        // A screen out of sight that waits to play keeps the room's clip running by the clock: the room stops there.
        const bool waitingToPlay = _autoPlayOnLoad && _hasTarget && _isVideo() && !playbackManager->IntendedIsPlaying();
        const float timestamp = waitingToPlay ? _boundedExtrapolatedMasterTime() : playbackManager->CurrentTime();
        PauseLocal();
        if (waitingToPlay) _showPausedAt(timestamp);
        displaySyncManager->BroadcastPause(timestamp);
    } else if (ShouldRequest()) {
        PauseLocal();
        displaySyncManager->RequestPause();
    } else {
        PauseLocal();
    }
}

void DisplayFacade::Stop() {
    if (ShouldBroadcast()) {
        StopLocal();
        displaySyncManager->BroadcastStop();
    } else if (ShouldRequest()) {
        StopLocal();
        displaySyncManager->RequestStop();
    } else {
        StopLocal();
    }
}

void DisplayFacade::SetLoop(bool loop) {
    if (ShouldBroadcast()) {
        SetLoopLocal(loop);
        displaySyncManager->BroadcastLoop(loop);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestLoop(loop);
    } else {
        SetLoopLocal(loop);
    }
}

void DisplayFacade::SetVolume(float volume) {
    if (ShouldBroadcast()) {
        SetVolumeLocal(volume);
        displaySyncManager->BroadcastVolume(volume);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestVolume(volume);
    } else {
        SetVolumeLocal(volume);
    }
}

void DisplayFacade::Seek(float timestamp) {
    if (!playbackManager->CanSeek()) {
        Log::Error("[DisplayFacade] Current media does not support seeking");
        return;
    }
    if (ShouldBroadcast()) {
        _noteRoomsPosition(timestamp);
        SeekLocal(timestamp);
        displaySyncManager->BroadcastSeek(timestamp);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestSeek(timestamp);
    } else {
        SeekLocal(timestamp);
    }
}

void DisplayFacade::_noteRoomsPosition(float timestamp) {
    // What the master tells those who come or ask, and where its own screen starts once it is seen. A video that waits
    // out of sight to play runs on from the seek by the room's clock, as the others' do, unless it has played out.
    _endWaitOnceTheClipHasPlayedOut();
    if (_autoPlayOnLoad && _isVideo() && playbackManager->IsReady())
        return _setTarget(timestamp, _serverTimestamp(), true);
    // A paused video stands where it was last put, as the others have taken it from the seek.
    if (playbackManager->IntendedIsPlaying() || _autoPlayOnLoad) return;
    _syncedTimestamp = timestamp;
    _hasSyncedTimestamp = true;
}

void DisplayFacade::_noteRoomsPlay(float timestamp) {
    // A clip played again from its end is loaded again first: until it plays, what the master tells those who ask,
    // and its beats, run from the play that the room was told, not from an older decision.
    if (_autoPlayOnLoad && _isVideo() && !playbackManager->IntendedIsPlaying())
        _setTarget(timestamp, _serverTimestamp(), true);
}

void DisplayFacade::_showPausedAt(float timestamp) {
    _syncedTimestamp = timestamp;
    _hasSyncedTimestamp = true;
    if (std::abs(playbackManager->CurrentTime() - timestamp) > kPausedPositionTolerance &&
        !playbackManager->IsSeeking())
        SeekLocal(timestamp);
}

void DisplayFacade::SeekAndPlay(float timestamp) {
    if (playbackManager->CanSeek()) SeekLocal(timestamp, true);
}

// The local operations.

void DisplayFacade::PlayLocal() {
    _hasSyncedTimestamp = false;
    const float duration = playbackManager->Duration();
    const bool nearEnd =
        playbackManager->CanSeek() && duration > 0 && duration - playbackManager->CurrentTime() < kNearEndSeconds;
    if (nearEnd && stateMachine->CurrentMedia()) {
        LoadMediaLocal(stateMachine->CurrentMedia(), true, LoadContext::Immediate);
    } else if (stateMachine->RequestPlay()) {
        playbackManager->UnmuteAudio();
        playbackManager->Play();
    } else {
        return;
    }
    if (_isVideo()) StartHeartbeat();
}

void DisplayFacade::PauseLocal() {
    const bool wasToPlay = _autoPlayOnLoad;
    _autoPlayOnLoad = false;
    if (!playbackManager->IntendedIsPlaying()) {
        // Still loading, or paused already. Only a video on its way to a play has run on since, by the authority's
        // clock; a paused one keeps the position where it stopped.
        if (wasToPlay && _hasTarget) {
            _syncedTimestamp = _boundedExtrapolatedMasterTime();
        } else if (!_hasSyncedTimestamp) {
            _syncedTimestamp = playbackManager->CurrentTime();
        }
        _hasSyncedTimestamp = true;
        StopHeartbeat();
        StopDriftCorrection();
        stateMachine->SetState(DisplayState::Ready);
        return;
    }
    if (!stateMachine->RequestPause()) {
        if (!playbackManager->IsPlaying() && !playbackManager->IntendedIsPlaying()) return;
        stateMachine->SetState(DisplayState::Ready);
    }
    _syncedTimestamp = playbackManager->CurrentTime();
    _hasSyncedTimestamp = true;
    playbackManager->Pause();
    StopHeartbeat();
    StopDriftCorrection();
    _cancelPendingSeekAfterLoad();
    _cancelPauseSeekWait(true);
    _hasPendingPlay = false;
    _hasPendingSeek = false;
}

void DisplayFacade::StopLocal() {
    _autoPlayOnLoad = false;
    if (!stateMachine->RequestStop()) return;
    StopHeartbeat();
    StopDriftCorrection();
    _hasSyncedTimestamp = false;
    _hasPendingPlay = false;
    _seekAfterSeek.reset();
    _cancelPendingPause();
    _cancelPendingSeekAfterLoad();
    _cancelPauseSeekWait(false);
    CancelQueuedLoad();
    playbackManager->Stop();
    playbackManager->ClearPlayer();
    mediaManager->Unload();
    LoadDefaultImage();
}

void DisplayFacade::SeekLocal(float timestamp, std::optional<bool> playAfterSeek) {
    // A picture, or a clip whose player is not ready, does not seek: nothing would end the seek, and the screen would
    // stand seeking, refusing every later seek, until the next media came.
    if (!playbackManager->CanSeek() || !playbackManager->IsReady()) return;
    if (stateMachine->CurrentState() == DisplayState::Seeking && playbackManager->IsSeeking()) {
        // A seek under way refuses another: the later place is taken once it is done, rather than lost.
        _seekAfterSeek = {timestamp, playAfterSeek};
        return;
    }
    if (stateMachine->RequestSeek(timestamp, playAfterSeek.value_or(false))) {
        playbackManager->Seek(timestamp, playAfterSeek);
    }
}

void DisplayFacade::_cancelPendingSeekAfterLoad() {
    if (!_seekAfterLoad.IsRunning() && !_hasPendingSeek) return;
    _seekAfterLoad.Cancel();
    _seekAfterLoad = {};
    _hasPendingSeek = false;
    mediaManager->ClearSuppressAutoShow();
    mediaManager->HideLoadingIndicator();
}

void DisplayFacade::_cancelPauseSeekWait(bool restoreAudio) {
    if (!_pauseSeekWaitTask.IsRunning()) return;
    _pauseSeekWaitTask.Cancel();
    _pauseSeekWaitTask = {};
    mediaManager->ClearSuppressAutoShow();
    mediaManager->HideLoadingIndicator();
    if (restoreAudio && playbackManager->IntendedIsPlaying()) playbackManager->UnmuteAudio();
}

void DisplayFacade::_cancelPendingPause() {
    _pendingPause.Cancel();
    _pendingPause = {};
}

Task<> DisplayFacade::_pauseSeekWait() {
    while (playbackManager->IsSeeking()) co_await NextFrame();
    if (!IsDisplayOccluded() && playbackManager->IntendedIsPlaying()) playbackManager->UnmuteAudio();
    mediaManager->ClearSuppressAutoShow();
    mediaManager->HideLoadingIndicator();
    mediaManager->ShowActivePlayer();
}

// The master changes.

void DisplayFacade::_handleBecameMaster() {
    stateMachine->BecomeGroupMaster();
    if (CurrentDisplayTriggerContext() == TriggerContext::InsideAsync)
        stateMachine->SetSyncMode(SyncMode::Asynchronous);
    if (ShouldIgnoreNetworkBroadcasts()) return;
    // One who never heard from the old master takes what the others show.
    if (_showsNothing()) return _takeOverWhatOthersShow();
    if (!_isVideo() || !playbackManager->IsReady()) return;
    if (playbackManager->IntendedIsPlaying() || !_hasSyncedTimestamp) {
        _syncedTimestamp = playbackManager->CurrentTime();
        _hasSyncedTimestamp = true;
    } else if (std::abs(playbackManager->CurrentTime() - _syncedTimestamp) > kPausedPositionTolerance &&
               !playbackManager->IsSeeking()) {
        // The room's paused clip was sought while this screen was putting itself in step, and the old master left
        // before it could ask again: the new master shows the position that it now tells everyone.
        SeekLocal(_syncedTimestamp);
    }
    // A screen out of sight that waits to play keeps the room's clip running by the clock, and beats for it.
    if (playbackManager->IsPlaying() || _autoPlayOnLoad) StartHeartbeat();
    _masterChangeCooldown();
}

void DisplayFacade::_masterChangeCooldown() {
    _setVideoSyncState(VideoSyncState::Cooldown);
    CancelCalls("MasterChangeCooldown");
    CallAfter("MasterChangeCooldown", SyncCooldownSeconds, Action<>{[this] {
                  if (_videoSyncState != VideoSyncState::Cooldown) return;
                  _broadcastDefinitivePlayState();
                  _setVideoSyncState(VideoSyncState::Idle);
              }});
}

void DisplayFacade::_broadcastDefinitivePlayState() {
    if (!_isRoomMaster() || !_isVideo() || !playbackManager->IsReady() || !displaySyncManager) return;
    if (playbackManager->IntendedIsPlaying()) {
        displaySyncManager->BroadcastPlay(playbackManager->CurrentTime());
    } else if (_autoPlayOnLoad && _hasTarget) {
        // Out of sight, this screen waits to play: the room's clip plays on where the room's clock has taken it.
        displaySyncManager->BroadcastPlay(_boundedExtrapolatedMasterTime());
    } else {
        displaySyncManager->BroadcastPause(_hasSyncedTimestamp ? _syncedTimestamp : playbackManager->CurrentTime());
    }
}

void DisplayFacade::_handleMasterChanged() {
    // A screen that was master goes back to asking: outside a group zone, nobody but the room's master decides.
    if (CurrentDisplayTriggerContext() != TriggerContext::InsideGroup) {
        if (CurrentDisplaySyncMode() == SyncMode::Master) stateMachine->SetSyncMode(SyncMode::Synchronized);
        if (stateMachine->IsGroupMaster()) stateMachine->ClearGroupMaster();
    }
    if (ShouldIgnoreNetworkBroadcasts()) return;
    // A clip that this screen is still putting in step counts too, though its load may not have begun.
    if (_isVideo() || _videoSyncState == VideoSyncState::Syncing) RequestHardSyncFromMaster();
    const MediaType onItsWay =
        _pendingSyncState && _pendingSyncState->Media() ? _pendingSyncState->Media()->MediaType : MediaType::Video;
    const bool pictureOrPageOnItsWay =
        onItsWay == MediaType::Image || onItsWay == MediaType::Web || onItsWay == MediaType::WebClone;
    if (_showsNothing()) {
        _askTheMaster();
    } else if (IsCallPending(kAskAfterFailure) || pictureOrPageOnItsWay) {
        // The room's media did not load here, and the old master may never have heard the ask or been heard in
        // answer; or the old master's picture or page is still loading here, which the new one may never have heard
        // of: the new one is asked at once.
        displaySyncManager->RequestCurrentState();
    }
}

void DisplayFacade::_handleJoinedRoom() {
    // Back in the room after a lost link, with the scene still there: what the master decided meanwhile never came.
    if (!_isOnline() || _isRoomMaster() || ShouldIgnoreNetworkBroadcasts()) return;
    if (_isVideo() && playbackManager->IsReady()) return RequestHardSyncFromMaster();
    _askTheMaster();
}

void DisplayFacade::_handlePlayerJoined(int actor) {
    stateMachine->AddPlayerToGroup(actor);
}

void DisplayFacade::_handlePlayerLeft(int actor) {
    stateMachine->RemovePlayerFromGroup(actor);
    // One who left the room has left its trigger group too, and may no longer be elected there.
    if (groupTriggerManager) groupTriggerManager->RemoveRemotePlayer(actor);
}

// Web pages and streams from this client.

void DisplayFacade::BroadcastWebUrlChange(const std::string& url) {
    if (url.empty()) return;
    if (!IsAllowedAddress(url)) {
        Log::Error("[DisplayFacade] Refused web address that is neither http nor https: {}", url);
        return;
    }
    if (url != "about:blank") _lastSavedWebUrl = url;
    if (ShouldBroadcast()) {
        displaySyncManager->BroadcastWebUrl(url);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestWebUrl(url);
    } else {
        ApplyWebUrlLocal(url);
    }
}

void DisplayFacade::BroadcastWebStreamUpdate(int viewId) {
    if (!_isOnline()) return;
    const auto media = CurrentMedia();
    if (!media || media->MediaType != MediaType::WebStream) stateMachine->SetMedia(_createWebStreamNode(viewId));
    displaySyncManager->BroadcastWebStreamUpdate(viewId);
}

void DisplayFacade::NotifyStreamingStopped() {
    _wasRecentlyStreamingHost = true;
    CancelCalls("StreamingHostGuard");
    CallAfter("StreamingHostGuard", 2.0f, Action<>{[this] { _wasRecentlyStreamingHost = false; }});
    const auto media = CurrentMedia();
    if (media && media->MediaType == MediaType::WebStream) stateMachine->SetMedia(_createDefaultWebNode());
    if (!_isOnline()) {
        _webStreamStoppedLocal();
    } else if (_isRoomMaster()) {
        displaySyncManager->BroadcastWebStreamStopped();
    } else {
        displaySyncManager->RequestWebStreamStopped();
    }
}

}  // namespace atrium::display
