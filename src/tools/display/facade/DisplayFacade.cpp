/*
 * Wires a screen's façade to its state machine and managers and holds the helpers that its other
 * concerns share. OnCreate settles the poster and the id, OnEnable subscribes the handlers, and
 * OnStart deals with the restored session before any default media. Timing rests on a target
 * position with its server timestamp, from which the room's present position is worked out, and on
 * a resynchronisation gate that holds users' play and pause back. The visibility methods read both
 * to decide how a screen that comes back into view catches up.
 */
#include "tools/display/facade/DisplayFacade.h"

#include <cmath>

#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/loading/DisplayLoadQueue.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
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

// Properties.

DisplayState DisplayFacade::CurrentState() const {
    return stateMachine ? stateMachine->CurrentState() : DisplayState::Idle;
}

std::shared_ptr<model::MediaNode> DisplayFacade::CurrentMedia() const {
    return stateMachine ? stateMachine->CurrentMedia() : nullptr;
}

SyncMode DisplayFacade::CurrentDisplaySyncMode() const {
    return stateMachine ? stateMachine->CurrentSyncMode() : SyncMode::Synchronized;
}

TriggerContext DisplayFacade::CurrentDisplayTriggerContext() const {
    return stateMachine ? stateMachine->CurrentTriggerContext() : TriggerContext::Outside;
}

media::SyncMode DisplayFacade::CurrentSyncMode() const {
    // The cast goes by number, so both enums must keep the same values in the same order; the same
    // holds for the trigger context below.
    return media::SyncMode(int(CurrentDisplaySyncMode()));
}

media::TriggerContext DisplayFacade::CurrentTriggerContext() const {
    return media::TriggerContext(int(CurrentDisplayTriggerContext()));
}

bool DisplayFacade::IsPlaying() const {
    return playbackManager && playbackManager->IsPlaying();
}

bool DisplayFacade::IntendedIsPlaying() const {
    return playbackManager && playbackManager->IntendedIsPlaying();
}

bool DisplayFacade::IsLooping() const {
    return playbackManager && playbackManager->IsLooping();
}

IDisplayStateMachine* DisplayFacade::StateMachine() const {
    return stateMachine ? &*stateMachine : nullptr;
}

PlaybackManager* DisplayFacade::GetPlaybackManager() const {
    return playbackManager ? &*playbackManager : nullptr;
}

bool DisplayFacade::IsMaster() const {
    return !displaySyncManager || displaySyncManager->IsMaster();
}

bool DisplayFacade::IsMediaVisible() const {
    return stateMachine && stateMachine->CurrentState() != DisplayState::Idle;
}

// Life cycle.

void DisplayFacade::ListFields(Fields& fields) {
    ATRIUM_FIELDS(stateMachine, mediaManager, playbackManager, displaySyncManager, globalMediaTracker,
                  groupTriggerManager, displayConfig, webDisplay, displayVisibilityController, loadDefaultMediaOnStart,
                  screenBackdrop);
}

void DisplayFacade::OnCreate() {
    const auto& account = session::SessionManager::Current().AccountObject;
    // Without an account or a poster the default image stays null, which users of it have to
    // expect.
    if (account && !account->videodisplayposter.empty()) {
        _defaultImageNode =
            std::make_shared<model::ImageNode>(account->videodisplayposter, model::FileLocation::Remote);
    }
    const Ref<relay::View> view = relay::View::Of(*this);
    if (view && view->Id() != 0) {
        _displayId = "Display_" + std::to_string(view->Id());
    } else {
        // The object's address tells screens apart within this process only, and differs from run
        // to run, so this form of the id does not identify the screen to other clients.
        _displayId = "Display_" + std::to_string(reinterpret_cast<uintptr_t>(this));
    }
}

void DisplayFacade::OnEnable() {
    _subscribe(true);
    if (displaySyncManager) {
        // A page's address may also come from this client's trigger-group master.
        displaySyncManager->groupMaster = [group = groupTriggerManager] {
            // The function holds its own reference to the group manager, taken when the screen was
            // enabled; a manager set later is not seen until the next enabling. The membership is
            // read afresh at each call.
            return group && group->IsInGroup() ? group->GroupMasterActorNumber : relay::kNoActor;
        };
    }
}

