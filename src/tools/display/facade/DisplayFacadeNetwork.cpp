// What arrives over the network: the master's decisions, which every screen follows, and the followers' requests,
// which the master decides.

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/players/WebAddress.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/GroupTriggerManager.h"
#include "tools/display/triggers/MediaSnapshot.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayStream.h"

namespace atrium::display {

using model::MediaType;

namespace {

// Compared strictly with what is left of the clip when a play is requested, so exactly 0.5 s left
// still counts as playable.
constexpr float kNearEndSeconds = 0.5f;
// Tighter than the pause tolerance: a play that differs by more than this seeks, a smaller gap
// just plays on from where the screen stands.
constexpr float kPlaySeekTolerance = 0.5f;
constexpr float kPauseSeekTolerance = 1.0f;

bool IsWebType(MediaType type) {
    return type == MediaType::Web || type == MediaType::WebStream || type == MediaType::WebClone;
}

}  // namespace

// Either sign is enough: a queued load counts as loading even while the state machine reports
// another state.
bool DisplayFacade::_isLoading() const {
    return _isQueuedLoadInProgress || stateMachine->CurrentState() == DisplayState::Loading;
}

// While this holds, the screen shows a zone's or group's media, so the receivers below write the
// room's decisions into the snapshot instead of touching the player.
bool DisplayFacade::ShouldIgnoreNetworkBroadcasts() const {
    const TriggerContext context = CurrentDisplayTriggerContext();
    return context == TriggerContext::InsideAsync || context == TriggerContext::InsideGroup;
}

// The place and the server time belong together: the place is where the room was at that moment,
// so a caller must set both at once or anything reckoned from them is off.
void DisplayFacade::_setTarget(float time, int32_t serverTimestamp, bool playing) {
    _targetMasterTime = time;
    _targetServerTimestamp = serverTimestamp;
    _masterIsPlayingForDrift = playing;
    _hasTarget = true;
}

// Stores a place that the player cannot go to yet. shouldPlay is what this screen does once it
// gets there, targetPlaying is whether the room's clip is running; _handleNetworkSeek passes them
// separately because they can differ.
void DisplayFacade::_keepPendingSeek(float time, bool shouldPlay, bool targetPlaying) {
    _pendingSeekTimestamp = time;
    _pendingSeekShouldPlay = shouldPlay;
    _pendingSeekServerTimestamp = _serverTimestamp();
    // A seek under way takes the kept place when it is done; otherwise the load's end starts one.
    if (!_seekAfterLoad.IsRunning()) _hasPendingSeek = true;
    _setTarget(time, _serverTimestamp(), targetPlaying);
}

// Receivers.

void DisplayFacade::_handleNetworkPlay(float timestamp) {
    // The order of the checks matters: the zone first, then a sync under way, then a load, then a
    // seek, and only a screen free of all four applies the play at once.
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotPlayState(true);
        return;
    }
    // Returns before any pending play, pause or seek is touched, so the sync under way finds them
    // as they were; the decision is only noted as missed.
    if (_videoSyncState == VideoSyncState::Syncing) {
        _noteMissedDecision();
        return;
    }
    // The newer play overrides a pause that still waits for a seek to end; left running, that
    // pause would stop the clip again afterwards.
    _cancelPendingPause();
    _hasPendingPlay = false;
    // A screen still loading the clip would refuse the play: it starts where the room's has got to once it is ready.
    if (_seekAfterLoad.IsRunning() || _hasPendingSeek || _isLoading()) {
        _keepPendingSeek(timestamp, true, true);
        return;
    }
    // The play is put aside with its place while the player seeks. A pause arriving meanwhile
    // clears _hasPendingPlay, so the later decision wins.
    if (playbackManager->IsSeeking()) {
        _hasPendingPlay = true;
        _pendingPlayTimestamp = timestamp;
        return;
    }
    ApplyNetworkPlay(timestamp);
}

