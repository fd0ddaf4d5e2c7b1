// Trigger zones that take a screen over, the snapshot of the room's media meanwhile, and trigger groups.

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/GroupTriggerManager.h"
#include "tools/display/triggers/MediaSnapshot.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/WebDisplayStream.h"

namespace atrium::display {

using model::MediaType;

namespace {

// Length recorded for media whose real length is not known here: UpdateGlobalSnapshot also puts it
// in place of a length of 0 or less in the old snapshot.
constexpr float kUnknownDuration = 86400;
// How long a screen that has left a trigger waits for the master's state before it restores its
// own snapshot. A state that arrives in time cancels the restore in _handleStateReceived.
constexpr float kFallbackDelaySeconds = 1.0f;
constexpr float kBroadcastAfterRestoreLimit = 10;

// False for null, and for a WebStream, which the callers treat separately.
bool IsPage(const std::shared_ptr<model::MediaNode>& media) {
    return media && (media->MediaType == MediaType::Web || media->MediaType == MediaType::WebClone);
}

}  // namespace

std::shared_ptr<MediaSnapshot> DisplayFacade::_snapshot() const {
    return globalMediaTracker ? globalMediaTracker->GetSnapshot() : nullptr;
}

// Entering.

void DisplayFacade::EnterTrigger(const std::string& triggerId, TriggerContext context,
                                 std::shared_ptr<model::MediaNode> triggerMedia) {
    // Triggers do not nest: entering a second zone while inside one changes nothing, so the
    // snapshot goes on describing what the screen showed before the first.
    if (triggerId.empty() || CurrentDisplayTriggerContext() != TriggerContext::Outside) return;
    // This has to come before any load, since SaveSnapshot reads the current media and player:
    // later it would record the trigger's own media.
    SaveSnapshot();
    switch (context) {
        case TriggerContext::InsideGroup: EnterGroupTrigger(triggerId, std::move(triggerMedia)); return;
        case TriggerContext::InsideAsync:
            EnterTriggerLocal(triggerId, TriggerContext::InsideAsync, std::move(triggerMedia));
            return;
        case TriggerContext::InsideSync:
            // A screen that may broadcast only sends the entry here and does not call
            // EnterTriggerLocal itself. The others enter on their own.
            if (ShouldBroadcast()) {
                displaySyncManager->BroadcastEnterTrigger(triggerId, context, triggerMedia);
            } else {
                EnterTriggerLocal(triggerId, TriggerContext::InsideSync, std::move(triggerMedia));
            }
            return;
        case TriggerContext::Outside: break;
    }
    // Outside is a place to return to, not one to enter, so it ends here along with any value that
    // is not in the enum.
    Log::Error("[DisplayFacade] Unknown trigger context: {0}", EnumName(context));
}

// The join carries this client's round trip time, which the members store with the newcomer in
// AddRemotePlayer. Offline, the group is entered without telling anyone, and without a group
// manager the trigger still takes the screen over.
void DisplayFacade::EnterGroupTrigger(const std::string& triggerId, std::shared_ptr<model::MediaNode> triggerMedia) {
    if (groupTriggerManager) {
        const int ping = relay::Client::Current().RoundTripTime();
        groupTriggerManager->EnterGroup(triggerId);
        if (_isOnline()) displaySyncManager->BroadcastJoinGroup(triggerId, ping);
    }
    EnterTriggerLocal(triggerId, TriggerContext::InsideGroup, std::move(triggerMedia));
}

// All ways into a trigger end here, from this screen and from the network. The state machine
// decides first: if it refuses, neither playback nor any running sync is touched.
void DisplayFacade::EnterTriggerLocal(const std::string& triggerId, TriggerContext context,
                                      std::shared_ptr<model::MediaNode> triggerMedia) {
    if (!stateMachine->EnterTrigger(triggerId, context, triggerMedia)) return;
    CancelBroadcastAfterRestore();
    // The room's sync has to stop before the trigger's media loads, or drift correction and hard
    // sync would go on steering the player towards the room's position.
    if (_videoSyncState != VideoSyncState::Idle) _endVideoSyncForTrigger();
    _cancelPauseSeekWait(false);
    _cancelPendingPause();
    // A seek kept for the room's clip would otherwise be carried out on the trigger's media once
    // that has loaded.
    _hasPendingSeek = false;
    // A trigger without media changes only the context, and the screen keeps what it shows.
    if (triggerMedia) LoadMediaLocal(std::move(triggerMedia), true, LoadContext::Immediate);
}

// Ends the room's sync whatever stage it is in. A decision missed meanwhile is forgotten before
// the state goes to Idle, the order that _abandonSyncLoad keeps too.
void DisplayFacade::_endVideoSyncForTrigger() {
    _missedDecisionWhileBlocked = false;
    _setVideoSyncState(VideoSyncState::Idle);
    StopDriftCorrection();
    _hardSync.Cancel();
    _hardSync = {};
}

void DisplayFacade::_handleNetworkEnterTrigger(const std::string& triggerId, TriggerContext context,
                                               const std::shared_ptr<model::MediaNode>& media) {
    // A screen already in a trigger of its own stays there and keeps its snapshot; the room's
    // trigger does not pull it out.
    if (CurrentDisplayTriggerContext() != TriggerContext::Outside) return;
    SaveSnapshot();
    EnterTriggerLocal(triggerId, context, media);
}

// Leaving.

void DisplayFacade::ExitTrigger() {
    switch (CurrentDisplayTriggerContext()) {
        // The id is read while the screen is still in the trigger, because ExitGroupTrigger needs
        // it to tell the others which group was left.
        case TriggerContext::InsideGroup: ExitGroupTrigger(stateMachine->CurrentTriggerId().value_or("")); break;
        case TriggerContext::InsideAsync: ExitAsyncTrigger(); break;
        case TriggerContext::InsideSync:
            // Without the right to broadcast nothing happens here: such a screen leaves a
            // synchronized trigger through _handleNetworkExitTrigger.
            if (ShouldBroadcast()) ExitSyncTriggerAsMaster();
            break;
        case TriggerContext::Outside: break;
    }
}

void DisplayFacade::ExitSyncTriggerAsMaster() {
    // A load or seek still under way belongs to the trigger's media, and finishing later it would
    // disturb what is restored below.
    mediaManager->CancelPendingLoad();
    _seekAfterLoad.Cancel();
    auto snapshot = globalMediaTracker && globalMediaTracker->HasSnapshot() ? _snapshot() : nullptr;
    if (snapshot) {
        // The room's state is taken before anything changes here.
        auto state = CreateSyncStateFromSnapshot(snapshot);
        // If the state machine refuses, nothing has been broadcast yet and the other screens stay
        // in the trigger with this one.
        if (!stateMachine->ExitTrigger()) return;
        RestoreMediaFromSnapshot(snapshot);
        // The exit goes out before the state. A screen that still ignores the room's broadcasts
        // would only note the state's media in its snapshot and not show it.
        displaySyncManager->BroadcastExitTrigger();
        displaySyncManager->BroadcastState(*state);
        return;
    }
    // With nothing saved there is no state to send: the others are told of the exit alone, and
    // this screen goes to its default page.
    stateMachine->ExitTrigger();
    displaySyncManager->BroadcastExitTrigger();
    LoadDefaultWebsite();
}

// Who restores depends on the role. Offline, or as master, the screen uses its own snapshot. Any
// other screen does so only for a slideshow; for a video it asks for a hard sync, and for the rest
// it asks for the master's state, since the room may have moved on while it was away.
void DisplayFacade::ExitAsyncTrigger() {
    mediaManager->CancelPendingLoad();
    const bool wasMaster = displaySyncManager && displaySyncManager->IsMaster();
    if (!stateMachine->ExitTrigger()) return;
    auto snapshot = _snapshot();
    if (_isOnline() && !_isRoomMaster()) {
        if (snapshot && snapshot->Media && snapshot->Media->MediaType == MediaType::Video) {
            if (_videoSyncState != VideoSyncState::Idle) _endVideoSyncForTrigger();
            RequestHardSyncFromMaster();
            return;
        }
        if (!snapshot || !snapshot->Media || !IsSlideshow(snapshot->Media->FilePath)) {
            displaySyncManager->RequestCurrentState();
            // The request or its answer may get lost, so the snapshot is restored after the delay
            // if no state has come.
            StartFallbackRestore(kFallbackDelaySeconds);
            return;
        }
    }
    RestoreSnapshot();
    // The heartbeat has to wait for the restore's seek. An earlier wait is dropped first, so that
    // only one is running.
    if (wasMaster && _isOnline()) {
        CancelBroadcastAfterRestore();
        _broadcastAfterRestore = _broadcastAfterRestoreComplete();
    }
}

void DisplayFacade::ExitGroupTrigger(const std::string& triggerId) {
    mediaManager->CancelPendingLoad();
    // The group is left, and the others told, before the state machine is asked, so a refusal
    // there does not keep this client in the group.
    if (groupTriggerManager) groupTriggerManager->LeaveGroup();
    if (_isOnline() && !triggerId.empty()) displaySyncManager->BroadcastLeaveGroup(triggerId);
    if (!stateMachine->ExitTrigger()) return;
    // Offline or as master there is nobody to ask for the room's state, so the snapshot has to
    // serve.
    if (!_isOnline() || _isRoomMaster()) {
        RestoreFromGlobalState();
        return;
    }
    auto snapshot = globalMediaTracker && globalMediaTracker->HasSnapshot() ? _snapshot() : nullptr;
    if (snapshot && snapshot->Media) {
        if (IsSlideshow(snapshot->Media->FilePath)) {
            RestoreSnapshot();
            return;
        }
        if (snapshot->Media->MediaType == MediaType::Video) {
            RequestHardSyncFromMaster();
            return;
        }
    }
    displaySyncManager->RequestCurrentState();
    StartFallbackRestore(kFallbackDelaySeconds);
}

// The other end of BroadcastExitTrigger. Pauses and seeks still pending for the trigger are
// dropped before anything is restored, so that they cannot act on the room's media.
void DisplayFacade::_handleNetworkExitTrigger() {
    if (!stateMachine->ExitTrigger()) return;
    _cancelPauseSeekWait(false);
    _cancelPendingPause();
    _seekAfterLoad.Cancel();
    if (!displaySyncManager || _isRoomMaster()) {
        RestoreSnapshot();
        return;
    }
    auto snapshot = globalMediaTracker && globalMediaTracker->HasSnapshot() ? _snapshot() : nullptr;
    if (snapshot && snapshot->Media && snapshot->Media->MediaType == MediaType::Video) {
        RequestHardSyncFromMaster();
        return;
    }
    // Nothing is loaded here: the state that the master sends after the exit brings the room's
    // media. Until then the trigger's clip is only silenced and paused.
    if (_isVideo()) {
        playbackManager->MuteAudio();
        if (playbackManager->IntendedIsPlaying()) playbackManager->Pause();
    }
}

// The snapshot.

void DisplayFacade::SaveSnapshot() {
    // The first snapshot wins. One that is already there describes the room, and saving again
    // would replace it with whatever the screen shows by now.
    if (!globalMediaTracker || globalMediaTracker->HasSnapshot()) return;
    std::shared_ptr<model::MediaNode> media = CurrentMedia();
    if (!media) return;
    // A stream cannot be taken up again from a snapshot, neither one sent from here nor one
    // watched. It is saved as a snapshot without media, which leads to the default page on
    // restoring.
    if (IsStreamingHost()) {
        _findWebDisplayStream()->StopStreaming(false);
        media = nullptr;
    } else if (IsPage(media)) {
        // The page may have moved on from the address it was loaded with, so the current one is
        // saved. If that is empty, the original node is kept.
        const std::string url = GetCurrentWebUrl();
        if (!url.empty()) media = std::make_shared<model::WebNode>(url, MediaType::Web);
    } else if (media->MediaType == MediaType::WebStream) {
        HideWebStream();
        media = nullptr;
    }
    const bool wasPlaying = playbackManager->IntendedIsPlaying();
    // A paused clip takes the position it was last synced to, a playing one the player's own.
    // Paused at a synced 42.0 with the player reporting 41.9, it saves 42.0; playing, it saves
    // 41.9.
    const float timestamp = !_hasSyncedTimestamp || wasPlaying ? playbackManager->CurrentTime() : _syncedTimestamp;
    globalMediaTracker->SaveSnapshot(
        std::make_shared<MediaSnapshot>(media, timestamp, wasPlaying, playbackManager->Volume(),
                                        playbackManager->IsLooping(), playbackManager->Duration()));
}

void DisplayFacade::UpdateSnapshotPlayState(bool isPlaying, std::optional<float> timestamp) {
    if (!globalMediaTracker || !globalMediaTracker->HasSnapshot()) return;
    auto snapshot = globalMediaTracker->GetSnapshot();
    // Without a position only the play state changes, on the snapshot itself. With one, a new
    // snapshot replaces it, carrying over media, volume, looping and length.
    if (!timestamp) {
        if (isPlaying) {
            snapshot->MarkPlaying();
        } else {
            snapshot->MarkPaused();
        }
        return;
    }
    snapshot->MarkPaused();
    globalMediaTracker->SaveSnapshot(std::make_shared<MediaSnapshot>(
        snapshot->Media, *timestamp, isPlaying, snapshot->Volume, snapshot->WasLooping, snapshot->Duration));
}

// Moves the saved position, as for a seek in the room, and leaves the play state as it was saved.
// Without a snapshot there is nothing to move.
void DisplayFacade::UpdateSnapshotTimestamp(float timestamp) {
    if (!globalMediaTracker || !globalMediaTracker->HasSnapshot()) return;
    auto snapshot = globalMediaTracker->GetSnapshot();
    globalMediaTracker->SaveSnapshot(std::make_shared<MediaSnapshot>(
        snapshot->Media, timestamp, snapshot->WasPlaying, snapshot->Volume, snapshot->WasLooping, snapshot->Duration));
}

void DisplayFacade::UpdateSnapshotVolume(float volume) {
    if (globalMediaTracker && globalMediaTracker->HasSnapshot()) globalMediaTracker->GetSnapshot()->SetVolume(volume);
}

void DisplayFacade::UpdateSnapshotLoop(bool loop) {
    if (globalMediaTracker && globalMediaTracker->HasSnapshot()) globalMediaTracker->GetSnapshot()->SetLooping(loop);
}

// Keeps the snapshot up to date with the room while this screen ignores its broadcasts. Streams,
// and pages other than slideshows, leave the old snapshot as it is.
void DisplayFacade::UpdateGlobalSnapshot(std::shared_ptr<model::MediaNode> media, bool wasPlaying) {
    if (!globalMediaTracker || !media) return;
    if (media->MediaType == MediaType::WebStream) return;
    if (IsPage(media) && !IsSlideshow(media->FilePath)) return;
    const float volume = playbackManager ? playbackManager->Volume() : 1.f;
    const bool looping = playbackManager && playbackManager->IsLooping();
    float timestamp = 0, duration = kUnknownDuration;
    auto old = globalMediaTracker->HasSnapshot() ? globalMediaTracker->GetSnapshot() : nullptr;
    // Only the same video goes on from where the old one had got to; another video starts at its beginning.
    if (old && media->MediaType == MediaType::Video && IsSameMedia(old->Media, media)) {
        // An old snapshot of the same clip at 95 with length 0 gives position 95 and length 86400.
        // Another clip gets 0 and 86400.
        timestamp = old->GetCurrentTimestampLocal();
        duration = old->Duration > 0 ? old->Duration : kUnknownDuration;
    }
    globalMediaTracker->SaveSnapshot(
        std::make_shared<MediaSnapshot>(std::move(media), timestamp, wasPlaying, volume, looping, duration));
}

// Restoring.

void DisplayFacade::RestoreSnapshot() {
    auto snapshot =
        globalMediaTracker && globalMediaTracker->HasSnapshot() ? globalMediaTracker->GetSnapshot() : nullptr;
    if (snapshot) {
        RestoreMediaFromSnapshot(snapshot);
        return;
    }
    // Clearing matters even before a default page: SaveSnapshot does nothing while a snapshot
    // exists, so one left behind would stand in for the room at the next trigger.
    if (globalMediaTracker) globalMediaTracker->ClearSnapshot();
    LoadDefaultWebsite();
}

void DisplayFacade::RestoreFromGlobalState() {
    auto snapshot =
        globalMediaTracker && globalMediaTracker->HasSnapshot() ? globalMediaTracker->GetSnapshot() : nullptr;
    if (snapshot && snapshot->Media) {
        RestoreMediaFromSnapshot(snapshot);
        return;
    }
    if (snapshot) globalMediaTracker->ClearSnapshot();
    LoadDefaultWebsite();
}

// The snapshot is held by value, so its media outlives the ClearSnapshot calls below. For a video
// the tracker keeps it until _seekFromSnapshot has finished, for other media it is cleared here.
void DisplayFacade::RestoreMediaFromSnapshot(std::shared_ptr<MediaSnapshot> snapshot) {
    if (!snapshot) return;
    if (!snapshot->Media) {
        globalMediaTracker->ClearSnapshot();
        LoadDefaultWebsite();
        return;
    }
    // A picture or page does not stop the player by itself, so the trigger's clip would go on
    // sounding behind it.
    if (snapshot->Media->MediaType != MediaType::Video && _isVideo()) {
        playbackManager->MuteAudio();
        if (playbackManager->IntendedIsPlaying()) playbackManager->Pause();
    }
    SetVolumeLocal(snapshot->Volume);
    SetLoopLocal(snapshot->WasLooping);
    switch (snapshot->Media->MediaType) {
        case MediaType::Video: RestoreVideoFromSnapshot(snapshot->Media, snapshot); return;
        case MediaType::WebStream:
            globalMediaTracker->ClearSnapshot();
            ApplyWebStreamFromState(snapshot->Media);
            return;
        default:
            LoadMediaLocal(snapshot->Media, false, LoadContext::Immediate);
            globalMediaTracker->ClearSnapshot();
            return;
    }
}

void DisplayFacade::RestoreVideoFromSnapshot(std::shared_ptr<model::MediaNode> media,
                                             std::shared_ptr<MediaSnapshot> snapshot) {
    // Position and play state are read before the player is touched, so that pausing the trigger's
    // clip below has no influence on them.
    const float target = snapshot->GetCurrentTimestampLocal();
    const bool shouldPlay = snapshot->WasPlaying;
    playbackManager->MuteAudio();
    if (playbackManager->IntendedIsPlaying()) playbackManager->Pause();
    _seekAfterLoad.Cancel();
    // Keeps the load from showing the clip at its beginning: it stays hidden behind the loading
    // indicator until _seekFromSnapshot has reached the position and shows the player again.
    mediaManager->SuppressAutoShow();
    mediaManager->HideActivePlayer();
    mediaManager->ShowLoadingIndicator();
    // A clip that is still loaded and ready needs only the seek. Otherwise the load is started
    // first, and SeekAfterLoadExact waits for the player to be ready.
    if (IsSameMedia(mediaManager->CurrentMedia(), media) && playbackManager->IsReady()) {
        _seekAfterLoad = SeekWithLoadingIndicator(target, shouldPlay);
    } else {
        LoadMediaLocal(media, false, LoadContext::ForExactSeek);
        _seekAfterLoad = SeekAfterLoadExact(target, shouldPlay);
    }
}

// Describes the room as it is outside any trigger, whatever this screen is in: context, trigger id
// and sync mode are fixed values, not read from the state machine.
std::shared_ptr<DisplaySyncState> DisplayFacade::CreateSyncStateFromSnapshot(
    const std::shared_ptr<MediaSnapshot>& snapshot) {
    auto state = std::make_shared<DisplaySyncState>();
    if (snapshot && snapshot->Media) {
        const bool playing = snapshot->GetCurrentPlayState();
        state->SetMedia(snapshot->Media);
        state->SetCurrentState(playing ? DisplayState::Playing : DisplayState::Ready);
        state->SetCurrentTimestamp(snapshot->GetCurrentTimestamp());
        state->SetVolume(snapshot->Volume);
        state->SetIsLooping(snapshot->WasLooping);
    } else {
        state->SetMedia(_createDefaultWebNode());
        state->SetCurrentState(DisplayState::Ready);
        state->SetCurrentTimestamp(0);
        state->SetVolume(playbackManager ? playbackManager->Volume() : 1.f);
        state->SetIsLooping(false);
    }
    state->SetCurrentTriggerContext(TriggerContext::Outside);
    state->SetCurrentTriggerId("");
    state->SetCurrentSyncMode(SyncMode::Synchronized);
    // The stamp belongs to the position taken above, and a receiver adds the time since. A playing
    // clip at 30.0 that is put in place 2000 ms later is sought to 32.0 plus SeekDurationBuffer.
    state->SetServerTimestamp(_serverTimestamp());
    if (displayConfig) state->SetDisplayConfiguration(displayConfig->GetConfiguration());
    return state;
}

// What the master tells a late joiner while its own screen is taken over by a trigger: the saved
// media of the room, not the trigger's.
std::shared_ptr<DisplaySyncState> DisplayFacade::CreateGlobalSyncState() {
    auto snapshot = globalMediaTracker && globalMediaTracker->HasSnapshot() ? _snapshot() : nullptr;
    if (!snapshot) return CreateCurrentSyncState();
    std::shared_ptr<MediaSnapshot> shown = snapshot;
    // A page that is no slideshow is sent as the default page, as CreateCurrentSyncState does
    // outside a trigger.
    if (IsPage(snapshot->Media) && !IsSlideshow(snapshot->Media->FilePath)) {
        shown = snapshot->WithMedia(_createDefaultWebNode());
    }
    auto state = CreateSyncStateFromSnapshot(shown);
    // Without media, CreateSyncStateFromSnapshot takes the volume from the player, which by now
    // may be the trigger's. The room's own is in the snapshot.
    if (!snapshot->Media) state->SetVolume(snapshot->Volume);
    return state;
}

// Starts the master's heartbeat once the restored clip has reached its position, or after the
// limit if the seek takes longer.
Task<> DisplayFacade::_broadcastAfterRestoreComplete() {
    float waited = 0;
    while (_seekAfterLoad.IsRunning() && waited < kBroadcastAfterRestoreLimit) {
        co_await NextFrame();
        waited += Time::Delta();
    }
    // All of this is asked after the wait, since the master may have changed or the clip been
    // paused or replaced meanwhile.
    if (_isRoomMaster() && playbackManager->IntendedIsPlaying() && _isVideo()) StartHeartbeat();
}

// EnterTriggerLocal calls this too, so that a wait from the last exit does not start a heartbeat
// inside the next trigger.
void DisplayFacade::CancelBroadcastAfterRestore() {
    _broadcastAfterRestore.Cancel();
    _broadcastAfterRestore = {};
}

Task<> DisplayFacade::_triggerFirstStreamDownload() {
    co_await Seconds(0.3);
    // The viewer is looked up after the pause, not before, as it may have gone by then.
    if (media::WebStream* viewer = _findWebStream()) viewer->UpdateStream({}, true);
}

// Groups.

void DisplayFacade::_handlePlayerJoinedGroup(int actor, const std::string& triggerId, int ping) {
    // Joins to other groups, or while this client is in none, are of no concern here.
    if (!groupTriggerManager || !groupTriggerManager->CurrentTriggerId ||
        *groupTriggerManager->CurrentTriggerId != triggerId) {
        return;
    }
    // Has to be asked before AddRemotePlayer, after which the newcomer would count as known and
    // get no answer.
    const bool known = groupTriggerManager->IsPlayerInGroup(actor);
    // The group's master sends its state first (on the join), so that the newcomer takes it while it knows only
    // itself; then each member tells the newcomer that it is there.
    groupTriggerManager->AddRemotePlayer(actor, ping);
    const int local = relay::Client::Current().Me().ActorNumber();
    // A member who was known already is not answered again, nor is this client's own join.
    if (!known && actor != local && _isOnline())
        displaySyncManager->SendGroupMemberTo(actor, triggerId, groupTriggerManager->PingOf(local));
}

void DisplayFacade::_handleGroupMemberAnnounced(int actor, const std::string& triggerId, int ping) {
    // An empty CurrentTriggerId compares unequal to any string, so a client that is in no group
    // returns here as well.
    if (!groupTriggerManager || groupTriggerManager->CurrentTriggerId != triggerId) return;
    groupTriggerManager->AddEarlierMember(actor, ping);
}

void DisplayFacade::_handlePlayerLeftGroup(int actor, const std::string& triggerId) {
    if (!groupTriggerManager || !groupTriggerManager->CurrentTriggerId ||
        *groupTriggerManager->CurrentTriggerId != triggerId) {
        return;
    }
    groupTriggerManager->RemoveRemotePlayer(actor);
}

void DisplayFacade::_handleGroupMemberJoined(int actor) {
    // Only the group's master answers, so that a newcomer gets one state and not one from each
    // member.
    if (!groupTriggerManager || !groupTriggerManager->IsGroupMaster() || !displaySyncManager) return;
    // The current state, not the room's saved one: the newcomer is to see what the group is
    // watching.
    displaySyncManager->SendGroupStateTo(actor, *CreateCurrentSyncState());
}

void DisplayFacade::_handleGroupStateReceived(const DisplaySyncState& state) {
    // The answer may arrive after this client has left the group again.
    if (!groupTriggerManager || !groupTriggerManager->IsInGroup()) return;
    // A newcomer knows only itself and counts itself master until it hears of the others: the state of the group's
    // master is its first news of them, and it takes it.
    const bool alone = groupTriggerManager->MemberCount() <= 1;
    // With a member count of 1 the state is taken although this client counts as master. With 3
    // members the master ignores it, and the other two take it.
    if (groupTriggerManager->IsGroupMaster() && !alone) return;
    SetVolumeLocal(state.Volume());
    SetLoopLocal(state.IsLooping());
    auto media = state.Media();
    if (!media) return;
    const bool playing = state.IsPlaying();
    LoadMediaLocal(media, playing, LoadContext::Immediate);
    // From position 0 the load alone is enough. A clip at 12.0, playing and stamped 1500 ms before
    // the seek, goes to 13.5 plus SeekDurationBuffer; a paused one goes to 12.0.
    if (media->MediaType == MediaType::Video && state.CurrentTimestamp() > 0) {
        // The seek adds the time since the state was taken, once.
        _seekAfterLoad.Cancel();
        _seekAfterLoad = SeekAfterLoadAndReady(state.CurrentTimestamp(), playing, state.ServerTimestamp());
    }
}

}  // namespace atrium::display