void DisplayFacade::OnStart() {
    Run(_beforeFirstFrame());
}

Task<> DisplayFacade::_beforeFirstFrame() {
    // Comes first, so that the default media routine starts with the restored session already
    // dealt with.
    _handleSessionRestored();
    if (loadDefaultMediaOnStart) co_await _defaultMediaRoutine();
}

void DisplayFacade::OnDisable() {
    // The handlers go first, so that what the cancellations below set off no longer reaches this
    // screen through them.
    _subscribe(false);
    _defaultMediaRoutineTask.Cancel();
    CancelQueuedLoad();
    CancelFallbackRestore();
}

void DisplayFacade::OnDestroy() {
    // Does nothing after an OnDisable, as the flag in _subscribe is already down.
    _subscribe(false);
}

void DisplayFacade::_subscribe(bool subscribe) {
    // Makes repeated calls harmless: a second enabling would otherwise add every handler twice,
    // and each event would be handled twice.
    if (subscribe == _subscribed) return;
    _subscribed = subscribe;
    // Each source is subscribed only when it is there, and loses exactly what it was given.
    auto link = [&](auto& event, auto method) {
        if (subscribe) {
            event.Add(this, method);
        } else {
            // Removal goes by owner and not by method, so a handler added elsewhere to one of
            // these events with this same owner would go as well.
            event.RemoveAll(this);
        }
    };
    if (stateMachine) {
        link(stateMachine->OnStateChanged, &DisplayFacade::_handleStateChanged);
        link(stateMachine->OnMediaChanged, &DisplayFacade::_handleMediaChanged);
        link(stateMachine->OnStateTimeout, &DisplayFacade::_handleStateTimeout);
    }
    if (mediaManager) {
        link(mediaManager->OnLoadCompleted, &DisplayFacade::_handleLoadCompleted);
        link(mediaManager->OnLoadFailed, &DisplayFacade::_handleLoadFailed);
    }
    if (playbackManager) {
        link(playbackManager->OnPlaybackStarted, &DisplayFacade::_handlePlaybackStarted);
        link(playbackManager->OnPlaybackPaused, &DisplayFacade::_handlePlaybackPaused);
        link(playbackManager->OnPlaybackStopped, &DisplayFacade::_handlePlaybackStopped);
        link(playbackManager->OnPlaybackFinished, &DisplayFacade::_handlePlaybackFinished);
        link(playbackManager->OnSeekStarted, &DisplayFacade::_handleSeekStarted);
        link(playbackManager->OnSeekCompleted, &DisplayFacade::_handleSeekCompleted);
    }
    // The OnNetwork events bring decisions already taken, while the Requested ones further down
    // mostly bring a sender's wish, on which this client still has to decide. A new event has to
    // be linked to the handler for its side.
    if (DisplaySyncManager* sync = displaySyncManager ? &*displaySyncManager : nullptr) {
        link(sync->OnNetworkPlay, &DisplayFacade::_handleNetworkPlay);
        link(sync->OnNetworkPause, &DisplayFacade::_handleNetworkPause);
        link(sync->OnNetworkStop, &DisplayFacade::_handleNetworkStop);
        link(sync->OnNetworkSeek, &DisplayFacade::_handleNetworkSeek);
        link(sync->OnNetworkVolume, &DisplayFacade::_handleNetworkVolume);
        link(sync->OnNetworkLoop, &DisplayFacade::_handleNetworkLoop);
        link(sync->OnNetworkMediaChange, &DisplayFacade::_handleNetworkMediaChange);
        link(sync->OnNetworkDisplayConfig, &DisplayFacade::_handleNetworkDisplayConfig);
        link(sync->OnNetworkWebUrl, &DisplayFacade::_handleNetworkWebUrl);
        link(sync->OnNetworkWebStreamUpdate, &DisplayFacade::_handleNetworkWebStreamUpdate);
        link(sync->OnNetworkWebStreamStopped, &DisplayFacade::_handleNetworkWebStreamStopped);
        link(sync->OnPlayerJoined, &DisplayFacade::_handlePlayerJoined);
        link(sync->OnPlayerLeft, &DisplayFacade::_handlePlayerLeft);
        link(sync->OnBecameMaster, &DisplayFacade::_handleBecameMaster);
        link(sync->OnMasterChanged, &DisplayFacade::_handleMasterChanged);
        link(sync->OnJoinedRoom, &DisplayFacade::_handleJoinedRoom);
        link(sync->OnPlayRequested, &DisplayFacade::_handlePlayRequested);
        link(sync->OnPauseRequested, &DisplayFacade::_handlePauseRequested);
        link(sync->OnStopRequested, &DisplayFacade::_handleStopRequested);
        link(sync->OnSeekRequested, &DisplayFacade::_handleSeekRequested);
        link(sync->OnVolumeRequested, &DisplayFacade::_handleVolumeRequested);
        link(sync->OnLoopRequested, &DisplayFacade::_handleLoopRequested);
        link(sync->OnMediaChangeRequested, &DisplayFacade::_handleMediaChangeRequested);
        link(sync->OnDisplayConfigRequested, &DisplayFacade::_handleDisplayConfigRequested);
        link(sync->OnWebUrlRequested, &DisplayFacade::_handleWebUrlRequested);
        link(sync->OnWebStreamStoppedRequested, &DisplayFacade::_handleWebStreamStoppedRequested);
        link(sync->OnStateReceived, &DisplayFacade::_handleStateReceived);
        link(sync->OnCurrentStateRequested, &DisplayFacade::_handleCurrentStateRequested);
        link(sync->OnVideoTimestampRequested, &DisplayFacade::_handleVideoTimestampRequested);
        link(sync->OnVideoTimestampReceived, &DisplayFacade::_handleHeartbeatTimestamp);
        link(sync->OnNetworkEnterTrigger, &DisplayFacade::_handleNetworkEnterTrigger);
        link(sync->OnNetworkExitTrigger, &DisplayFacade::_handleNetworkExitTrigger);
        link(sync->OnPlayerJoinedGroup, &DisplayFacade::_handlePlayerJoinedGroup);
        link(sync->OnPlayerLeftGroup, &DisplayFacade::_handlePlayerLeftGroup);
        link(sync->OnGroupMemberAnnounced, &DisplayFacade::_handleGroupMemberAnnounced);
        link(sync->OnGroupStateReceived, &DisplayFacade::_handleGroupStateReceived);
    }
    // The group manager's event shares its name with one of the sync layer's but is a separate
    // source: it brings the actor alone, without trigger id and ping, and has its own handler.
    if (groupTriggerManager) link(groupTriggerManager->OnPlayerJoinedGroup, &DisplayFacade::_handleGroupMemberJoined);
    if (displayConfig) link(displayConfig->OnConfigurationChanged, &DisplayFacade::_handleDisplayConfigChanged);
}