// Follows the room's play in one of three ways: an occluded video only records the target, media
// without a ready video player goes through PlayLocal, and a ready video is lined up with the room
// and gets drift correction.
void DisplayFacade::ApplyNetworkPlay(float timestamp) {
    const bool occluded = IsDisplayOccluded();
    _cancelPauseSeekWait(!occluded);
    // An unseen video is not started. The running target and _autoPlayOnLoad keep what is needed
    // to join the room later, and the sound stays off meanwhile.
    if (occluded && _isVideo()) {
        _autoPlayOnLoad = true;
        _setTarget(timestamp, _serverTimestamp(), true);
        playbackManager->MuteAudio();
        return;
    }
    IMediaPlayer* player = mediaManager->GetActivePlayer();
    if (!_isVideo() || !player || !player->IsReady()) {
        // The remembered paused place is dropped once the clip runs, otherwise a later play or
        // pause would be measured from an outdated position.
        _hasSyncedTimestamp = false;
        PlayLocal();
        return;
    }
    _hasSyncedTimestamp = false;
    // The room has already decided, so a refusal by the local state machine is overridden and the
    // state is set directly.
    if (!stateMachine->RequestPlay()) stateMachine->SetState(DisplayState::Playing);
    playbackManager->UnmuteAudio();
    // With the screen at 12.0 and the room at 12.4 the gap of 0.4 is within 0.5 and the clip plays
    // on from 12.0; with the room at 13.0 it seeks there and plays.
    if (std::abs(playbackManager->CurrentTime() - timestamp) > kPlaySeekTolerance) {
        playbackManager->Seek(timestamp, true);
    } else {
        playbackManager->Play();
    }
    // The target is renewed on each play, while the correction is started only if none is running,
    // so repeated plays do not restart it.
    _setTarget(timestamp, _serverTimestamp(), true);
    if (!_driftCorrection.IsRunning()) _startDriftCorrection();
}

void DisplayFacade::_handleNetworkPause(float timestamp) {
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotPlayState(false);
        return;
    }
    // Cleared before the sync and seek checks, so a load that ends later does not start a clip
    // that the room has paused, whichever branch returns.
    _autoPlayOnLoad = false;
    // The earlier synced place must be read before the next lines overwrite it. -1 stands for none
    // and makes ApplyNetworkPause ask the player for its time.
    const float localPauseTime = _hasSyncedTimestamp ? _syncedTimestamp : -1;
    _syncedTimestamp = timestamp;
    _hasSyncedTimestamp = true;
    if (_videoSyncState == VideoSyncState::Syncing) {
        _noteMissedDecision();
        return;
    }
    _hasPendingPlay = false;
    // The place waiting for the load is replaced and its play is withdrawn, so the clip ends up
    // standing at the paused place.
    if (_seekAfterLoad.IsRunning() || _hasPendingSeek) {
        _pendingSeekTimestamp = timestamp;
        _pendingSeekShouldPlay = false;
        _setTarget(timestamp, _serverTimestamp(), false);
        // A paused room does not move on, so there is nothing for the correction to chase.
        StopDriftCorrection();
        return;
    }
    // A pause cannot be measured against a player in mid-seek. An earlier waiting pause is
    // cancelled first, so only the newest one is applied.
    if (playbackManager->IsSeeking()) {
        _cancelPendingPause();
        _pendingPause = _pendingPauseAfterSeek(timestamp);
        return;
    }
    ApplyNetworkPause(timestamp, localPauseTime);
}

Task<> DisplayFacade::_pendingPauseAfterSeek(float timestamp) {
    while (playbackManager->IsSeeking()) co_await NextFrame();
    // Written again because another message may have changed it during the frames spent waiting.
    // The -1 below makes the comparison use the place that the finished seek reached.
    _syncedTimestamp = timestamp;
    ApplyNetworkPause(timestamp, -1);
}

