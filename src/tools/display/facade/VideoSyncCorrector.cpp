/*
 * Timestamps asked of the master end in a seek of the local video, but only while the screen is
 * out of view. A visibility change cancels pending work, then either asks at once or starts a
 * periodic loop; both pass ShouldCheckSync before RequestTimestampFromMaster, which arms a
 * timeout. The sync manager's event brings the answer to HandleTimestampReceived, while a missing
 * answer ends in _onResponseTimeout, which asks again a limited number of times. These paths share
 * _isWaitingForResponse, which keeps a second request from starting while one is open.
 */
#include "tools/display/facade/VideoSyncCorrector.h"

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadQueue.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/sync/DisplaySyncManager.h"

namespace atrium::display {

void VideoSyncCorrector::ListFields(Fields& fields) {
    ATRIUM_FIELDS(syncThresholdSeconds, minSecondsBetweenChecks, hiddenPeriodicCheckSeconds, enableOcclusionSync,
                  onlySyncWhenPlaying, displayFacade, visibilityController, syncManager);
}

void VideoSyncCorrector::OnCreate() {
    if (!displayFacade) displayFacade = GetNode().GetInParents<DisplayFacade>();
    if (!visibilityController) visibilityController = GetNode().GetInParents<ILoadPriorityProvider>();
    if (!visibilityController) visibilityController = GetNode().GetInChildren<ILoadPriorityProvider>();
    // Has to follow the facade's lookup, since the sync manager is searched for below the facade's
    // node.
    if (!syncManager && displayFacade) {
        syncManager = displayFacade->GetNode().GetInChildren<DisplaySyncManager>(scene::Search::All);
    }
}

void VideoSyncCorrector::OnEnable() {
    if (visibilityController) {
        visibilityController->OnVisibilityChangedForLoading.Add(this, &VideoSyncCorrector::HandleVisibilityChanged);
    }
    if (syncManager) syncManager->OnVideoTimestampReceived.Add(this, &VideoSyncCorrector::HandleTimestampReceived);
}

void VideoSyncCorrector::OnDisable() {
    if (visibilityController) visibilityController->OnVisibilityChangedForLoading.RemoveAll(this);
    if (syncManager) syncManager->OnVideoTimestampReceived.RemoveAll(this);
    _hiddenCheck.Cancel();
    CancelCalls();
}

bool VideoSyncCorrector::ShouldCheckSync(bool force) const {
    if (!enableOcclusionSync || !syncManager || !syncManager->IsOnline() || syncManager->IsMaster()) return false;
    if (_isWaitingForResponse) return false;
    // Force skips this interval test and no other. _hasChecked lets the first check through early
    // on: at a clock of 1 s, 1 - 0 < 2 would otherwise refuse it.
    if (!force && _hasChecked && Time::Now() - _lastSyncCheckTime < minSecondsBetweenChecks) return false;
    if (!displayFacade || displayFacade->videoSyncState() != VideoSyncState::Idle) return false;
    if (!displayFacade->StateMachine() || displayFacade->CurrentDisplaySyncMode() == SyncMode::Asynchronous) {
        return false;
    }
    const auto media = displayFacade->CurrentMedia();
    if (!media || media->MediaType != model::MediaType::Video) return false;
    return !onlySyncWhenPlaying || displayFacade->IsPlaying();
}

void VideoSyncCorrector::HandleVisibilityChanged(bool visible) {
    _hiddenCheck.Cancel();
    CancelCalls();
    _retryCount = 0;
    if (visible) {
        if (ShouldCheckSync(true)) RequestTimestampFromMaster();
    } else if (ShouldCheckSync(false)) {
        _hiddenCheck = _hiddenPeriodicCheck();
    }
}

Task<> VideoSyncCorrector::_hiddenPeriodicCheck() {
    while (!IsNowVisible()) {
        _retryCount = 0;
        // The guard is asked anew in each round, so a round that fails it sends nothing and the
        // loop goes on.
        if (ShouldCheckSync(false)) RequestTimestampFromMaster();
        co_await Seconds(hiddenPeriodicCheckSeconds);
    }
}

// Callers pass ShouldCheckSync first, because syncManager is used here without a null test.
void VideoSyncCorrector::RequestTimestampFromMaster() {
    _lastSyncCheckTime = Time::Now();
    _hasChecked = true;
    _isWaitingForResponse = true;
    syncManager->RequestVideoTimestamp();
    // Dropping the old timer first leaves one timeout at most for the open request.
    CancelCalls("ResponseTimeout");
    CallAfter("ResponseTimeout", ResponseTimeoutSeconds, {this, &VideoSyncCorrector::_onResponseTimeout});
}

void VideoSyncCorrector::_onResponseTimeout() {
    if (!_isWaitingForResponse) return;
    // Cleared before the guard is asked, because ShouldCheckSync refuses while a request is open.
    // With MaxRetries at 2, an unanswered check sends three requests in all, 3 s apart, before it
    // gives up.
    _isWaitingForResponse = false;
    if (_retryCount < MaxRetries && ShouldCheckSync(true)) {
        ++_retryCount;
        RequestTimestampFromMaster();
    } else {
        _retryCount = 0;
    }
}

bool VideoSyncCorrector::IsNowVisible() const {
    return !visibilityController || visibilityController->IsVisibleForLoading();
}

float VideoSyncCorrector::CalculateExpectedMasterTime(float masterTimestamp, int32_t serverTimestamp,
                                                      bool masterIsPlaying) const {
    // A paused master's position stands still, so it is used as it is. For a playing one the
    // message's age is added: 12.0 s stamped 250 ms ago gives 12.25 s.
    if (!masterIsPlaying) return masterTimestamp;
    const int32_t now = relay::Client::Current().ServerTimestamp();
    return masterTimestamp + float(DisplayFacade::ServerTimeDelta(serverTimestamp, now)) / 1000.f;
}

void VideoSyncCorrector::HandleTimestampReceived(float masterTimestamp, int32_t serverTimestamp, bool masterIsPlaying) {
    _isWaitingForResponse = false;
    _retryCount = 0;
    CancelCalls("ResponseTimeout");
    // Without a visibility controller IsNowVisible is true, so a timestamp then ends the wait but
    // never leads to a seek.
    if (!displayFacade || displayFacade->videoSyncState() != VideoSyncState::Idle || IsNowVisible()) return;
    PlaybackManager* playback = displayFacade->GetPlaybackManager();
    if (!playback) return;
    const bool localPlaying = playback->IsPlaying();
    // While one side plays and the other is paused, a seek would not last: the two positions would
    // drift apart again at once.
    if (localPlaying != masterIsPlaying) return;
    ApplyCorrection(CalculateExpectedMasterTime(masterTimestamp, serverTimestamp, masterIsPlaying));
}

void VideoSyncCorrector::ApplyCorrection(float expected) {
    PlaybackManager* playback = displayFacade ? displayFacade->GetPlaybackManager() : nullptr;
    if (!playback) return;
    // A difference equal to the threshold counts too. With 0.3 s, an expected 12.25 leaves a video
    // at 12.0 alone and moves one at 11.9.
    if (std::abs(expected - playback->CurrentTime()) >= syncThresholdSeconds) {
        playback->Seek(expected, playback->IsPlaying());
    }
}

}  // namespace atrium::display