// Helpers that every concern uses.

void DisplayFacade::_setVideoSyncState(VideoSyncState state) {
    // Compared before and after the change, so that listeners hear of the gate and not of each
    // state: Idle to Syncing reports true, Syncing to Cooldown reports nothing, and Cooldown to
    // Idle reports false.
    const bool wasBlocked = IsSyncBlocked();
    _videoSyncState = state;
    if (wasBlocked == IsSyncBlocked()) return;
    OnSyncBlockedChanged(IsSyncBlocked());
    if (!IsSyncBlocked() && _missedDecisionWhileBlocked) {
        // A decision of the room's went by while this screen was resynchronising: it asks for the whole state once,
        // so that it does not stay apart from the room.
        _missedDecisionWhileBlocked = false;
        // The master and an offline screen have nobody to ask, so for them the note is just
        // dropped. The flag is cleared beforehand, so one stretch of blocking leads to one request
        // however many decisions went by.
        if (_isOnline() && !_isRoomMaster()) displaySyncManager->RequestCurrentState();
    }
}

void DisplayFacade::_noteMissedDecision() {
    _missedDecisionWhileBlocked = true;
}

bool DisplayFacade::_isOnline() const {
    return displaySyncManager && displaySyncManager->IsOnline();
}

bool DisplayFacade::_isRoomMaster() const {
    // This client's role in the room, unlike IsMaster, which goes by the sync layer and is true
    // when there is none.
    return relay::Client::Current().IsMaster();
}

int32_t DisplayFacade::_serverTimestamp() const {
    return relay::Client::Current().ServerTimestamp();
}

bool DisplayFacade::_isVideo() const {
    const auto media = CurrentMedia();
    return media && media->MediaType == MediaType::Video;
}