// Pauses a ready video at the room's place, seeking if it is too far off; other media has no place
// to compare and only has its state and playback stopped. A negative localPauseTime means unknown.
void DisplayFacade::ApplyNetworkPause(float timestamp, float localPauseTime) {
    // Any seek or play still waiting is dropped first, as it could start the clip again after the
    // pause.
    _cancelPendingSeekAfterLoad();
    _hasPendingPlay = false;
    _autoPlayOnLoad = false;
    IMediaPlayer* player = mediaManager->GetActivePlayer();
    if (_isVideo() && player && player->IsReady()) {
        _setTarget(timestamp, _serverTimestamp(), false);
        StopDriftCorrection();
        if (!stateMachine->RequestPause()) stateMachine->SetState(DisplayState::Ready);
        if (localPauseTime < 0) localPauseTime = playbackManager->CurrentTime();
        // At 20.0 against the room's 20.8 the gap is within 1.0 and the clip pauses where it is;
        // against 22.0 it seeks to 22.0.
        if (std::abs(localPauseTime - timestamp) > kPauseSeekTolerance) {
            _cancelPauseSeekWait(false);
            // Auto-show is held back before the player is hidden, so the picture does not reappear
            // in mid-seek; the loading indicator stands in and the sound is off until the wait
            // task takes over.
            mediaManager->SuppressAutoShow();
            mediaManager->HideActivePlayer();
            mediaManager->ShowLoadingIndicator();
            playbackManager->MuteAudio();
            playbackManager->Seek(timestamp, false);
            _pauseSeekWaitTask = _pauseSeekWait();
        } else {
            playbackManager->Pause();
        }
        return;
    }
    if (!stateMachine->RequestPause()) stateMachine->SetState(DisplayState::Ready);
    if (playbackManager->IsPlaying()) playbackManager->Pause();
}

void DisplayFacade::_handleNetworkStop() {
    if (ShouldIgnoreNetworkBroadcasts()) {
        // A stop also takes the snapshot back to the start, where a pause leaves its time alone.
        UpdateSnapshotPlayState(false, 0.f);
        return;
    }
    const DisplayState state = CurrentState();
    const auto media = CurrentMedia();
    if (state == DisplayState::Idle) return;
    // An image still loading is left to finish; a video that is loading is stopped.
    if (state == DisplayState::Loading && media && media->MediaType == MediaType::Image) return;
    StopLocal();
}

void DisplayFacade::_handleNetworkSeek(float timestamp) {
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotTimestamp(timestamp);
        return;
    }
    // Recorded before the checks below, so the room's place is known even when the seek itself is
    // put off.
    _syncedTimestamp = timestamp;
    _hasSyncedTimestamp = true;
    // Stricter than play, pause and media change, which give way only to Syncing: here any sync
    // state other than Idle puts the seek off.
    if (_videoSyncState != VideoSyncState::Idle) {
        _noteMissedDecision();
        return;
    }
    // Only the place changes. If the clip was waiting to play from 30 and the room seeks to 45, it
    // still plays, from 45.
    if (_seekAfterLoad.IsRunning() || _hasPendingSeek) {
        _keepPendingSeek(timestamp, _pendingSeekShouldPlay, _masterIsPlayingForDrift);
        StopDriftCorrection();
        return;
    }
    if (_isLoading()) {
        // A screen still loading the clip would refuse the seek: the clip goes there once it is ready.
        _keepPendingSeek(timestamp, _autoPlayOnLoad, _autoPlayOnLoad);
        StopDriftCorrection();
        return;
    }
    // A follower's target moves and its correction stops before the local seek, or the correction
    // could pull the clip back towards the old place.
    if (_isVideo() && !_isRoomMaster()) {
        _setTarget(timestamp, _serverTimestamp(), _masterIsPlayingForDrift);
        StopDriftCorrection();
    }
    SeekLocal(timestamp);
}

// Volume and loop do not depend on the clip's position, so neither handler waits for a sync, load
// or seek.
void DisplayFacade::_handleNetworkVolume(float volume) {
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotVolume(volume);
        return;
    }
    SetVolumeLocal(volume);
}

void DisplayFacade::_handleNetworkLoop(bool loop) {
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotLoop(loop);
        return;
    }
    SetLoopLocal(loop);
}

void DisplayFacade::_handleNetworkMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) {
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateGlobalSnapshot(media, autoPlay);
        return;
    }
    if (_videoSyncState == VideoSyncState::Syncing) {
        _noteMissedDecision();
        return;
    }
    // A queued load and a waiting seek both belong to the media being replaced; kept, they could
    // put the old clip back or send the new one to the old one's place.
    CancelQueuedLoad();
    _hasPendingSeek = false;
    // The room's choice replaces a state that this screen was still trying to load: a retry of that one, or the
    // new media's own failure, would bring back what the room showed before.
    _pendingSyncState.reset();
    _syncLoadRetryCount = 0;
    CancelCalls("RetrySyncState");
    CancelCalls(kAskAfterFailure);
    LoadMediaLocal(media, autoPlay, LoadContext::Immediate);
}

