#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "foundation/model/media/MediaDisplay.h"
#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "tools/display/loading/LoadContext.h"
#include "tools/display/state/DisplayEnums.h"
#include "tools/media/DisplayControls.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::model {
struct MediaNode;
struct ImageNode;
struct WebNode;
}  // namespace atrium::model

namespace atrium::media {
class WebDisplay;
class WebDisplayStream;
class WebStream;
}  // namespace atrium::media

namespace atrium::graphics {
class Renderer;
}

namespace atrium::display {

class DisplayConfig;
struct DisplayConfiguration;
class DisplayStateMachine;
class IDisplayStateMachine;
class DisplaySyncManager;
class DisplaySyncState;
class GlobalMediaTracker;
class GroupTriggerManager;
class ILoadPriorityProvider;
class MediaManager;
class MediaSnapshot;
class PlaybackManager;

/// A screen's resynchronisation gate: while it is not `Idle`, users' play and pause wait.
enum class VideoSyncState : int32_t {
    Idle = 0,
    /// A hard resynchronisation, or a received state for a video, is running.
    Syncing = 1,
    /// One has just ended, or the master has just changed.
    Cooldown = 2,
};
ATRIUM_ENUM_NAMES(VideoSyncState, Idle, Syncing, Cooldown)

/// The one component of a screen that other tools and the panels talk to. It loads media through the screen's
/// managers (by the app's load queue where that applies), keeps the screen with the room's master client, who decides
/// what plays and where, corrects drift against the master's heartbeat, takes the screen into trigger zones and back,
/// and saves and restores what the screen showed with the room.
class DisplayFacade : public scene::Component,
                      public model::IMediaDisplay,
                      public room::IToolConfig,
                      public media::IDisplayFacade {
public:
    static constexpr int MaxSyncLoadRetries = 10;
    static constexpr float HeartbeatIntervalSeconds = 1.5f;
    static constexpr float SpeedCorrectionThreshold = 0.08f;
    static constexpr float SpeedCorrectionTarget = 0.03f;
    static constexpr float MaxSpeedCorrectionDrift = 5.0f;
    static constexpr float MinPlaybackRate = 0.95f, MaxPlaybackRate = 1.05f;
    static constexpr float NoAudioMinPlaybackRate = 0.5f, NoAudioMaxPlaybackRate = 2.0f;
    static constexpr float DriftCheckIntervalSeconds = 0.5f;
    static constexpr float SyncCooldownSeconds = 3.0f;
    static constexpr float SeekDurationBuffer = 0.3f;
    /// The page of a screen whose workspace names no start page.
    static constexpr const char* BuiltInStartPage = "https://duckduckgo.com/";
    /// The tool slot whose screen always takes the "XL" preset.
    static constexpr const char* ExtraLargeSlotId = "19B";

    // Set on the screen's template. The state machine and both managers are required.
    Ref<DisplayStateMachine> stateMachine;
    Ref<MediaManager> mediaManager;
    Ref<PlaybackManager> playbackManager;
    Ref<DisplaySyncManager> displaySyncManager;
    Ref<GlobalMediaTracker> globalMediaTracker;
    Ref<GroupTriggerManager> groupTriggerManager;
    Ref<DisplayConfig> displayConfig;
    /// Found among the screen's children, or its root's, when not set.
    Ref<media::WebDisplay> webDisplay;
    /// The load queue's priority for videos, and whether the screen is in view.
    Ref<ILoadPriorityProvider> displayVisibilityController;
    bool loadDefaultMediaOnStart = true;
    /// Shown on an empty screen.
    Ref<scene::Node> screenBackdrop;

    // News of the screen, on the main thread.
    /// Old and new.
    Event<DisplayState, DisplayState> OnStateChanged;
    // `OnMediaChanged` (the new media, or null) comes from `media::IDisplayFacade`.
    Event<const std::shared_ptr<model::MediaNode>&> OnMediaReady;
    Event<> OnPlaybackStarted, OnPlaybackPaused, OnPlaybackStopped, OnPlaybackFinished;
    Event<const std::string&> OnError;
    Event<float> OnVolumeChanged;
    Event<bool> OnLoopChanged;
    Event<const std::string&> OnWebUrlChanged;
    /// The view id of the screen that streams.
    Event<int> OnWebStreamUpdated;
    /// Blocked: users' play and pause wait for a resynchronisation.
    Event<bool> OnSyncBlockedChanged;

    DisplayState CurrentState() const;
    std::shared_ptr<model::MediaNode> CurrentMedia() const override;
    SyncMode CurrentDisplaySyncMode() const;
    TriggerContext CurrentDisplayTriggerContext() const;
    bool IsPlaying() const;
    bool IntendedIsPlaying() const;
    bool IsLooping() const;
    VideoSyncState videoSyncState() const { return _videoSyncState; }
    bool IsActivelySyncing() const { return _videoSyncState == VideoSyncState::Syncing; }
    bool IsSyncBlocked() const { return _videoSyncState != VideoSyncState::Idle; }
    IDisplayStateMachine* StateMachine() const;
    PlaybackManager* GetPlaybackManager() const;
    /// True without a sync layer.
    bool IsMaster() const;
    bool HasPendingAutoPlay() const { return _autoPlayOnLoad; }
    /// "Display_" and the view id, or the component's own number off the network.
    const std::string& DisplayId() const { return _displayId; }

    // What users do: the room's master decides, a follower asks it, a screen by itself just does it.
    void LoadMedia(std::shared_ptr<model::MediaNode> media, bool autoPlay);
    void Play();
    void Pause();
    void Stop();
    void SetLoop(bool loop);
    void SetVolume(float volume);
    void Seek(float timestamp);
    /// Here only.
    void SeekAndPlay(float timestamp);

    // A screen's web face and stream host report here.
    void BroadcastWebUrlChange(const std::string& url) override;
    void BroadcastWebStreamUpdate(int viewId) override;
    void NotifyStreamingStopped() override;

    // The trigger zones of the room.
    void EnterTrigger(const std::string& triggerId, TriggerContext context,
                      std::shared_ptr<model::MediaNode> triggerMedia);
    void ExitTrigger();

    // The screen's shape.
    void ApplyDisplayConfig(const std::optional<DisplayConfiguration>& configuration);
    void ApplyPreset(const std::string& presetId);
    void SetAspect(float aspect);
    void NextPreset();
    void NextAspect();

    // Media lists hand media over here.
    void SetMediaToDisplay(const model::MediaContainer& container, model::SyncOption syncOption, bool playInstant,
                           bool setAsGlobal) override;
    void RemoveMediaContainer() override { Stop(); }
    void HideMedia() override { Stop(); }
    void ShowMedia() override {}
    bool IsMediaVisible() const override;

    // The room's saved state: an array of 9, see `GetConfig`.
    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override;

    // For the screen's visibility and distance.
    /// Out of view: a visibility controller says so.
    bool IsDisplayOccluded() const;
    void SetWebRendererVisible(bool visible);
    void SetWebStreamRendererVisible(bool visible);
    void SetVideoOcclusionVisible(bool visible);
    void ResumeAfterOcclusion();
    /// This client streams this screen's page.
    bool IsStreamingHost() const;
    void ToggleDefaultBackdrop(bool show);
    void PlayLocal();
    void SeekLocal(float timestamp, std::optional<bool> playAfterSeek = std::nullopt);
    void StartHeartbeat();
    void StopHeartbeat();
    void RequestHardSyncFromMaster();
    void StopDriftCorrection();
    /// Inside an asynchronous or group zone the room's decisions only update the snapshot.
    bool ShouldIgnoreNetworkBroadcasts() const;
    /// The web page view's address, when there is one.
    std::string GetCurrentWebUrl() const;

    // For the tests and the panels.
    bool ShouldBroadcast() const;
    bool ShouldRequest() const;
    bool IsDriftCorrecting() const { return _driftCorrection.IsRunning(); }
    bool IsHeartbeating() const { return _heartbeat.IsRunning(); }
    /// Where the authority was, at which server time, and whether it played.
    float TargetMasterTime() const { return _targetMasterTime; }

    /// Whether an address is one of the workspace's slideshows.
    static bool IsSlideshow(const std::string& url);
    /// Whether an address lies on the host of the workspace's configured slideshow address, both ignoring case; an
    /// address without a host lies on none.
    static bool IsSameSlideshowDomain(const std::string& url);
    static bool IsSameMedia(const std::shared_ptr<model::MediaNode>& a, const std::shared_ptr<model::MediaNode>& b);
    /// `current - start` on the wrapping 32-bit server clock; a negative result counts as 0.
    static int32_t ServerTimeDelta(int32_t start, int32_t current);

    media::SyncMode CurrentSyncMode() const override;
    media::TriggerContext CurrentTriggerContext() const override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Wiring (DisplayFacade.cpp).
    void _subscribe(bool subscribe);
    Task<> _beforeFirstFrame();
    void _setVideoSyncState(VideoSyncState state);
    bool _isOnline() const;
    bool _isRoomMaster() const;
    int32_t _serverTimestamp() const;
    bool _isVideo() const;
    media::WebDisplay* _findWebDisplay() const;
    media::WebDisplayStream* _findWebDisplayStream() const;
    media::WebStream* _findWebStream() const;
    std::shared_ptr<model::WebNode> _createDefaultWebNode() const;
    /// The workspace's slideshow address when its browser has one switched on, else empty.
    static std::string _configuredSlideshowUrl();
    static std::shared_ptr<model::WebNode> _createWebStreamNode(int viewId);
    float _extrapolatedMasterTime() const;
    float _boundedExtrapolatedMasterTime() const;
    float _bound(float position) const;

    // Loading (DisplayFacadeLoading.cpp).
    void LoadMediaLocal(std::shared_ptr<model::MediaNode> media, bool autoPlay,
                        LoadContext context = LoadContext::Immediate);
    void LoadMediaQueued(std::shared_ptr<model::MediaNode> media, bool autoPlay);
    Task<> _loadMediaQueued(std::shared_ptr<model::MediaNode> media, bool autoPlay);
    Task<> _readyWait(std::shared_ptr<model::MediaNode> media, bool autoPlay, LoadContext context);
    void CancelQueuedLoad();
    bool _shouldUseLoadQueue(model::MediaType type) const;
    void LoadDefaultImage();
    void LoadDefaultWebsite();
    void SetLoopLocal(bool loop);
    void SetVolumeLocal(float volume);
    void ApplyDisplayConfigLocal(const std::string& json);
    void HideWebStream();
    void ForceHideWebStream();
    void _handleStateChanged(DisplayState from, DisplayState to);
    void _handleMediaChanged(const std::shared_ptr<model::MediaNode>& media);
    void _handleStateTimeout(DisplayState state);
    void _handleLoadCompleted(const std::shared_ptr<model::MediaNode>& media);
    void _handleLoadFailed(const std::string& message);
    void _reportLoadFailure(const std::string& message);
    /// Retries a received state's load, or falls back to the poster or the backdrop.
    void _afterLoadFailure();
    bool _isShowingPoster() const;
    void _retryPosterLater();
    Task<> _waitForReady(std::shared_ptr<model::MediaNode> media);
    void _completeSetup(std::shared_ptr<model::MediaNode> media);
    void _handlePlayerReady();
    void _handlePlaybackStarted();
    void _handlePlaybackPaused();
    void _handlePlaybackStopped();
    void _handlePlaybackFinished();
    void _handleSeekStarted();
    void _handleSeekCompleted();
    void _handleDisplayConfigChanged(const DisplayConfiguration& configuration);

    // Restoring (DisplayFacadeRestore.cpp).
    Task<> _restore(Value::Array config);
    Task<bool> _tryRestoreFromUidOrJson(std::string uid, std::string json, int loopMode);
    Task<std::shared_ptr<model::MediaNode>> _searchByUid(std::string uid);
    std::shared_ptr<model::MediaNode> _webFallback(std::shared_ptr<model::MediaNode> media) const;
    bool _isWebAllowed(const model::MediaNode& media) const;
    Task<> _defaultMediaRoutine();
    void _startDefaultMedia();
    /// The last address other than the blank page, which a web face shows while it is cleaned up.
    std::string _lastWebUrl() const;

    // Authority (DisplayFacadeAuthority.cpp).
    void PauseLocal();
    void StopLocal();
    void _cancelPendingSeekAfterLoad();
    void _cancelPauseSeekWait(bool restoreAudio);
    void _cancelPendingPause();
    Task<> _pauseSeekWait();
    void _masterChangeCooldown();
    void _broadcastDefinitivePlayState();
    /// A seek by the master of a video that does not play here: one that stands paused, or one that waits out of
    /// sight to play.
    void _noteRoomsPosition(float timestamp);
    /// A play of the master's that loads the clip first: the room's clip runs from there meanwhile.
    void _noteRoomsPlay(float timestamp);
    /// The master's own paused picture goes to where it tells the room that the clip stands.
    void _showPausedAt(float timestamp);

    // Network (DisplayFacadeNetwork.cpp).
    void _handleNetworkPlay(float timestamp);
    void ApplyNetworkPlay(float timestamp);
    void _handleNetworkPause(float timestamp);
    Task<> _pendingPauseAfterSeek(float timestamp);
    void ApplyNetworkPause(float timestamp, float localPauseTime);
    void _handleNetworkStop();
    void _handleNetworkSeek(float timestamp);
    void _handleNetworkVolume(float volume);
    void _handleNetworkLoop(bool loop);
    void _handleNetworkMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay);
    void _handleNetworkDisplayConfig(const std::string& json);
    void _handleNetworkWebUrl(const std::string& url);
    void ApplyWebUrlLocal(const std::string& url);
    void _handleNetworkWebStreamUpdate(int viewId);
    void ApplyWebStreamLocal(int viewId);
    void _handleNetworkWebStreamStopped();
    void _webStreamStoppedLocal();
    void _handlePlayRequested(int sender, float timestamp);
    void _handlePauseRequested(int sender);
    void _handleStopRequested(int sender);
    void _handleSeekRequested(int sender, float timestamp);
    void _handleVolumeRequested(int sender, float volume);
    void _handleLoopRequested(int sender, bool loop);
    void _handleMediaChangeRequested(int sender, const std::shared_ptr<model::MediaNode>& media, bool autoPlay);
    void _handleDisplayConfigRequested(int sender, const std::string& json);
    void _handleWebUrlRequested(int sender, const std::string& url);
    void _handleWebStreamStoppedRequested(int sender);
    void _handlePlayerJoined(int actor);
    void _handlePlayerLeft(int actor);
    void _handleBecameMaster();
    void _handleMasterChanged();
    void _handleJoinedRoom();
    /// A decision that arrived while resynchronising: the state is asked for again on the way back to `Idle`.
    void _noteMissedDecision();
    void _setTarget(float time, int32_t serverTimestamp, bool playing);
    /// Keeps where the clip is to go, and whether it plays there, for once the seek or the load it waits on is done.
    void _keepPendingSeek(float time, bool shouldPlay, bool targetPlaying);
    /// A load of this screen's is queued or under way.
    bool _isLoading() const;