int32_t DisplayFacade::ServerTimeDelta(int32_t start, int32_t current) {
    return MediaSnapshot::CalculateServerTimestampDelta(start, current);
}

float DisplayFacade::_extrapolatedMasterTime() const {
    // The server clock counts milliseconds: a target of 10 s noted at 5000 gives 12.5 s at 7500.
    // Time is added whether or not the target was playing, so a caller must know that the clip
    // runs. The result may lie past the end, which _bound deals with.
    return _targetMasterTime + float(ServerTimeDelta(_targetServerTimestamp, _serverTimestamp())) / 1000.f;
}

float DisplayFacade::_bound(float position) const {
    const float duration = playbackManager ? playbackManager->Duration() : 0;
    if (duration <= 0) return position;
    if (playbackManager->IsLooping()) return std::fmod(position, duration);
    // Stops just short of the end; the lower limit keeps a clip shorter than 0.1 s from getting a
    // negative position.
    if (position >= duration) return std::max(0.f, duration - 0.1f);
    return position;
}

float DisplayFacade::_boundedExtrapolatedMasterTime() const {
    return _bound(_extrapolatedMasterTime());
}

namespace {

/// Among a node's children, inactive ones too, else among all of its screen's. The screen is its networked object,
/// not the scene above it, which holds other screens' faces too.
template <class T>
Ref<T> FindNear(const scene::Node& node) {
    // The node's own children win over the rest of the screen, so the wider search is made only
    // when they hold none.
    if (Ref<T> found = node.GetInChildren<T>(scene::Search::All)) return found;
    const Ref<relay::View> view = node.GetInParents<relay::View>(scene::Search::All);
    return view ? view->GetNode().GetInChildren<T>(scene::Search::All) : Ref<T>();
}

}  // namespace

media::WebDisplay* DisplayFacade::_findWebDisplay() const {
    // A find is kept, but a miss is not, so a face added later is still found by a later call. The
    // reference set on the template goes before any search.
    if (!_webDisplay) _webDisplay = webDisplay ? webDisplay : FindNear<media::WebDisplay>(GetNode());
    return _webDisplay ? &*_webDisplay : nullptr;
}

media::WebDisplayStream* DisplayFacade::_findWebDisplayStream() const {
    if (!_webDisplayStream) _webDisplayStream = FindNear<media::WebDisplayStream>(GetNode());
    return _webDisplayStream ? &*_webDisplayStream : nullptr;
}

media::WebStream* DisplayFacade::_findWebStream() const {
    if (!_webStream) _webStream = FindNear<media::WebStream>(GetNode());
    return _webStream ? &*_webStream : nullptr;
}

std::string DisplayFacade::GetCurrentWebUrl() const {
    media::WebDisplay* web = _findWebDisplay();
    return web ? web->GetUrl() : std::string();
}

std::shared_ptr<model::WebNode> DisplayFacade::_createDefaultWebNode() const {
    std::string url;
    if (const auto& config = session::SessionManager::Current().SessionConfig) url = config->browserStartUrl;
    // Covers both a session without configuration and one whose start page is empty, so the node
    // has an address in either case.
    if (url.empty()) url = BuiltInStartPage;
    return std::make_shared<model::WebNode>(url, MediaType::Web);
}

std::shared_ptr<model::WebNode> DisplayFacade::_createWebStreamNode(int viewId) {
    // For view 1001 the address is "0:1001_webstream.jpg", so the view id can be told from the
    // node's address alone.
    return std::make_shared<model::WebNode>("0:" + std::to_string(viewId) + "_webstream.jpg", MediaType::WebStream);
}

std::string DisplayFacade::_configuredSlideshowUrl() {
    const auto& tools = session::SessionManager::Current().ToolConfig;
    // Callers take the empty result to mean that no slideshow is configured, so a switched-off one
    // counts the same as a missing one.
    if (!tools || !tools->browserConfig || !tools->browserConfig->browserSlideshowEnabled) return {};
    return tools->browserConfig->browserSlideshowUrl;
}