// Has no zone check: the screen's shape is not part of the snapshot, so it changes even while a
// zone's media is showing.
void DisplayFacade::_handleNetworkDisplayConfig(const std::string& json) {
    ApplyDisplayConfigLocal(json);
}

// Differs from the other receivers inside a group: members take the address on their live screen,
// the group's master ignores it. Only InsideAsync puts it in the snapshot.
void DisplayFacade::_handleNetworkWebUrl(const std::string& url) {
    const TriggerContext context = CurrentDisplayTriggerContext();
    if (context == TriggerContext::InsideGroup) {
        if (groupTriggerManager && groupTriggerManager->IsGroupMaster()) return;
        ApplyWebUrlLocal(url);
        return;
    }
    if (context == TriggerContext::InsideAsync) {
        UpdateGlobalSnapshot(std::make_shared<model::WebNode>(url, MediaType::Web), false);
        return;
    }
    ApplyWebUrlLocal(url);
}

void DisplayFacade::ApplyWebUrlLocal(const std::string& url) {
    if (url.empty()) return;
    // Checked here as well as in _handleWebUrlRequested, because this method also runs for
    // addresses that did not pass through that request.
    if (!IsAllowedAddress(url)) {
        Log::Error("[DisplayFacade] Refused web address that is neither http nor https: {}", url);
        return;
    }
    // The blank page is not remembered, so _lastWebUrl can still offer the last real page when the
    // screen is saved.
    if (url != "about:blank") _lastSavedWebUrl = url;
    const auto media = CurrentMedia();
    media::WebDisplay* web = _findWebDisplay();
    // A web page already showing is sent to the new address in place; any other media is replaced
    // by a new web node through a normal load.
    if (media && IsWebType(media->MediaType) && web) {
        web->SetUrlRemote(url);
    } else {
        LoadMediaLocal(std::make_shared<model::WebNode>(url, MediaType::Web), false, LoadContext::Immediate);
    }
    OnWebUrlChanged(url);
}

void DisplayFacade::_handleNetworkWebStreamUpdate(int viewId) {
    if (ShouldIgnoreNetworkBroadcasts()) {
        auto snapshot = globalMediaTracker
                            ? globalMediaTracker->HasSnapshot() ? globalMediaTracker->GetSnapshot() : nullptr
                            : nullptr;
        if (!globalMediaTracker) return;
        // Without a snapshot, one is made for the stream, not playing, at 0 and with the current
        // volume. An existing one only has its media exchanged, and one that already holds a
        // stream is left alone.
        if (!snapshot) {
            const float volume = playbackManager ? playbackManager->Volume() : 1.f;
            globalMediaTracker->SaveSnapshot(
                std::make_shared<MediaSnapshot>(_createWebStreamNode(viewId), 0.f, false, volume, false, 0.f));
        } else if (!snapshot->Media || snapshot->Media->MediaType != MediaType::WebStream) {
            globalMediaTracker->SaveSnapshot(snapshot->WithMedia(_createWebStreamNode(viewId)));
        }
        return;
    }
    // A screen that is sending the stream, or was until recently, must not turn into a viewer of
    // it.
    if (IsStreamingHost() || _wasRecentlyStreamingHost) return;
    ApplyWebStreamLocal(viewId);
}

// A screen already on a stream is just refreshed. Otherwise the old media is unloaded before the
// viewer is set up, and the state machine is given its media and state here because LoadMediaLocal
// is not involved.
void DisplayFacade::ApplyWebStreamLocal(int viewId) {
    media::WebStream* viewer = _findWebStream();
    if (!viewer) return;
    const auto media = CurrentMedia();
    if (media && media->MediaType == MediaType::WebStream) {
        viewer->UpdateStream();
    } else {
        mediaManager->Unload();
        auto node = _createWebStreamNode(viewId);
        viewer->Init(node);
        stateMachine->SetMedia(node);
        stateMachine->SetState(DisplayState::Ready);
        // The earlier download is cancelled before its handle is replaced, so two do not run side
        // by side.
        _streamDownload.Cancel();
        _streamDownload = _triggerFirstStreamDownload();
    }
    OnWebStreamUpdated(viewId);
}