    // Heartbeat and drift (DisplayFacadeHeartbeat.cpp).
    Task<> _heartbeatRoutine();
    void _handleHeartbeatTimestamp(float masterTimestamp, int32_t serverTimestamp, bool masterIsPlaying);
    void _handleVideoTimestampRequested(int actor);
    /// How far the authority's expected position is ahead of this player's: the short way round a loop.
    float _signedDrift(float expected) const;
    /// Where a steady drift will be at the next heartbeat, judged from the last one; notes this one for the next.
    float _driftByNextHeartbeat(float ahead, int32_t serverTimestamp);
    /// Ends a master's wait out of sight once its clock has taken the clip past its end: true if it did.
    bool _endWaitOnceTheClipHasPlayedOut();
    /// The video plays on this screen, by its decoder or by its clock while the screen is out of sight.
    bool _playsHere() const;
    void _startDriftCorrection();
    Task<> _driftCorrectionRoutine();
    void RestoreNormalPlaybackRate();
    Task<> _hardSyncRoutine();

    // Triggers and groups (DisplayFacadeTriggers.cpp).
    void EnterGroupTrigger(const std::string& triggerId, std::shared_ptr<model::MediaNode> triggerMedia);
    void EnterTriggerLocal(const std::string& triggerId, TriggerContext context,
                           std::shared_ptr<model::MediaNode> triggerMedia);
    void ExitSyncTriggerAsMaster();
    void ExitAsyncTrigger();
    void ExitGroupTrigger(const std::string& triggerId);
    void _handleNetworkEnterTrigger(const std::string& triggerId, TriggerContext context,
                                    const std::shared_ptr<model::MediaNode>& media);
    void _handleNetworkExitTrigger();
    void SaveSnapshot();
    void RestoreSnapshot();
    void RestoreFromGlobalState();
    void RestoreMediaFromSnapshot(std::shared_ptr<MediaSnapshot> snapshot);
    void RestoreVideoFromSnapshot(std::shared_ptr<model::MediaNode> media, std::shared_ptr<MediaSnapshot> snapshot);
    std::shared_ptr<DisplaySyncState> CreateSyncStateFromSnapshot(const std::shared_ptr<MediaSnapshot>& snapshot);
    std::shared_ptr<DisplaySyncState> CreateGlobalSyncState();
    void UpdateSnapshotPlayState(bool isPlaying, std::optional<float> timestamp = std::nullopt);
    void UpdateSnapshotTimestamp(float timestamp);
    void UpdateSnapshotVolume(float volume);
    void UpdateSnapshotLoop(bool loop);
    void UpdateGlobalSnapshot(std::shared_ptr<model::MediaNode> media, bool wasPlaying);
    Task<> _broadcastAfterRestoreComplete();
    void CancelBroadcastAfterRestore();
    Task<> _triggerFirstStreamDownload();
    void _handlePlayerJoinedGroup(int actor, const std::string& triggerId, int ping);
    void _handlePlayerLeftGroup(int actor, const std::string& triggerId);
    void _handleGroupMemberAnnounced(int actor, const std::string& triggerId, int ping);
    void _handleGroupStateReceived(const DisplaySyncState& state);
    void _handleGroupMemberJoined(int actor);
    void _endVideoSyncForTrigger();
    std::shared_ptr<MediaSnapshot> _snapshot() const;