namespace {

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII.
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

/// What lies between "://" and the next "/", ":", "?" or "#"; none for an address without one.
std::optional<std::string> HostOf(const std::string& address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos || scheme == 0) return std::nullopt;
    const size_t start = scheme + 3;
    const size_t end = address.find_first_of("/:?#", start);
    std::string name = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace

bool DisplayFacade::IsSlideshow(const std::string& url) {
    if (url.empty()) return false;
    // Either path marks a slideshow on any host, even with none configured. This test minds case,
    // unlike the ones below.
    if (url.find("view/slideshow") != std::string::npos || url.find("frontend/slideshow") != std::string::npos) {
        return true;
    }
    const std::string base = _configuredSlideshowUrl();
    if (base.empty()) return false;
    // A configured address without "://" has no host to compare, and for it the prefix test alone
    // can match. With a host, any page on that host counts, not just those under the configured
    // path.
    return Lower(url).starts_with(Lower(base)) || IsSameSlideshowDomain(url);
}

bool DisplayFacade::IsSameSlideshowDomain(const std::string& url) {
    const std::string base = _configuredSlideshowUrl();
    if (url.empty() || base.empty()) return false;
    const auto a = HostOf(Lower(url)), b = HostOf(Lower(base));
    // Both hosts must be there: two missing ones would compare as equal optionals.
    return a && b && *a == *b;
}

bool DisplayFacade::IsSameMedia(const std::shared_ptr<model::MediaNode>& a,
                                const std::shared_ptr<model::MediaNode>& b) {
    if (!a || !b || a->MediaType != b->MediaType) return false;
    // The first identifier that both nodes have decides alone: with different Uids they differ
    // even if their paths agree. An identifier that one side lacks is passed over, and with none
    // in common they count as different.
    if (!a->Uid.empty() && !b->Uid.empty()) return a->Uid == b->Uid;
    if (!a->FullFilePath.empty() && !b->FullFilePath.empty()) return a->FullFilePath == b->FullFilePath;
    if (!a->FilePath.empty() && !b->FilePath.empty()) return a->FilePath == b->FilePath;
    return false;
}

// Media lists.

void DisplayFacade::SetMediaToDisplay(const model::MediaContainer& container, model::SyncOption syncOption,
                                      bool playInstant, bool setAsGlobal) {
    // Only the first item is looked at and shown; further ones in the container are ignored.
    if (container.MediaNodes.empty() || !container.MediaNodes.front()) {
        Log::Error("[DisplayFacade] SetMediaToDisplay received empty media container");
        return;
    }
    std::shared_ptr<model::MediaNode> media = container.MediaNodes.front();
    // Taken before the sync mode and the media change, while the screen still stands as it was.
    if (syncOption == model::SyncOption::SyncAll && setAsGlobal) SaveSnapshot();
    if (stateMachine) {
        stateMachine->SetSyncMode(syncOption == model::SyncOption::SyncIndividual ? SyncMode::Asynchronous
                                                                                  : SyncMode::Synchronized);
    }
    // Runs with the new sync mode already set on the state machine; the order matters to whatever
    // the load reads from it.
    LoadMedia(std::move(media), playInstant);
}

// Visibility.

bool DisplayFacade::IsDisplayOccluded() const {
    // A screen without a visibility controller counts as in view, so it is not held back.
    return displayVisibilityController && !displayVisibilityController->IsVisibleForLoading();
}

void DisplayFacade::ToggleDefaultBackdrop(bool show) {
    if (screenBackdrop) screenBackdrop->SetActive(show);
}

void DisplayFacade::SetWebRendererVisible(bool visible) {
    const auto media = CurrentMedia();
    // An empty screen has no face to switch, and media other than pages and streams is left alone;
    // videos go through SetVideoOcclusionVisible.
    if (!media) return;
    if (media->MediaType == MediaType::Web || media->MediaType == MediaType::WebClone) {
        if (mediaManager) mediaManager->SetWebRendererVisible(visible);
    } else if (media->MediaType == MediaType::WebStream) {
        SetWebStreamRendererVisible(visible);
    }
}

void DisplayFacade::SetWebStreamRendererVisible(bool visible) {
    if (media::WebStream* stream = _findWebStream()) stream->SetRenderingEnabled(visible);
}

// Hides or shows the video's picture. Hiding puts the backdrop in its place and sends no pause,
// and showing neither seeks nor starts, which is the part of ResumeAfterOcclusion.
void DisplayFacade::SetVideoOcclusionVisible(bool visible) {
    if (!_isVideo() || !mediaManager) return;
    mediaManager->SetOccluded(!visible);
    if (!visible) {
        ToggleDefaultBackdrop(true);
        mediaManager->HideActivePlayer();
        return;
    }
    ToggleDefaultBackdrop(false);
    // IntendedIsPlaying is false without a playback manager, so the pointer needs no check of its
    // own here.
    if (IntendedIsPlaying()) playbackManager->UnmuteAudio();
    // While automatic showing is suppressed the player stays hidden, though the backdrop is
    // already gone.
    if (!mediaManager->IsSuppressingAutoShow()) mediaManager->ShowActivePlayer();
}

// Brings a video back into view. The first case that fits decides: a cool-down just shows the
// picture, a running resynchronisation is left to finish, a follower asks the master, and the
// master, an offline screen or one in an asynchronous zone goes on by itself. The order counts,
// since a follower in cool-down or already syncing must not ask again.
void DisplayFacade::ResumeAfterOcclusion() {
    if (!_isVideo() || !mediaManager) return;
    mediaManager->SetOccluded(false);
    // Has to come before the pending play is read below, as it can end that wait for a clip whose
    // time has run out meanwhile.
    if (_isRoomMaster()) _endWaitOnceTheClipHasPlayedOut();
    // A new master's cool-down does not hold back the clip that its screen waited out of sight to play.
    if (_videoSyncState == VideoSyncState::Cooldown && !(_autoPlayOnLoad && _isRoomMaster())) {
        ToggleDefaultBackdrop(false);
        if (IntendedIsPlaying()) playbackManager->UnmuteAudio();
        mediaManager->ShowActivePlayer();
        return;
    }
    // The player is not shown here, since its position is still being put right; only the backdrop
    // makes way.
    if (_videoSyncState == VideoSyncState::Syncing) {
        ToggleDefaultBackdrop(false);
        return;
    }
    const bool inAsync = CurrentDisplayTriggerContext() == TriggerContext::InsideAsync;
    if (_isOnline() && !_isRoomMaster() && !inAsync) {
        // The master's answer settles whether and where the clip plays, so a play kept from before
        // must not start it as well.
        _autoPlayOnLoad = false;
        mediaManager->ClearOcclusionPauseFlag();
        ToggleDefaultBackdrop(false);
        RequestHardSyncFromMaster();
        return;
    }
    // Read and cleared before anything starts, so that the waiting play is used up once.
    const bool playPending = _autoPlayOnLoad;
    _autoPlayOnLoad = false;
    ToggleDefaultBackdrop(false);
    if (playPending && playbackManager && playbackManager->CanSeek() && !inAsync) {
        // The clip's clock ran on while the screen was hidden: a target of 10 s set 20 s ago
        // starts at 30 s, or at the matching point of a loop. In an asynchronous zone this clock
        // does not apply, so the branch below plays without a seek.
        const float target = _boundedExtrapolatedMasterTime();
        playbackManager->UnmuteAudio();
        mediaManager->ShowActivePlayer();
        SeekLocal(target, true);
    } else if (playPending) {
        mediaManager->ShowActivePlayer();
        if (playbackManager) playbackManager->UnmuteAudio();
        PlayLocal();
    } else {
        mediaManager->ShowActivePlayer();
        // No play was waiting, but the clip is meant to run and stands still, so it is started
        // again along with its heartbeat. A clip the users paused is shown and stays paused.
        if (playbackManager && playbackManager->IntendedIsPlaying() && !playbackManager->IsPlaying()) {
            playbackManager->UnmuteAudio();
            playbackManager->Play();
            StartHeartbeat();
        }
    }
}

bool DisplayFacade::IsStreamingHost() const {
    media::WebDisplayStream* host = _findWebDisplayStream();
    return host && host->IsHost();
}

bool DisplayFacade::IsAnyStreamActive() const {
    // The host counts by itself, whether or not it also has a viewer.
    if (IsStreamingHost()) return true;
    media::WebStream* viewer = _findWebStream();
    // A viewer that exists but is inactive or hidden does not count, as the component can stay on
    // the screen after a stream.
    return viewer && viewer->GetNode().IsActive() && viewer->IsVisible();
}

}  // namespace atrium::display