void DisplayFacade::_handleNetworkWebStreamStopped() {
    // Done in any context and before the host check, so that leaving a zone does not bring back a
    // stream that has ended.
    if (globalMediaTracker && globalMediaTracker->HasSnapshot()) {
        auto snapshot = globalMediaTracker->GetSnapshot();
        if (snapshot->Media && snapshot->Media->MediaType == MediaType::WebStream) {
            globalMediaTracker->SaveSnapshot(snapshot->WithMedia(nullptr));
        }
    }
    if (_wasRecentlyStreamingHost) return;
    _webStreamStoppedLocal();
}

void DisplayFacade::_webStreamStoppedLocal() {
    const auto media = CurrentMedia();
    media::WebStream* viewer = _findWebStream();
    // This and the viewer's visibility are read before Hide, which would change the answer.
    const bool showedStream = media && media->MediaType == MediaType::WebStream;
    const bool viewerVisible = viewer && viewer->GetNode().IsActive() && viewer->IsVisible();
    if (viewer) viewer->Hide();
    // Inside a zone or group only the viewer is hidden. The default page is loaded only where the
    // stream was really on screen.
    if (CurrentDisplayTriggerContext() != TriggerContext::Outside || !(showedStream || viewerVisible)) return;
    // Other media is already on its way, and the default page would push it out.
    if (mediaManager->IsLoading() && mediaManager->CurrentMediaType() != MediaType::WebStream) return;
    LoadMediaLocal(_createDefaultWebNode(), false, LoadContext::Immediate);
}

// The master's answers to requests.

void DisplayFacade::_handlePlayRequested(int, float) {
    // Only the master answers, and it uses its own clock: the place sent with the request is an
    // unnamed parameter and is not read.
    if (!_isRoomMaster()) return;
    const bool inZone = ShouldIgnoreNetworkBroadcasts();
    float timestamp = 0;
    if (inZone) {
        // The master's own screen shows the zone's media: the room's time is the snapshot's.
        if (auto snapshot = _snapshot()) {
            // Read before the snapshot is marked as playing, so the room starts from where it
            // stood. Without a snapshot the time sent is 0.
            timestamp = snapshot->GetCurrentTimestamp();
            snapshot->MarkPlaying();
        }
    } else {
        const bool playing = playbackManager->IsPlaying();
        // A standing player may be a little off the room's place, so the synced one is preferred:
        // with 20.8 synced and the player at 20.0, the room is told 20.8. A running player's own
        // time is used.
        timestamp = _hasSyncedTimestamp && !playing ? _syncedTimestamp : playbackManager->CurrentTime();
        _hasSyncedTimestamp = false;
        if (IsDisplayOccluded() && _isVideo()) {
            playbackManager->MuteAudio();
        } else {
            playbackManager->UnmuteAudio();
        }
        const float duration = playbackManager->Duration();
        // A clip of 60 s at 59.7 has 0.3 left, so it is loaded again and the room is told 0. An
        // unknown duration of 0 never counts as near the end.
        if (playbackManager->CanSeek() && duration > 0 && duration - timestamp < kNearEndSeconds) {
            if (auto media = CurrentMedia()) LoadMediaLocal(media, true, LoadContext::Immediate);
            timestamp = 0;
            _noteRoomsPlay(timestamp);
        } else {
            stateMachine->SetState(DisplayState::Playing);
            playbackManager->Play();
        }
    }
    displaySyncManager->BroadcastPlay(timestamp);
    // The heartbeat needs the master's own video; in a zone its screen shows something else.
    if (_isVideo() && !inZone) StartHeartbeat();
}