    // State transfer (DisplayFacadeStateTransfer.cpp).
    void _handleSessionRestored();
    /// No media, and none on the way.
    bool _showsNothing() const;
    void _askTheMaster();
    void _askTheMasterAgain();
    void _askTheMasterLaterAfterFailure();
    void _takeOverWhatOthersShow();
    void _showDefaultToAll();
    void StartFallbackRestore(float delaySeconds);
    void CancelFallbackRestore();
    Task<> _fallbackRestore(float delaySeconds);
    void _handleCurrentStateRequested(int actor);
    std::shared_ptr<DisplaySyncState> CreateStateForLateJoiner();
    std::shared_ptr<DisplaySyncState> CreateCurrentSyncState();
    void _handleStateReceived(const DisplaySyncState& state);
    void ApplyMediaFromSyncState(std::shared_ptr<DisplaySyncState> state);
    void ApplyWebStreamFromState(const std::shared_ptr<model::MediaNode>& media);
    void _retryApplySyncStateDelayed();
    void _startSeekAfterLoad(float timestamp, bool shouldPlay, int32_t serverTimestamp);
    Task<> SeekAfterLoadAndReady(float timestamp, bool shouldPlay, int32_t serverTimestamp);
    Task<> SeekWithLoadingIndicator(float timestamp, bool shouldPlay);
    Task<> SeekAfterLoadExact(float timestamp, bool shouldPlay);
    Task<> _seekFromSnapshot(float timestamp, bool shouldPlay);
    void NotifyPlayStateChanged();
    bool IsAnyStreamActive() const;
    void _cooldownThenIdle(bool restartDrift);
    void _seekAbandoned();
    void _abandonSyncLoad();

