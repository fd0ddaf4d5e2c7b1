#pragma once

#include <array>
#include <memory>
#include <vector>

#include "foundation/model/media/MediaDisplay.h"
#include "foundation/model/media/MediaEnums.h"
#include "platform/base/Task.h"
#include "tools/display/MediaDisplay.h"
#include "tools/display/legacy/IToolDisplaySync.h"

namespace atrium::media {
class IDisplay;
class IPlayControls;
class IVolumeControls;
class ILoopControls;
class ISeekControls;
class IKeyBoardSpawner;
class WebStream;
}  // namespace atrium::media
namespace atrium::widgets {
class MenuView;
class MenuViewItem;
}  // namespace atrium::widgets

namespace atrium::display::legacy {

class MasterDisplayControl;

/// The older screen's own milestones, for whoever listens.
enum class DisplayState {
    Initialized,
    ImageInitialized,
    VideoInitialized,
    WebInitialized,
    Playing,
    VideoSeeked,
    Stopped,
    Destroyed,
    Finished
};

/// One volume step: the volume it gives, and the button that picks it.
struct VolumeItem {
    float volume = 0;
    Ref<widgets::MenuViewItem> button;
};

/// The older controller of one screen, such as the lobby's. It drives the faces among its children through the
/// display contracts, runs the screen's menu, and keeps the screen with the room: an action on any client becomes a
/// request to the master client, whose `MasterDisplayControl` keeps the record and answers all, and every client
/// carries out what the master sends. Offline, or while the screen runs by itself, actions are carried out here.
/// Each play, pause and stop locks the controls until 1.75 s after the last of them and of the player's news.
class ToolDisplayControl : public scene::Component,
                           public IMediaDisplay,
                           public IDisplayControl,
                           public model::IMediaDisplay {
public:
    using Targets = legacy::Targets;
    static constexpr int IsLoadedMaxCount = 120;
    /// A video that comes sooner after the last one is dropped.
    static constexpr float kVideoGapSeconds = 0.2f;
    static constexpr float kStopAtLatestSeconds = 2.5f;

    // Media-browser buttons, which do nothing here.
    Ref<widgets::MenuViewItem> buttonBrowserScreenshotsAll, buttonBrowserScreenshotsUser, buttonBrowserImagesAll,
        buttonBrowserVideosAll, buttonBrowserVideosUser;
    Ref<widgets::MenuViewItem> buttonLoop, buttonPrevious, buttonNext, buttonPlayPause, buttonStop;
    /// From index 0 upward.
    std::vector<VolumeItem> volumeButtons;
    /// Each may be absent.
    Ref<widgets::MenuViewItem> buttonKeyboard, buttonWebDisplay, buttonWebStream, buttonWebSlideShow;

    Event<> OnLockControls, OnUnlockControls;
    Event<DisplayState> OnDisplayStateFinished;

    std::shared_ptr<model::MediaNode> currentMediaNode;
    std::shared_ptr<model::MediaNode> globalMediaNode;
    bool IsAsync = false;
    bool IsCurrentSameAsGlobal = false;
    bool ControlsLocked = false;

    Ref<IToolDisplaySync> NetworkSync() const { return _networkSync; }
    model::DisplayTypeEnum CurrentDisplayType() const { return _displayType; }
    int CurrentVolumeIndex() const { return _currentVolumeIndex; }
    bool IsPlayingHere() const { return _isPlaying; }
    media::IPlayControls* CurrentPlayControls() const { return _currentPlayControls; }
    Ref<MasterDisplayControl> MasterControl() const { return _masterDisplayControl; }

    // What a user does, on any client.
    void SetOrRequestPlayViaNetwork();
    void SetOrRequestPauseViaNetwork();
    void SetOrRequestStopViaNetwork() override;
    void SetOrRequestVolumeViaNetwork(int volumeIndex);
    void SetOrRequestLoopModeViaNetwork(model::LoopModeEnum mode);
    void SetOrRequestVideoViaNetwork(std::shared_ptr<model::VideoNode> node, bool playInstant);
    void SetOrRequestImageViaNetwork(std::shared_ptr<model::ImageNode> node);
    void SetOrRequestWebBrowserViaNetwork(std::shared_ptr<model::WebNode> node);
    void SetOrRequestGlobalMediaNodeViaNetwork(std::shared_ptr<model::MediaNode> node);
    /// Pauses while playing, else plays.
    void TogglePlay();
    void ToggleLoop();
    void SetLoopMode(model::LoopModeEnum mode) override { SetOrRequestLoopModeViaNetwork(mode); }
    model::LoopModeEnum LoopMode() const override { return _loopMode; }

    void SetWebCloneView(std::shared_ptr<model::WebNode> node);
    void SetWebStream(std::shared_ptr<model::WebNode> node);
    void SetAsync(bool async);
    void SubscribeToWebStream(bool subscribe);
    void DisableScreenShare();
    void EnableScreenShare();
    void TurnOffWebStream();
    void ResetWebStream();

    void SplitCurrentAndGlobalDisplays();
    void MergeCurrentAndGlobalDisplays();
    bool IsGlobalNodePlaying() const;
    float GetGlobalMediaNodeTimestamp() const;
    void SetMasterDisplay();

    void LockControls();
    void UnlockControls();
    /// The face of the current display.
    void Hide() override;
    void Show() override;
    bool IsShown() const override;
    void SetSize(float width, float height);
    void Next() {}
    void Previous() {}
    void ToggleCoverflow(model::MediaType) {}

    // From a media list or a setter: the container's first node, by its kind.
    void SetMediaToDisplay(const model::MediaContainer& container, model::SyncOption option, bool playInstant,
                           bool setAsGlobal) override;
    void RemoveMediaContainer() override { SetOrRequestStopViaNetwork(); }
    void ShowMedia() override { Show(); }
    void HideMedia() override { Hide(); }
    bool IsMediaVisible() const override { return IsShown(); }

    // The player's news.
    void OnStarted();
    void OnPaused();
    void OnStopped();
    void OnFinished();
    void OnError();

private:
    /// How long the controls stay locked, when a lock that no unlock follows is lifted, and the pause between
    /// checks of a loading video.
    static constexpr float _unlockWaiter = 1.75f, _fallbackWaiter = 8, _videoLoadWait = 1.f / 6;
    /// The keyboard spawner that an older screen toggled last, for all of them.
    static Ref<media::IKeyBoardSpawner>& _lastKeyBoardSpawner() { return Slot<Ref<media::IKeyBoardSpawner>>(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;
    std::string _name() const { return GetNode().name; }
    bool _isOnline() const;
    bool _isMasterClient() const;

    // Choosing the face.
    void _setDisplay(model::DisplayTypeEnum type);
    void _reset();

    // Locking.
    void _lockControls();
    void _queueUnlockControls();
    Task<> _restartUnlock();
    Task<> _unlockControls();
    Task<> _fallback();
    void _startUnlock(bool record);
    void _switchButtons(bool on);

    // The menu.
    void _wireMenu();
    void _updateMenu();
    void _delayMenuUpdate();
    virtual void _updateVolumeButtons();

    // Carrying out.
    void _executePlay();
    Task<> RetryExecutePlay();
    void _doPlay();
    void _executePause();
    void _executeStop();
    Task<> RetryExecuteStop();
    Task<> InvokeDisplayStop();
    void _doStop();
    void _playInSync();
    void _executeSetVolume(int index);
    void _executeLoopMode(model::LoopModeEnum mode);
    void _executeSetVideo(std::shared_ptr<model::VideoNode> node, bool playInstant);
    Task<> WaitForVideoIsLoaded(bool playAfterLoad);
    void _executeSetImage(std::shared_ptr<model::ImageNode> node);
    void _executeSetWebBrowser(std::shared_ptr<model::WebNode> node);
    void _executeSetUrl(const std::string& url);
    void _executeSetWebCloneView(std::shared_ptr<model::WebNode> node);
    void _executeSetWebStream(std::shared_ptr<model::WebNode> node);
    void _executeSetWebStreamUpdate(int id);
    void _executeSeek(float seconds);
    void _executeSetGlobalBool(bool same);
    void _executePlayerLeft(int player);

    // Player updates.
    void _executePlayerUpdateReceived(const PlayerUpdate& update);
    void _syncUpdate(const PlayerUpdate& update);
    void PrepareSeekOnLoad(float seconds);
    Task<> SeekOnVideoLoaded(float position, int delayMilliseconds, bool playInstant);
    void _executeSetGlobalMediaNodeUpdate(const PlayerUpdate& update);

    // The master's side.
    Task<> _startRoutine();
    void _executeSetGlobalMediaNode(std::shared_ptr<model::MediaNode> node);
    Task<> InitWhenLoaded();
    void _masterSwitch();
    void _executeMasterClientUpdate();
    void _onSplit();
    void _onPlayerJoined(int player);
    MasterDisplayControl& _addMasterDisplayControl();

    void _attachNetworkHandlers();
    void _detachNetworkHandlers();
    std::shared_ptr<model::ImageNode> _posterNode() const;

    // Web.
    void _onWebDisplayButton();
    void _onSlideShowButton();
    void _onWebStreamButton();
    void _onKeyboardButton();
    Task<> _reattachWebStream();
    Task<> _resetWebStream();
    Ref<media::WebStream> _findWebStream();

    Ref<widgets::MenuView> _menu;
    Ref<IToolDisplaySync> _networkSync;
    Ref<MasterDisplayControl> _masterDisplayControl;
    Ref<media::WebStream> _webStream;
    Ref<scene::Component> _currentDisplayComponent;
    media::IDisplay* _currentDisplay = nullptr;
    media::IPlayControls* _currentPlayControls = nullptr;
    media::IVolumeControls* _currentVolumeControls = nullptr;
    media::ILoopControls* _currentLoopControls = nullptr;
    media::ISeekControls* _currentSeekControls = nullptr;
    model::DisplayTypeEnum _displayType = model::DisplayTypeEnum::Video;
    model::LoopModeEnum _loopMode = model::LoopModeEnum::Off;
    bool _masterAsyncUpdateReceived = false;
    bool _shouldSeekOnLoad = false;
    float _pendingSeekTimestamp = 0;
    bool _subscribedToNetworkEvents = false;
    bool _isPlaying = false;
    int _currentVolumeIndex = 1;
    double _receivedSeekTime = 0;
    double _lastVideoReceived = -1;

    Task<> _fallbackCoroutine;
    Task<> _unlockCoroutine;
    bool _unlockRecorded = false;
    Task<> _executePlayCo, _executeStopCo, _invokeStopCo;
    Task<> _waitVideoLoadedCo;
    bool _waitVideoLoadedRecorded = false;
    Task<> _seekOnLoadCo;
};

}  // namespace atrium::display::legacy