void DisplayFacade::_handlePauseRequested(int) {
    if (!_isRoomMaster()) return;
    float timestamp = 0;
    if (ShouldIgnoreNetworkBroadcasts()) {
        if (auto snapshot = _snapshot()) {
            // Marked before it is read, the reverse of a play request, so the room gets the place
            // that the paused snapshot holds.
            snapshot->MarkPaused();
            timestamp = snapshot->Timestamp;
        }
    } else {
        // A video that should play after loading but is not yet meant to be running has no useful
        // time of its own, so the room's place is reckoned from the last target instead.
        const bool loadingTowardPlay = _autoPlayOnLoad && !playbackManager->IntendedIsPlaying() && _isVideo();
        timestamp = loadingTowardPlay ? _boundedExtrapolatedMasterTime() : playbackManager->CurrentTime();
        _syncedTimestamp = timestamp;
        _hasSyncedTimestamp = true;
        if (!stateMachine->RequestPause()) stateMachine->SetState(DisplayState::Ready);
        playbackManager->Pause();
        OnPlaybackPaused();
        // Everything that could still start the clip after this pause is withdrawn.
        _cancelPendingSeekAfterLoad();
        _hasPendingPlay = false;
        _hasPendingSeek = false;
        // Out of sight, this screen's picture stood where the clip was when it began to wait: it shows the room's
        // paused clip where the room has it.
        if (loadingTowardPlay) _showPausedAt(timestamp);
    }
    // From here on the steps also apply in a zone: the room is paused, so neither a later autoplay
    // nor the heartbeat may go on.
    _autoPlayOnLoad = false;
    displaySyncManager->BroadcastPause(timestamp);
    StopHeartbeat();
    StopDriftCorrection();
}

void DisplayFacade::_handleStopRequested(int) {
    if (!_isRoomMaster()) return;
    displaySyncManager->BroadcastStop();
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotPlayState(false, 0.f);
    } else {
        StopLocal();
    }
}

void DisplayFacade::_handleSeekRequested(int, float timestamp) {
    if (!_isRoomMaster()) return;
    // Sent before the local work, since the sought place is already settled and does not depend on
    // this screen's player.
    displaySyncManager->BroadcastSeek(timestamp);
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotTimestamp(timestamp);
    } else if (_isVideo() && (_seekAfterLoad.IsRunning() || _hasPendingSeek || _isLoading())) {
        // The master's own screen still loading the clip would refuse the seek, and stand at the start while it tells
        // the room the sought place: the clip goes there once it is ready, as the followers' do.
        _noteRoomsPosition(timestamp);
        _keepPendingSeek(timestamp, _autoPlayOnLoad, _autoPlayOnLoad);
    } else {
        _noteRoomsPosition(timestamp);
        SeekLocal(timestamp);
    }
}

void DisplayFacade::_handleVolumeRequested(int, float volume) {
    if (!_isRoomMaster()) return;
    displaySyncManager->BroadcastVolume(volume);
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotVolume(volume);
    } else {
        SetVolumeLocal(volume);
    }
}

void DisplayFacade::_handleLoopRequested(int, bool loop) {
    if (!_isRoomMaster()) return;
    displaySyncManager->BroadcastLoop(loop);
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateSnapshotLoop(loop);
    } else {
        SetLoopLocal(loop);
    }
}

void DisplayFacade::_handleMediaChangeRequested(int, const std::shared_ptr<model::MediaNode>& media, bool autoPlay) {
    if (!_isRoomMaster()) return;
    // Passes the choice on and loads nothing here, unlike volume and loop, which are also applied
    // on the spot.
    displaySyncManager->BroadcastMediaChange(media, autoPlay);
}

void DisplayFacade::_handleDisplayConfigRequested(int, const std::string& json) {
    if (!_isRoomMaster()) return;
    displaySyncManager->BroadcastDisplayConfig(json);
}

void DisplayFacade::_handleWebUrlRequested(int, const std::string& url) {
    if (!_isRoomMaster()) return;
    // Checked before the broadcast, so a refused address does not reach the followers through this
    // request.
    if (!IsAllowedAddress(url)) {
        Log::Error("[DisplayFacade] Refused web address that is neither http nor https: {}", url);
        return;
    }
    displaySyncManager->BroadcastWebUrl(url);
    if (ShouldIgnoreNetworkBroadcasts()) {
        UpdateGlobalSnapshot(std::make_shared<model::WebNode>(url, MediaType::Web), false);
    }
}

void DisplayFacade::_handleWebStreamStoppedRequested(int) {
    if (!_isRoomMaster()) return;
    displaySyncManager->BroadcastWebStreamStopped();
}

}  // namespace atrium::display