    /// The wait of a queued load for its player.
    struct ReadyWait {
        Completion<> done;
        bool failed = false;
        /// Cancelled by a newer load of the screen, or by its stop.
        bool superseded = false;
        std::string error;
    };

    std::string _displayId;
    std::shared_ptr<model::ImageNode> _defaultImageNode;
    bool _autoPlayOnLoad = false;
    std::optional<Completion<bool>> _currentLoadCompletion;
    bool _isQueuedLoadInProgress = false;
    bool _queuedLoadFailureReported = false;
    std::shared_ptr<ReadyWait> _readyWaitState;
    /// Counts the queued loads, so that an older one's end leaves a newer one's flag alone.
    int _queuedLoadGeneration = 0;
    Task<> _defaultMediaRoutineTask, _restoreTask, _waitForReadyTask;
    bool _hasSyncedTimestamp = false;
    float _syncedTimestamp = 0;
    bool _hasPendingSeek = false;
    float _pendingSeekTimestamp = 0;
    bool _pendingSeekShouldPlay = false;
    int32_t _pendingSeekServerTimestamp = 0;
    bool _hasPendingPlay = false;
    float _pendingPlayTimestamp = 0;
    /// Where a seek that came while another was under way goes once that one is done.
    std::optional<std::pair<float, std::optional<bool>>> _seekAfterSeek;
    std::shared_ptr<DisplaySyncState> _pendingSyncState;
    int _syncLoadRetryCount = 0;
    /// Loads of the poster that failed since the screen last showed something.
    int _posterRetries = 0;
    Task<> _seekAfterLoad, _pauseSeekWaitTask, _pendingPause;
    float _targetMasterTime = 0;
    int32_t _targetServerTimestamp = 0;
    bool _masterIsPlayingForDrift = false;
    bool _hasTarget = false;
    /// The last heartbeat's drift at the normal rate (how far the master was ahead of this player) and its server time.
    struct DriftSample {
        float ahead = 0;
        int32_t serverTimestamp = 0;
    };
    std::optional<DriftSample> _lastDriftSample;
    VideoSyncState _videoSyncState = VideoSyncState::Idle;
    /// A play, pause, seek or media change came while not `Idle`.
    bool _missedDecisionWhileBlocked = false;
    bool _wasRecentlyStreamingHost = false;
    mutable std::string _lastSavedWebUrl;
    Task<> _streamDownload;
    mutable Ref<media::WebDisplay> _webDisplay;
    mutable Ref<media::WebDisplayStream> _webDisplayStream;
    mutable Ref<media::WebStream> _webStream;
    Task<> _heartbeat, _driftCorrection, _hardSync;
    Task<> _broadcastAfterRestore, _fallbackRestoreTask;
    bool _subscribed = false;
    int _asksLeft = 0;
    /// The room's states that failed to load here since one last loaded, and the call that asks for it again.
    int _failedStates = 0;
    static constexpr const char* kAskAfterFailure = "AskAfterFailure";
};

}  // namespace atrium::display
