// Loading media: directly, or through the app's load queue, and what the players report back.

#include <algorithm>
#include <utility>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/RestoreState.h"
#include "platform/base/Json.h"
#include "platform/base/Tasks.h"
#include "platform/relay/Client.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadQueue.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"
#include "tools/media/mirrors/WebStream.h"

namespace atrium::display {

using model::MediaType;

namespace {

constexpr float kReadyWaitSeconds = 30;
constexpr float kPlayerReadySeconds = 10;
/// A poster that did not load is tried again after this, then twice as long each time up to the longest.
constexpr float kPosterRetrySeconds = 2, kPosterRetryLongestSeconds = 16;
constexpr const char* kRetryPoster = "RetryPoster";

bool IsSpawningSavedTools() {
    // The room's store is there while the saved room comes back; its flag says when that is over.
    const auto& restore = session::RestoreState::Current();
    return restore.SaveSessionData && !restore.isSpawningFinished;
}

}  // namespace

void DisplayFacade::LoadMedia(std::shared_ptr<model::MediaNode> media, bool autoPlay) {
    if (!media) return;
    if (ShouldBroadcast()) {
        displaySyncManager->BroadcastMediaChange(media, autoPlay);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestMediaChange(media, autoPlay);
    } else {
        LoadMediaLocal(std::move(media), autoPlay, LoadContext::Immediate);
    }
}

void DisplayFacade::LoadMediaLocal(std::shared_ptr<model::MediaNode> media, bool autoPlay, LoadContext context) {
    if (!media) return;
    // A media change that arrives during a seek would be refused and lost on this client alone: the seek ends here.
    if (stateMachine->CurrentState() == DisplayState::Seeking) stateMachine->SetState(DisplayState::Ready);
    if (!stateMachine->RequestLoad(media)) return;
    if (_videoSyncState == VideoSyncState::Syncing && !_hardSync.IsRunning() && _pendingSyncState &&
        !IsSameMedia(_pendingSyncState->Media(), media)) {
        // Other media than the master's state was putting in place, as a page that the room opened meanwhile, replace
        // that state: the screen takes the room's decisions again, rather than wait for the state's clip for good.
        _pendingSyncState.reset();
        _syncLoadRetryCount = 0;
        CancelCalls("RetrySyncState");
        _abandonSyncLoad();
    }
    if (_seekAfterLoad.IsRunning()) {
        _seekAfterLoad.Cancel();
        _seekAfterLoad = {};
        mediaManager->ClearSuppressAutoShow();
        mediaManager->HideLoadingIndicator();
    }
    _hasSyncedTimestamp = false;
    _seekAfterSeek.reset();
    const auto current = stateMachine->CurrentMedia();
    if (current && current->MediaType == MediaType::WebStream && media->MediaType != MediaType::WebStream) {
        HideWebStream();
    }
    _autoPlayOnLoad = autoPlay;
    if ((media->MediaType == MediaType::Web || media->MediaType == MediaType::WebClone) &&
        media->FilePath != "about:blank") {
        _lastSavedWebUrl = media->FilePath;
    }
    mediaManager->SetOccluded(media->MediaType == MediaType::Video && IsDisplayOccluded());
    stateMachine->ReportLoadStarted(media);
    mediaManager->Load(media, context);
}

bool DisplayFacade::_shouldUseLoadQueue(MediaType type) const {
    return type == MediaType::Video || IsSpawningSavedTools();
}

void DisplayFacade::LoadMediaQueued(std::shared_ptr<model::MediaNode> media, bool autoPlay) {
    if (!media) return;
    if (!_shouldUseLoadQueue(media->MediaType)) {
        LoadMediaLocal(std::move(media), autoPlay, LoadContext::Immediate);
        return;
    }
    _loadMediaQueued(std::move(media), autoPlay);
}

Task<> DisplayFacade::_loadMediaQueued(std::shared_ptr<model::MediaNode> media, bool autoPlay) {
    CancelQueuedLoad();
    const int generation = ++_queuedLoadGeneration;
    _isQueuedLoadInProgress = true;
    _currentLoadCompletion.emplace();
    const Completion<bool> completion = *_currentLoadCompletion;
    _queuedLoadFailureReported = false;
    Ref<ILoadPriorityProvider> provider =
        media->MediaType == MediaType::Video ? displayVisibilityController : Ref<ILoadPriorityProvider>();
    Ref<MediaManager> manager = mediaManager;
    LoadAction action = [this, media, autoPlay](LoadContext context) { return _readyWait(media, autoPlay, context); };
    auto onEnqueued = [manager](LoadContext) {
        if (manager) manager->ShowLoadingIndicator();
    };
    // The flag and the completion belong to this request: an older one that ends later leaves them alone.
    auto mine = [this, generation] { return generation == _queuedLoadGeneration; };
    std::optional<std::string> failure;
    try {
        co_await DisplayLoadQueue::Instance()->EnqueueLoad(_displayId, std::move(action), media->MediaType,
                                                           std::move(onEnqueued), provider);
        completion.Complete(true);
    } catch (const Cancelled&) {
        if (mine()) _isQueuedLoadInProgress = false;
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure) {
        if (mine()) _isQueuedLoadInProgress = false;
        co_return;
    }
    if (!mine()) co_return;
    Log::Error("[DisplayFacade] Queued load failed for {0}: {1}", _displayId, *failure);
    mediaManager->Unload();
    _isQueuedLoadInProgress = false;
    // Nobody need wait for a failed load: it ends as false rather than as an error that no one sees.
    completion.Complete(false);
    // A failure that the players reported was held back until now, so that the fallback comes after the unload;
    // a time-out or a player that never became ready counts as a failure of its own, once.
    if (!_queuedLoadFailureReported) _reportLoadFailure(*failure);
    _queuedLoadFailureReported = false;
    _afterLoadFailure();
}

Task<> DisplayFacade::_readyWait(std::shared_ptr<model::MediaNode> media, bool autoPlay, LoadContext context) {
    auto wait = std::make_shared<ReadyWait>();
    _readyWaitState = wait;
    LoadMediaLocal(media, autoPlay, context);
    if (!wait->done.IsDone()) {
        co_await WhenAny({wait->done.GetTask(), AnyTask(Seconds(kReadyWaitSeconds))});
    }
    if (_readyWaitState == wait) _readyWaitState.reset();
    if (wait->superseded) co_return;
    if (!wait->done.IsDone()) {
        throw std::runtime_error("[DisplayFacade] Load wait timeout for " + _displayId + " - media never became ready");
    }
    if (wait->failed) {
        throw std::runtime_error("[DisplayFacade] Load failed for " + _displayId + ": " +
                                 (wait->error.empty() ? std::string("Unknown error") : wait->error));
    }
}

void DisplayFacade::CancelQueuedLoad() {
    if (!_displayId.empty()) DisplayLoadQueue::Instance()->CancelLoad(_displayId);
    if (_currentLoadCompletion) {
        _currentLoadCompletion->Cancel();
        _currentLoadCompletion.reset();
    }
    if (_readyWaitState) {
        // The load that gives way stops waiting for its media: left waiting, it would hold its place in the queue,
        // and the screens behind it, until it timed out.
        _readyWaitState->superseded = true;
        _readyWaitState->done.Complete();
        _readyWaitState.reset();
    }
    _isQueuedLoadInProgress = false;
    ++_queuedLoadGeneration;
}

// What the managers report.

void DisplayFacade::_handleStateChanged(DisplayState from, DisplayState to) {
    OnStateChanged(from, to);
}

void DisplayFacade::_handleMediaChanged(const std::shared_ptr<model::MediaNode>& media) {
    OnMediaChanged(media);
}

void DisplayFacade::_handleStateTimeout(DisplayState state) {
    if (state != DisplayState::Loading) return;
    mediaManager->Unload();
    LoadDefaultImage();
}

void DisplayFacade::_handleLoadCompleted(const std::shared_ptr<model::MediaNode>& media) {
    IMediaPlayer* player = mediaManager->GetActivePlayer();
    if (!player) return;
    if (player->IsReady()) {
        _completeSetup(media);
        return;
    }
    _waitForReadyTask.Cancel();
    _waitForReadyTask = _waitForReady(media);
}

Task<> DisplayFacade::_waitForReady(std::shared_ptr<model::MediaNode> media) {
    float waited = 0;
    while (waited < kPlayerReadySeconds) {
        co_await NextFrame();
        waited += Time::Delta();
        IMediaPlayer* player = mediaManager->GetActivePlayer();
        if (!player) co_return;
        if (player->IsReady()) {
            _completeSetup(media);
            co_return;
        }
    }
    // A player that never gets ready fails its load, rather than leave the screen loading for good.
    _handleLoadFailed("[DisplayFacade] Load wait timeout for " + _displayId + " - media never became ready");
}

void DisplayFacade::_completeSetup(std::shared_ptr<model::MediaNode> media) {
    IMediaPlayer* player = mediaManager->GetActivePlayer();
    stateMachine->ReportLoadComplete();
    stateMachine->ReportMediaReady(media);
    if (_pendingSyncState) {
        _failedStates = 0;
        CancelCalls(kAskAfterFailure);
    }
    _pendingSyncState.reset();
    _syncLoadRetryCount = 0;
    _posterRetries = 0;
    playbackManager->SetPlayer(player);
    OnVolumeChanged(playbackManager->Volume());
    if (_readyWaitState) {
        _readyWaitState->done.Complete();
        _readyWaitState.reset();
    }
    OnMediaReady(media);
    _handlePlayerReady();
}

void DisplayFacade::_handlePlayerReady() {
    const bool video = _isVideo();
    const bool occluded = IsDisplayOccluded();
    if (occluded && video) mediaManager->SetOccluded(true);
    if (video && (occluded || _videoSyncState == VideoSyncState::Syncing)) playbackManager->MuteAudio();
    if (_hasPendingSeek) {
        _hasPendingSeek = false;
        _seekAfterLoad.Cancel();
        _startSeekAfterLoad(_pendingSeekTimestamp, _pendingSeekShouldPlay, _pendingSeekServerTimestamp);
        return;
    }
    if (_videoSyncState == VideoSyncState::Syncing) return;
    ToggleDefaultBackdrop(false);
    if (_autoPlayOnLoad && occluded) {
        // The clip plays from here by the clock while the screen waits out of sight: what it tells the room, should it
        // become the master, and where it starts once it is seen.
        _setTarget(playbackManager ? playbackManager->CurrentTime() : 0, _serverTimestamp(), true);
        StartHeartbeat();
        return;
    }
    if (_autoPlayOnLoad) {
        _autoPlayOnLoad = false;
        PlayLocal();
    }
    mediaManager->ShowActivePlayer();
}

void DisplayFacade::_handleLoadFailed(const std::string& message) {
    // A queued load ends with this failure, perhaps within the report itself; it unloads, and then falls back.
    const bool queued = _isQueuedLoadInProgress;
    if (queued) _queuedLoadFailureReported = true;
    _reportLoadFailure(message);
    if (queued) return;
    mediaManager->Unload();
    _afterLoadFailure();
}

void DisplayFacade::_reportLoadFailure(const std::string& message) {
    _waitForReadyTask.Cancel();
    stateMachine->ReportLoadFailed(message);
    if (_readyWaitState) {
        _readyWaitState->failed = true;
        _readyWaitState->error = message;
        _readyWaitState->done.Complete();
        _readyWaitState.reset();
    }
    OnError(message);
}

void DisplayFacade::_afterLoadFailure() {
    const bool giveUp = !_pendingSyncState || !_pendingSyncState->Media() || _syncLoadRetryCount > 9;
    if (!giveUp) {
        ++_syncLoadRetryCount;
        _retryApplySyncStateDelayed();
        return;
    }
    const bool wasSyncLoad = _pendingSyncState != nullptr;
    _pendingSyncState.reset();
    _syncLoadRetryCount = 0;
    if (wasSyncLoad) _abandonSyncLoad();
    // Whether the master's state or the room's decision brought it, media that a follower could not load is the room's
    // all the same: the follower asks the master again, rather than keep its poster for good.
    if (wasSyncLoad || ShouldRequest()) _askTheMasterLaterAfterFailure();
    if (_isShowingPoster()) {
        ToggleDefaultBackdrop(true);
        _retryPosterLater();
    } else {
        LoadDefaultImage();
    }
}

bool DisplayFacade::_isShowingPoster() const {
    return _defaultImageNode && CurrentMedia() == std::static_pointer_cast<model::MediaNode>(_defaultImageNode);
}

void DisplayFacade::_retryPosterLater() {
    // The poster comes from the back end as any media does: a screen whose poster failed while the back end did not
    // answer shows it once it answers again, unless something else has been put on the screen meanwhile.
    const float delay = float(DoublingDelay(kPosterRetrySeconds, _posterRetries++, kPosterRetryLongestSeconds));
    CancelCalls(kRetryPoster);
    CallAfter(kRetryPoster, delay, Action<>{[this] {
                  if (CurrentState() != DisplayState::Error || !_isShowingPoster()) return;
                  if (_isQueuedLoadInProgress || _pendingSyncState) return;
                  LoadMediaLocal(_defaultImageNode, false, LoadContext::Immediate);
              }});
}

void DisplayFacade::_handlePlaybackStarted() {
    stateMachine->ReportPlaybackStarted();
    OnPlaybackStarted();
}

void DisplayFacade::_handlePlaybackPaused() {
    stateMachine->ReportPlaybackPaused();
    OnPlaybackPaused();
}

void DisplayFacade::_handlePlaybackStopped() {
    stateMachine->ReportPlaybackStopped();
    OnPlaybackStopped();
}

void DisplayFacade::_handlePlaybackFinished() {
    if (playbackManager->IsSeeking() || stateMachine->CurrentState() == DisplayState::Seeking) return;
    // The clip now stands at its end. A position kept from while it played (where this screen took over as master,
    // or where a seek put it) would send those who ask, and a play from here, back to that point.
    _syncedTimestamp = playbackManager->CurrentTime();
    _hasSyncedTimestamp = true;
    stateMachine->ReportPlaybackFinished();
    OnPlaybackFinished();
}

void DisplayFacade::_handleSeekStarted() {
    stateMachine->ReportSeekStarted();
}

void DisplayFacade::_handleSeekCompleted() {
    stateMachine->ReportSeekComplete();
    // A follower putting itself in step goes where the master's state puts it. The master's own later seek is the
    // room's, cool-down or not: it told everyone else to go there.
    if (_videoSyncState != VideoSyncState::Idle && !_isRoomMaster()) {
        _hasPendingPlay = false;
        _seekAfterSeek.reset();
        return;
    }
    if (const auto next = std::exchange(_seekAfterSeek, std::nullopt)) return SeekLocal(next->first, next->second);
    if (_videoSyncState != VideoSyncState::Idle) {
        _hasPendingPlay = false;
        return;
    }
    if (_hasPendingPlay) {
        _hasPendingPlay = false;
        ApplyNetworkPlay(_pendingPlayTimestamp);
        return;
    }
    if (stateMachine->CurrentState() == DisplayState::Playing && playbackManager &&
        !playbackManager->IntendedIsPlaying()) {
        if (_seekAfterLoad.IsRunning() || _pauseSeekWaitTask.IsRunning()) {
            stateMachine->SetState(DisplayState::Ready);
        } else {
            playbackManager->Play();
        }
    }
}

// Small local operations.

void DisplayFacade::LoadDefaultImage() {
    if (_isQueuedLoadInProgress) return;
    if (!_defaultImageNode || _defaultImageNode->IsEmpty()) {
        ToggleDefaultBackdrop(true);
        return;
    }
    ToggleDefaultBackdrop(false);
    if (ShouldBroadcast()) {
        displaySyncManager->BroadcastMediaChange(_defaultImageNode, false);
    } else {
        LoadMediaLocal(_defaultImageNode, false, LoadContext::Immediate);
    }
}

void DisplayFacade::LoadDefaultWebsite() {
    LoadMediaLocal(_createDefaultWebNode(), false, LoadContext::Immediate);
}

void DisplayFacade::SetLoopLocal(bool loop) {
    playbackManager->SetLoop(loop);
    OnLoopChanged(loop);
}

void DisplayFacade::SetVolumeLocal(float volume) {
    playbackManager->SetVolume(volume);
    OnVolumeChanged(volume);
}

void DisplayFacade::HideWebStream() {
    if (media::WebStream* stream = _findWebStream()) stream->Hide();
}

void DisplayFacade::ForceHideWebStream() {
    HideWebStream();
}

}  // namespace atrium::display
