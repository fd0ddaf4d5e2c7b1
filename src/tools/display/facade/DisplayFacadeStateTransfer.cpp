// The whole state of a screen from the master: for late joiners and screens that lost step, and the seek once the
// media is loaded that brings a video to the room's position.

#include <algorithm>
#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Tasks.h"
#include "platform/relay/Client.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/MediaSnapshot.h"

namespace atrium::display {

using model::MediaType;

namespace {

constexpr float kLateJoinerFallbackSeconds = 1.5f;
constexpr float kRetryDelaySeconds = 1;
constexpr float kLoadBeginSeconds = 10;
constexpr float kReadyAndSeekableSeconds = 30;
constexpr float kNewFrameSeconds = 3;
constexpr float kExactSeekPlayThreshold = 0.1f;
/// A screen that shows nothing asks the master again that often, a few times: a request or its answer may be lost
/// with a master who goes, or refused as coming from one who has just ceased to be the master.
constexpr float kAskAgainSeconds = 2;
constexpr int kAsks = 10;
/// How long a new master that shows nothing waits for the others to tell what the old one showed.
constexpr float kOthersAnswerSeconds = 3;
/// A screen that failed to load the room's media asks for it again after this, then twice as long each time up to
/// the longest.
constexpr float kAskAfterFailureSeconds = 4, kAskAfterFailureLongestSeconds = 32;

}  // namespace

// The late joiner.

void DisplayFacade::_handleSessionRestored() {
    if (!_isOnline() || _isRoomMaster()) return;
    _askTheMaster();
    StartFallbackRestore(kLateJoinerFallbackSeconds);
}

bool DisplayFacade::_showsNothing() const {
    return !CurrentMedia() && CurrentState() != DisplayState::Loading && !_isQueuedLoadInProgress;
}

void DisplayFacade::_askTheMaster() {
    _asksLeft = kAsks;
    CancelCalls("AskTheMaster");
    displaySyncManager->RequestCurrentState();
    CallAfter("AskTheMaster", kAskAgainSeconds, Action<>{this, &DisplayFacade::_askTheMasterAgain});
}

void DisplayFacade::_askTheMasterAgain() {
    if (--_asksLeft <= 0 || !_isOnline() || _isRoomMaster() || !_showsNothing() || ShouldIgnoreNetworkBroadcasts())
        return;
    displaySyncManager->RequestCurrentState();
    CallAfter("AskTheMaster", kAskAgainSeconds, Action<>{this, &DisplayFacade::_askTheMasterAgain});
}

void DisplayFacade::_askTheMasterLaterAfterFailure() {
    // The room's media did not load here, as when the back end did not answer, and the screen fell back to its
    // poster: nothing else would bring it back to the room's media, least of all a clip that stands paused. The ask,
    // or its answer, may be lost with a master who goes: it is made again until the master's state or the room's next
    // decision comes, and a failure of that asks again in turn.
    const float delay = float(DoublingDelay(kAskAfterFailureSeconds, _failedStates++, kAskAfterFailureLongestSeconds));
    CancelCalls(kAskAfterFailure);
    CallAfter(kAskAfterFailure, delay, Action<>{[this] {
                  if (!_isOnline() || _isRoomMaster() || ShouldIgnoreNetworkBroadcasts()) return;
                  _askTheMasterLaterAfterFailure();
                  if (_pendingSyncState || _isQueuedLoadInProgress || _hasPendingSeek) return;
                  displaySyncManager->RequestCurrentState();
              }});
}

void DisplayFacade::_takeOverWhatOthersShow() {
    displaySyncManager->AskOthersForState();
    CancelCalls("TakeOver");
    CallAfter("TakeOver", kOthersAnswerSeconds, Action<>{[this] {
                  // Nobody had anything: the room starts afresh, as with its first master.
                  if (_isRoomMaster() && _showsNothing() && !ShouldIgnoreNetworkBroadcasts()) _showDefaultToAll();
              }});
}

void DisplayFacade::_showDefaultToAll() {
    const auto& account = session::SessionManager::Current().AccountObject;
    if (account && !account->videodisplay.empty()) {
        displaySyncManager->BroadcastMediaChange(
            std::make_shared<model::VideoNode>(account->videodisplay, model::FileLocation::Remote), true);
    } else if (_defaultImageNode && !_defaultImageNode->IsEmpty()) {
        displaySyncManager->BroadcastMediaChange(_defaultImageNode, false);
    } else {
        ToggleDefaultBackdrop(true);
    }
}

void DisplayFacade::StartFallbackRestore(float delaySeconds) {
    _fallbackRestoreTask.Cancel();
    _fallbackRestoreTask = _fallbackRestore(delaySeconds);
}

void DisplayFacade::CancelFallbackRestore() {
    _fallbackRestoreTask.Cancel();
    _fallbackRestoreTask = {};
}

Task<> DisplayFacade::_fallbackRestore(float delaySeconds) {
    co_await Seconds(delaySeconds);
    if (!globalMediaTracker || !globalMediaTracker->HasSnapshot()) co_return;
    if (globalMediaTracker->GetSnapshot()->Media) {
        RestoreSnapshot();
    } else {
        LoadDefaultWebsite();
    }
}

// The master's answer.

void DisplayFacade::_handleCurrentStateRequested(int actor) {
    if (!displaySyncManager) return;
    if (_isRoomMaster()) return displaySyncManager->SendStateTo(actor, *CreateStateForLateJoiner());
    // The master asks the others when its own screen shows nothing.
    if (!_showsNothing() && !ShouldIgnoreNetworkBroadcasts())
        displaySyncManager->SendStateTo(actor, *CreateCurrentSyncState());
}

std::shared_ptr<DisplaySyncState> DisplayFacade::CreateStateForLateJoiner() {
    return ShouldIgnoreNetworkBroadcasts() ? CreateGlobalSyncState() : CreateCurrentSyncState();
}

std::shared_ptr<DisplaySyncState> DisplayFacade::CreateCurrentSyncState() {
    if (_isRoomMaster()) _endWaitOnceTheClipHasPlayedOut();
    auto state = std::make_shared<DisplaySyncState>();
    std::shared_ptr<model::MediaNode> media = CurrentMedia();
    if (media && (media->MediaType == MediaType::Web || media->MediaType == MediaType::WebClone)) {
        const std::string url = GetCurrentWebUrl();
        media = IsSlideshow(url) ? std::make_shared<model::WebNode>(url, MediaType::Web) : _createDefaultWebNode();
    } else if (media && media->MediaType == MediaType::WebStream && !IsAnyStreamActive()) {
        media = _createDefaultWebNode();
    }
    const bool video = media && media->MediaType == MediaType::Video;
    const bool intends = playbackManager && playbackManager->IntendedIsPlaying();
    float position = playbackManager ? playbackManager->CurrentTime() : 0;
    bool playing = intends;
    if (video && !intends && _pendingSyncState && IsSameMedia(_pendingSyncState->Media(), media)) {
        // The room's state that this screen is still putting in place, or loads again after a failure: the clip is
        // where that state has it by now, not where a player that is not there stands.
        position = _pendingSyncState->CurrentTimestamp();
        playing = _pendingSyncState->IsPlaying();
        if (playing && _pendingSyncState->ServerTimestamp() != 0)
            position = _bound(
                position + float(ServerTimeDelta(_pendingSyncState->ServerTimestamp(), _serverTimestamp())) / 1000.f);
    } else if (_autoPlayOnLoad && !intends && video) {
        position = _boundedExtrapolatedMasterTime();
        playing = true;
    } else if (video && !intends && _hasSyncedTimestamp) {
        position = _syncedTimestamp;
    }
    state->SetCurrentState(CurrentState());
    state->SetCurrentSyncMode(CurrentDisplaySyncMode());
    state->SetCurrentTriggerContext(CurrentDisplayTriggerContext());
    state->SetCurrentTriggerId(stateMachine ? stateMachine->CurrentTriggerId().value_or("") : "");
    state->SetMedia(media);
    state->SetCurrentTimestamp(position);
    state->SetIsPlaying(playing);
    state->SetVolume(playbackManager ? playbackManager->Volume() : 1.f);
    state->SetIsLooping(playbackManager && playbackManager->IsLooping());
    state->SetServerTimestamp(_serverTimestamp());
    if (displayConfig) state->SetDisplayConfiguration(displayConfig->GetConfiguration());
    return state;
}

// Applying a state.

void DisplayFacade::_handleStateReceived(const DisplaySyncState& received) {
    auto state = std::make_shared<DisplaySyncState>(received);
    auto media = state->Media();
    if (ShouldIgnoreNetworkBroadcasts()) {
        if (media) UpdateGlobalSnapshot(media, state->IsPlaying());
        return;
    }
    CancelFallbackRestore();
    const bool video = media && media->MediaType == MediaType::Video;
    if (_videoSyncState != VideoSyncState::Idle && video && (_seekAfterLoad.IsRunning() || _hasPendingSeek)) return;
    if (!video && (_videoSyncState == VideoSyncState::Syncing || _hasPendingSeek || _seekAfterLoad.IsRunning())) {
        // The master now shows a picture or a page: its state replaces the clip that this screen was still putting in
        // step. The clip's seek, kept for its load, would run on the picture, and the screen would stay out of step
        // for good, taking no later state of a clip and no decision of the room.
        CancelCalls("RetrySyncState");
        _abandonSyncLoad();
    }
    // The answer to an ask after a failure has come.
    CancelCalls(kAskAfterFailure);
    if (globalMediaTracker) globalMediaTracker->ClearSnapshot();
    if (video) {
        _hasSyncedTimestamp = true;
        _syncedTimestamp = state->CurrentTimestamp();
        _setTarget(state->CurrentTimestamp(), state->ServerTimestamp(), state->IsPlaying());
        if (_videoSyncState == VideoSyncState::Idle) _setVideoSyncState(VideoSyncState::Syncing);
    }
    if (!state->DisplayConfigJson().empty()) ApplyDisplayConfigLocal(state->DisplayConfigJson());
    SetVolumeLocal(state->Volume());
    SetLoopLocal(state->IsLooping());
    _pendingSyncState = state;
    _syncLoadRetryCount = 0;
    ApplyMediaFromSyncState(state);
}

void DisplayFacade::ApplyMediaFromSyncState(std::shared_ptr<DisplaySyncState> state) {
    if (!state) return;
    auto media = state->Media();
    if (!media) return;
    switch (media->MediaType) {
        case MediaType::Video: {
            const bool syncing = _videoSyncState == VideoSyncState::Syncing;
            mediaManager->SuppressAutoShow();
            if (!syncing) {
                mediaManager->HideActivePlayer();
                mediaManager->ShowLoadingIndicator();
            }
            if (IsSameMedia(mediaManager->CurrentMedia(), media) && playbackManager->IsReady()) {
                _cancelPendingSeekAfterLoad();
                mediaManager->SuppressAutoShow();
                _startSeekAfterLoad(state->CurrentTimestamp(), state->IsPlaying(), state->ServerTimestamp());
                return;
            }
            _pendingSeekTimestamp = state->CurrentTimestamp();
            _pendingSeekShouldPlay = state->IsPlaying();
            _pendingSeekServerTimestamp = state->ServerTimestamp();
            _hasPendingSeek = true;
            LoadMediaQueued(media, false);
            return;
        }
        case MediaType::Web:
        case MediaType::WebClone: LoadMediaQueued(media, state->IsPlaying()); return;
        case MediaType::WebStream: ApplyWebStreamFromState(media); return;
        default: LoadMediaQueued(media, false); return;
    }
}

void DisplayFacade::ApplyWebStreamFromState(const std::shared_ptr<model::MediaNode>& media) {
    if (!media || media->MediaType != MediaType::WebStream) return;
    const std::string& path = media->FilePath;
    const size_t colon = path.find(':'), underscore = path.find('_');
    int viewId = 0;
    if (colon != std::string::npos && underscore != std::string::npos && colon < underscore) {
        try {
            size_t used = 0;
            const std::string digits = path.substr(colon + 1, underscore - colon - 1);
            viewId = std::stoi(digits, &used);
            if (used != digits.size()) viewId = 0;
        } catch (const std::exception&) {
            viewId = 0;
        }
    }
    ApplyWebStreamLocal(viewId);
}

void DisplayFacade::_retryApplySyncStateDelayed() {
    CancelCalls("RetrySyncState");
    CallAfter("RetrySyncState", kRetryDelaySeconds, Action<>{[this] {
                  if (_pendingSyncState && _pendingSyncState->Media()) ApplyMediaFromSyncState(_pendingSyncState);
              }});
}

void DisplayFacade::_seekAbandoned() {
    mediaManager->ClearSuppressAutoShow();
    mediaManager->HideLoadingIndicator();
    _hasPendingSeek = false;
    // Unless a retry of the state's load is still to come, the screen takes decisions again.
    if (!_pendingSyncState && _videoSyncState == VideoSyncState::Syncing && !_hardSync.IsRunning()) {
        _missedDecisionWhileBlocked = false;
        _setVideoSyncState(VideoSyncState::Idle);
    }
}

void DisplayFacade::_abandonSyncLoad() {
    // A state whose media could not be loaded leaves the gate open: play, pause and later changes are taken again.
    _hasPendingSeek = false;
    _seekAfterLoad.Cancel();
    _seekAfterLoad = {};
    mediaManager->ClearSuppressAutoShow();
    mediaManager->HideLoadingIndicator();
    if (_videoSyncState == VideoSyncState::Syncing && !_hardSync.IsRunning()) {
        _missedDecisionWhileBlocked = false;
        _setVideoSyncState(VideoSyncState::Idle);
    }
}

// The seek after a load.

void DisplayFacade::_startSeekAfterLoad(float timestamp, bool shouldPlay, int32_t serverTimestamp) {
    _seekAfterLoad.Cancel();
    _seekAfterLoad = SeekAfterLoadAndReady(timestamp, shouldPlay, serverTimestamp);
}

Task<> DisplayFacade::SeekAfterLoadAndReady(float timestamp, bool shouldPlay, int32_t serverTimestamp) {
    auto state = [this] { return stateMachine->CurrentState(); };
    float waited = 0;
    while (state() != DisplayState::Loading && state() != DisplayState::Ready && state() != DisplayState::Playing &&
           waited < kLoadBeginSeconds) {
        co_await NextFrame();
        waited += Time::Delta();
    }
    if (state() == DisplayState::Idle || state() == DisplayState::Error) {
        _seekAbandoned();
        co_return;
    }
    while (state() == DisplayState::Loading) co_await NextFrame();
    if (state() == DisplayState::Error) {
        _seekAbandoned();
        co_return;
    }
    waited = 0;
    while (!(playbackManager->CanSeek() && playbackManager->IsReady()) && waited < kReadyAndSeekableSeconds) {
        co_await NextFrame();
        waited += Time::Delta();
    }
    if (!(playbackManager->CanSeek() && playbackManager->IsReady())) {
        _hasPendingSeek = true;
        _pendingSeekTimestamp = timestamp;
        _pendingSeekShouldPlay = shouldPlay;
        _pendingSeekServerTimestamp = serverTimestamp;
        mediaManager->ClearSuppressAutoShow();
        co_return;
    }
    _hasPendingSeek = false;
    float position = timestamp;
    if (shouldPlay && serverTimestamp != 0) {
        const float elapsed = float(ServerTimeDelta(serverTimestamp, _serverTimestamp())) / 1000.f;
        const float duration = playbackManager->Duration();
        if (!playbackManager->IsLooping() && duration > 0 && timestamp + elapsed >= duration) {
            // The room's clock has taken a clip that does not loop past its end: it has played out for the room, and
            // stands at its end, as the master's does. Played from just before the end, it would be over at once,
            // and a screen that follows its play on would start it again from the beginning on its own.
            shouldPlay = false;
            position = duration;
            _setTarget(duration, _serverTimestamp(), false);
        } else {
            position += elapsed + SeekDurationBuffer;
        }
    }
    position = _bound(position);
    if (playbackManager->IsPlaying()) playbackManager->Pause();
    if (state() != DisplayState::Ready && state() != DisplayState::Playing) stateMachine->SetState(DisplayState::Ready);
    SeekLocal(position, shouldPlay);
    while (playbackManager->IsSeeking()) co_await NextFrame();
    _hasSyncedTimestamp = true;
    _syncedTimestamp = position;
    // Once the state is in place, nothing of it is to be tried again. A state that found its clip loaded already
    // needed no load of its own, and nothing else ends it: kept, a later failure of another load here, as the
    // master's own reload of the clip, would put that old state back. Until then, other media that comes replaces it.
    auto inPlace = [this] {
        if (!_pendingSyncState || !IsSameMedia(_pendingSyncState->Media(), mediaManager->CurrentMedia())) return;
        _pendingSyncState.reset();
        _syncLoadRetryCount = 0;
    };

    if (IsDisplayOccluded()) {
        inPlace();
        playbackManager->MuteAudio();
        mediaManager->ClearSuppressAutoShow();
        if (shouldPlay) {
            _autoPlayOnLoad = true;
            _setTarget(position, serverTimestamp != 0 ? serverTimestamp : _serverTimestamp(), true);
            StartHeartbeat();
        }
        if (_videoSyncState != VideoSyncState::Syncing || _hardSync.IsRunning()) {
            co_return;
        }
        mediaManager->HideLoadingIndicator();
        _setVideoSyncState(VideoSyncState::Cooldown);
        _cooldownThenIdle(false);
        co_return;
    }

    if (shouldPlay) {
        if (!playbackManager->IsPlaying() && !playbackManager->IsSeeking()) playbackManager->Play();
        if (serverTimestamp != 0) {
            _setTarget(timestamp, serverTimestamp, true);
            if (_videoSyncState == VideoSyncState::Idle) {
                StopDriftCorrection();
                _startDriftCorrection();
            }
        }
    } else if (playbackManager->IsPlaying()) {
        playbackManager->Pause();
        stateMachine->SetState(DisplayState::Ready);
    }
    if (_videoSyncState == VideoSyncState::Syncing) mediaManager->ShowLoadingIndicator();
    while (playbackManager->IsWaitingForTextureUpdate()) co_await NextFrame();

    if (_videoSyncState != VideoSyncState::Syncing) {
        mediaManager->ClearSuppressAutoShow();
        mediaManager->HideLoadingIndicator();
        mediaManager->ShowActivePlayer();
    } else if (!_hardSync.IsRunning()) {
        if (!IsDisplayOccluded() && playbackManager->IntendedIsPlaying()) playbackManager->UnmuteAudio();
        mediaManager->ClearSuppressAutoShow();
        mediaManager->ShowActivePlayer();
        if (shouldPlay && !IsDisplayOccluded()) {
            const double lastFrame = playbackManager->LastFrameTime();
            float frameWait = 0;
            while (playbackManager->LastFrameTime() <= lastFrame && frameWait < kNewFrameSeconds &&
                   _videoSyncState == VideoSyncState::Syncing && !IsDisplayOccluded()) {
                co_await NextFrame();
                frameWait += Time::Delta();
            }
        }
        mediaManager->HideLoadingIndicator();
        inPlace();
        NotifyPlayStateChanged();
        _setVideoSyncState(VideoSyncState::Cooldown);
        _cooldownThenIdle(shouldPlay);
        co_return;
    }
    inPlace();
    if (_videoSyncState == VideoSyncState::Idle) {
        if (!_masterIsPlayingForDrift && playbackManager->IntendedIsPlaying()) {
            PauseLocal();
        } else if (_masterIsPlayingForDrift && !playbackManager->IntendedIsPlaying()) {
            PlayLocal();
        }
    }
}

void DisplayFacade::_cooldownThenIdle(bool restartDrift) {
    CancelCalls("SeekCooldown");
    CallAfter("SeekCooldown", SyncCooldownSeconds, Action<>{[this, restartDrift] {
                  if (_videoSyncState != VideoSyncState::Cooldown) return;
                  _setVideoSyncState(VideoSyncState::Idle);
                  if (restartDrift && !_isRoomMaster() && _isVideo()) {
                      StopDriftCorrection();
                      _startDriftCorrection();
                  }
              }});
}

Task<> DisplayFacade::SeekWithLoadingIndicator(float timestamp, bool shouldPlay) {
    mediaManager->HideActivePlayer();
    playbackManager->MuteAudio();
    mediaManager->ShowLoadingIndicator();
    co_await _seekFromSnapshot(timestamp, shouldPlay);
}

Task<> DisplayFacade::SeekAfterLoadExact(float timestamp, bool shouldPlay) {
    playbackManager->MuteAudio();
    while (!playbackManager->IsReady()) co_await NextFrame();
    co_await _seekFromSnapshot(timestamp, shouldPlay);
}

Task<> DisplayFacade::_seekFromSnapshot(float timestamp, bool shouldPlay) {
    if (shouldPlay) {
        stateMachine->RequestPlay();
        if (timestamp > kExactSeekPlayThreshold) {
            playbackManager->Seek(timestamp, true);
            while (playbackManager->IsSeeking()) co_await NextFrame();
        } else {
            playbackManager->Play();
        }
    } else {
        // The player's seek goes on should this end; one that another seek supersedes ends this wait too.
        co_await Quietly(mediaManager->SeekVideoToExactFrame(timestamp));
        _hasSyncedTimestamp = true;
        _syncedTimestamp = timestamp;
    }
    while (playbackManager->IsWaitingForTextureUpdate()) co_await NextFrame();
    mediaManager->ClearSuppressAutoShow();
    mediaManager->HideLoadingIndicator();
    if (IsDisplayOccluded()) {
        if (shouldPlay) {
            _autoPlayOnLoad = true;
            _setTarget(timestamp, _serverTimestamp(), true);
        }
    } else {
        if (shouldPlay) playbackManager->UnmuteAudio();
        mediaManager->ShowActivePlayer();
    }
    if (globalMediaTracker) globalMediaTracker->ClearSnapshot();
}

void DisplayFacade::NotifyPlayStateChanged() {
    if (!playbackManager || !mediaManager->GetActivePlayer()) return;
    if (playbackManager->IntendedIsPlaying()) {
        stateMachine->SetState(DisplayState::Playing);
        OnPlaybackStarted();
    } else {
        stateMachine->SetState(DisplayState::Ready);
        OnPlaybackPaused();
    }
}

}  // namespace atrium::display
