/*
 * Turns an action on a screen into a request to the master client, or carries it out on the spot
 * while the screen is offline or async. The SetOrRequest methods make that choice; the _execute
 * methods do the work, and the network events lead to them too. One face is current at a time:
 * _setDisplay finds it among the child nodes and fills the raw contract pointers, and _reset
 * clears them. Loading, delayed play and delayed stop are coroutines that outlive the call, so
 * they test the pointers again after waiting. ControlsLocked decides whether an action runs, waits
 * or is dropped.
 */
#include "tools/display/legacy/ToolDisplayControl.h"

#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/relay/View.h"
#include "platform/scene/Node.h"
#include "tools/display/legacy/LegacyMedia.h"
#include "tools/display/legacy/MasterDisplayControl.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/mirrors/WebClone.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/webdisplay/RoomKeyboard.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::display::legacy {

using model::DisplayTypeEnum;

// Life.

void ToolDisplayControl::OnCreate() {
    _menu = GetNode().GetInChildren<widgets::MenuView>(scene::Search::All);
    _networkSync = Get<IToolDisplaySync>();
    _setDisplay(DisplayTypeEnum::Video);
    _wireMenu();
}

void ToolDisplayControl::OnEnable() {
    if (!_networkSync) return;
    _attachNetworkHandlers();
    // Kept apart from _attachNetworkHandlers, so that detaching the others leaves this one bound;
    // _masterSwitch can then attach them again for an async screen.
    _networkSync->OnMasterSwitched.Add(this, &ToolDisplayControl::_masterSwitch);
}

void ToolDisplayControl::OnDisable() {
    if (!_networkSync) return;
    _detachNetworkHandlers();
    _networkSync->OnMasterSwitched.RemoveAll(this);
}

void ToolDisplayControl::OnStart() {
    Run(_startRoutine());
}

void ToolDisplayControl::OnDestroy() {
    OnDisplayStateFinished(DisplayState::Destroyed);
    _waitVideoLoadedCo.Cancel();
}

bool ToolDisplayControl::_isOnline() const {
    return _networkSync && _networkSync->IsOnline();
}

bool ToolDisplayControl::_isMasterClient() const {
    return _networkSync && _networkSync->IsMasterClient();
}

void ToolDisplayControl::_attachNetworkHandlers() {
    IToolDisplaySync& sync = *_networkSync;
    sync.OnPlayReceived.Add(this, &ToolDisplayControl::_executePlay);
    sync.OnPauseReceived.Add(this, &ToolDisplayControl::_executePause);
    sync.OnStopReceived.Add(this, &ToolDisplayControl::_executeStop);
    sync.OnToggleLoopReceived.Add(this, &ToolDisplayControl::_executeLoopMode);
    sync.OnSetVideoReceived.Add(this, &ToolDisplayControl::_executeSetVideo);
    sync.OnSetImageReceived.Add(this, &ToolDisplayControl::_executeSetImage);
    sync.OnSetWebBrowserReceived.Add(this, &ToolDisplayControl::_executeSetWebBrowser);
    sync.OnSetGlobalMediaNodeReceived.Add(this, &ToolDisplayControl::_executeSetGlobalMediaNode);
    sync.OnPlayerLeft.Add(this, &ToolDisplayControl::_executePlayerLeft);
    sync.OnPlayerUpdateReceived.Add(this, &ToolDisplayControl::_executePlayerUpdateReceived);
    sync.OnPlayerGlobalNodeReceived.Add(this, &ToolDisplayControl::_executeSetGlobalMediaNodeUpdate);
    sync.OnVolumeReceived.Add(this, &ToolDisplayControl::_executeSetVolume);
    sync.OnTryRecoverReceived.Add(this, &ToolDisplayControl::_executeMasterClientUpdate);
    sync.OnSetWebUrlReceived.Add(this, &ToolDisplayControl::_executeSetUrl);
    sync.OnSetWebStreamReceived.Add(this, &ToolDisplayControl::_executeSetWebStreamUpdate);
    sync.OnSeekReceived.Add(this, &ToolDisplayControl::_executeSeek);
    sync.OnSplitDisplaysReceived.Add(this, &ToolDisplayControl::_onSplit);
    sync.OnCurrentSameAsGlobalReceived.Add(this, &ToolDisplayControl::_executeSetGlobalBool);
    sync.OnPlayerJoined.Add(this, &ToolDisplayControl::_onPlayerJoined);
    _subscribedToNetworkEvents = true;
}

// Must undo each Add in _attachNetworkHandlers. The two loops gather events of one payload type,
// because a list of pointers needs a single type; the rest are cleared one by one.
void ToolDisplayControl::_detachNetworkHandlers() {
    IToolDisplaySync& sync = *_networkSync;
    for (Event<>* event : {&sync.OnPlayReceived, &sync.OnPauseReceived, &sync.OnStopReceived,
                           &sync.OnTryRecoverReceived, &sync.OnSplitDisplaysReceived}) {
        event->RemoveAll(this);
    }
    for (Event<int>* event :
         {&sync.OnPlayerLeft, &sync.OnVolumeReceived, &sync.OnSetWebStreamReceived, &sync.OnPlayerJoined}) {
        event->RemoveAll(this);
    }
    sync.OnToggleLoopReceived.RemoveAll(this);
    sync.OnSetVideoReceived.RemoveAll(this);
    sync.OnSetImageReceived.RemoveAll(this);
    sync.OnSetWebBrowserReceived.RemoveAll(this);
    sync.OnSetGlobalMediaNodeReceived.RemoveAll(this);
    sync.OnPlayerUpdateReceived.RemoveAll(this);
    sync.OnPlayerGlobalNodeReceived.RemoveAll(this);
    sync.OnSetWebUrlReceived.RemoveAll(this);
    sync.OnSeekReceived.RemoveAll(this);
    sync.OnCurrentSameAsGlobalReceived.RemoveAll(this);
    _subscribedToNetworkEvents = false;
}

// Choosing the face.

void ToolDisplayControl::_setDisplay(DisplayTypeEnum type) {
    // The fields still describe the old face here, so leaving a web stream and hiding that face
    // come before _reset clears the pointers and before _displayType is rewritten.
    if (_displayType == DisplayTypeEnum::WebStream) TurnOffWebStream();
    if (_currentDisplay) _currentDisplay->Hide();
    // Also needed when a video follows a video: _reset takes the five handlers off the player,
    // which could otherwise be bound a second time below.
    _reset();
    const scene::Node& node = GetNode();
    switch (type) {
        case DisplayTypeEnum::Video:
            // The video face gives all five contracts.
            if (Ref<media::IPlayControls> video = node.GetInChildren<media::IPlayControls>(scene::Search::All)) {
                _currentDisplayComponent = video.As<scene::Component>();
                _currentDisplay = video.As<media::IDisplay>().Get();
                _currentPlayControls = video.Get();
                _currentVolumeControls = video.As<media::IVolumeControls>().Get();
                _currentLoopControls = video.As<media::ILoopControls>().Get();
                _currentSeekControls = video.As<media::ISeekControls>().Get();
                // The mode outlives the change of face, so a loop switched on for one video also
                // holds for the next.
                if (_currentLoopControls) _currentLoopControls->ToggleLoop(_loopMode == model::LoopModeEnum::Single);
                video->OnStarted.Add(this, &ToolDisplayControl::OnStarted);
                video->OnPaused.Add(this, &ToolDisplayControl::OnPaused);
                video->OnStopped.Add(this, &ToolDisplayControl::OnStopped);
                video->OnFinished.Add(this, &ToolDisplayControl::OnFinished);
                video->OnError.Add(this, &ToolDisplayControl::OnError);
            }
            break;
        case DisplayTypeEnum::Picture:
            _currentDisplayComponent = node.GetInChildren<media::ImageDisplay>(scene::Search::All);
            break;
        case DisplayTypeEnum::Web:
            _currentDisplayComponent = node.GetInChildren<media::WebDisplay>(scene::Search::All);
            break;
        case DisplayTypeEnum::WebStream:
            _currentDisplayComponent = node.GetInChildren<media::WebStream>(scene::Search::All);
            break;
        case DisplayTypeEnum::WebClone:
            _currentDisplayComponent = node.GetInChildren<media::WebClone>(scene::Search::All);
            break;
        default: throw std::invalid_argument("display");
    }
    // The other faces are looked up by class, so the display contract comes from a cast. With no
    // such child both fields stay null, yet the type below still changes, and calls such as Show
    // do nothing.
    if (!_currentDisplay && _currentDisplayComponent) {
        _currentDisplay = dynamic_cast<media::IDisplay*>(_currentDisplayComponent.Get());
    }
    _displayType = type;
    _queueUnlockControls();
}

void ToolDisplayControl::_reset() {
    if (_currentPlayControls && _currentDisplayComponent) {
        media::IPlayControls& old = *_currentPlayControls;
        for (Event<>* event : {&old.OnStarted, &old.OnPaused, &old.OnStopped, &old.OnFinished, &old.OnError}) {
            event->RemoveAll(this);
        }
    }
    _currentDisplayComponent = nullptr;
    _currentDisplay = nullptr;
    _currentPlayControls = nullptr;
    _currentVolumeControls = nullptr;
    _currentLoopControls = nullptr;
    _currentSeekControls = nullptr;
    // The node goes with its face. Code that sets new media must assign currentMediaNode after
    // _setDisplay, or it is wiped here.
    currentMediaNode = nullptr;
    if (!_unlockRecorded) _startUnlock(false);
    if (Ref<media::IKeyBoardSpawner> own = GetNode().GetInChildren<media::IKeyBoardSpawner>(scene::Search::All)) {
        // The slot is shared by all older screens. Comparing it with this screen's spawner hides a
        // keyboard last toggled from here and leaves another screen's alone.
        Ref<media::IKeyBoardSpawner>& last = _lastKeyBoardSpawner();
        if (last == own) {
            own->Hide();
            last = nullptr;
        }
    }
}

void ToolDisplayControl::Hide() {
    if (_currentDisplay && _currentDisplayComponent) _currentDisplay->Hide();
}

void ToolDisplayControl::Show() {
    if (_currentDisplay && _currentDisplayComponent) _currentDisplay->Show();
}

bool ToolDisplayControl::IsShown() const {
    return _currentDisplayComponent && _currentDisplayComponent->GetNode().IsActive() &&
           _currentDisplayComponent->IsEnabled();
}

void ToolDisplayControl::SetSize(float width, float height) {
    if (_currentDisplay && _currentDisplayComponent) _currentDisplay->SetSize({width, height});
}

// Set here, or ask the master.

void ToolDisplayControl::SetOrRequestPlayViaNetwork() {
    // In step with an online room, this sends a request to the master and changes nothing here;
    // the work is done when the master's message reaches _executePlay. Otherwise _executePlay is
    // called directly. Without a player neither happens.
    if (!_currentPlayControls) return;
    if (_isOnline() && !IsAsync) return _networkSync->Send_RequestPlay(Targets::Master);
    _executePlay();
}

void ToolDisplayControl::SetOrRequestPauseViaNetwork() {
    if (!_currentPlayControls) return;
    if (_isOnline() && !IsAsync) return _networkSync->Send_RequestPause(Targets::Master);
    _executePause();
}

void ToolDisplayControl::SetOrRequestStopViaNetwork() {
    Log::Info("On ToolDisplayControl for {} SetOrRequestStopViaNetwork()", _name());
    // Unlike play and pause, a stop goes ahead without a player. On a picture no request is sent
    // even online; _executeStop runs here, which still reports Stopped and brings an async screen
    // back to the room.
    if (_isOnline() && !IsAsync && _currentPlayControls) return _networkSync->Send_RequestStop(Targets::Master);
    _executeStop();
}

void ToolDisplayControl::SetOrRequestVolumeViaNetwork(int volumeIndex) {
    if (!_currentVolumeControls) return;
    if (_isOnline() && !IsAsync) return _networkSync->Send_RequestVolume(volumeIndex, Targets::Master);
    _executeSetVolume(volumeIndex);
}

void ToolDisplayControl::SetOrRequestLoopModeViaNetwork(model::LoopModeEnum mode) {
    if (_isOnline() && !IsAsync) return _networkSync->Send_RequestToggleLoop(mode, Targets::Master);
    _executeLoopMode(mode);
}

void ToolDisplayControl::SetOrRequestVideoViaNetwork(std::shared_ptr<model::VideoNode> node, bool playInstant) {
    if (!node) return Log::Info("LOAD_ERR_TEST on {}: Video Node Null", _name());
    // A video that comes while the controls are locked is dropped, not kept for later. The image
    // and web setters have no such test.
    if (ControlsLocked) return Log::Info("LOAD_ERR_TEST on {}: Controls Locked", _name());
    if (_isOnline() && !IsAsync) {
        Log::Info("LOAD_ERR_TEST on {}: Step 5: SetOrRequestVideoViaNetwork Called.", _name());
        return _networkSync->Send_RequestSetVideo(*node, playInstant, Targets::Master);
    }
    Log::Info("LOAD_ERR_TEST on {}: Offline", _name());
    _executeSetVideo(std::move(node), playInstant);
}

void ToolDisplayControl::SetOrRequestImageViaNetwork(std::shared_ptr<model::ImageNode> node) {
    Log::Info("On ToolDisplayControl for {} set or request image via network", _name());
    if (!node) return;
    if (_isOnline() && !IsAsync) return _networkSync->Send_RequestSetImage(*node, Targets::Master);
    _executeSetImage(std::move(node));
}

void ToolDisplayControl::SetOrRequestWebBrowserViaNetwork(std::shared_ptr<model::WebNode> node) {
    if (!node) return;
    if (_isOnline() && !IsAsync) return _networkSync->Send_RequestSetWebBrowser(*node, Targets::Master);
    _executeSetWebBrowser(std::move(node));
}

void ToolDisplayControl::SetOrRequestGlobalMediaNodeViaNetwork(std::shared_ptr<model::MediaNode> node) {
    if (!node || IsAsync) return;
    Log::Info("[TRIGGER_DEBUG] for {} SetOrRequestGlobalMediaNodeViaNetwork called for {}", _name(), node->FileName);
    if (_isOnline()) return _networkSync->Send_RequestSetGlobalMediaNode(*node, Targets::Master);
    _executeSetGlobalMediaNode(std::move(node));
}

void ToolDisplayControl::TogglePlay() {
    if (!_currentPlayControls) return;
    _currentPlayControls->IsPlaying() ? SetOrRequestPauseViaNetwork() : SetOrRequestPlayViaNetwork();
}

void ToolDisplayControl::ToggleLoop() {
    // The mode turns at once, before the master answers, so two quick presses from Off give
    // Single, then Off. If the current face cannot loop, the new mode still stays in _loopMode,
    // and _setDisplay hands it to the next video.
    _loopMode = _loopMode == model::LoopModeEnum::Single ? model::LoopModeEnum::Off : model::LoopModeEnum::Single;
    SetOrRequestLoopModeViaNetwork(_loopMode);
}

void ToolDisplayControl::SetMediaToDisplay(const model::MediaContainer& container, model::SyncOption option,
                                           bool playInstant, bool setAsGlobal) {
    if (container.MediaNodes.empty() || !container.MediaNodes.front()) {
        return Log::Error("{} was handed an empty media container", _name());
    }
    // Going async has to come first, because the setters below choose between a request and local
    // work by IsAsync.
    if (option == model::SyncOption::SyncIndividual && !IsAsync) SetAsync(true);
    const std::shared_ptr<model::MediaNode>& node = container.MediaNodes.front();
    switch (node->MediaType) {
        case model::MediaType::Video:
            // The casts are unchecked, so MediaType must match the node's real class. Each setter
            // gets a copy, so the current display does not share the container's own node.
            SetOrRequestVideoViaNetwork(std::make_shared<model::VideoNode>(static_cast<model::VideoNode&>(*node)),
                                        playInstant);
            break;
        case model::MediaType::Image:
            SetOrRequestImageViaNetwork(std::make_shared<model::ImageNode>(static_cast<model::ImageNode&>(*node)));
            break;
        case model::MediaType::Web:
            SetOrRequestWebBrowserViaNetwork(std::make_shared<model::WebNode>(static_cast<model::WebNode&>(*node)));
            break;
        default: return Log::Warning("{} does not show media of the kind {}", _name(), EnumName(node->MediaType));
    }
    if (setAsGlobal && option == model::SyncOption::SyncAll && !IsAsync) SetOrRequestGlobalMediaNodeViaNetwork(node);
}

// Carrying out: what the master sends, and what is done here while offline or by itself.

void ToolDisplayControl::_executePlay() {
    // An earlier play that still waits is dropped first, so that one play at most is pending.
    // During a lock the play is kept and runs once the controls are free.
    _executePlayCo.Cancel();
    if (ControlsLocked) {
        Log::Info("LOAD_ERR_PLAY_TEST for {}: Controls locked at Play, waiting...", _name());
        _executePlayCo = RetryExecutePlay();
        return;
    }
    _doPlay();
}

Task<> ToolDisplayControl::RetryExecutePlay() {
    co_await Until([this] { return !ControlsLocked; });
    _doPlay();
}

void ToolDisplayControl::_doPlay() {
    // Locking comes before Play because OnStarted queues the unlock. If the player sent that news
    // from inside Play, the opposite order would queue the unlock first and lock afterwards.
    _lockControls();
    if (_currentPlayControls) _currentPlayControls->Play();
    _isPlaying = true;
    OnDisplayStateFinished(DisplayState::Playing);
}

void ToolDisplayControl::_executePause() {
    // A pause during a lock is dropped, while play and stop wait for the lock to lift.
    if (ControlsLocked) return;
    _lockControls();
    if (_currentPlayControls) _currentPlayControls->Pause();
    _isPlaying = false;
    // The master puts the paused state into its record at once; a pause on an async screen stays
    // out of it.
    if (!IsAsync && _isMasterClient() && _masterDisplayControl) SetMasterDisplay();
}

void ToolDisplayControl::_executeStop() {
    // Sets the upper limit for the stop. If the lock lifts after 1 s, _doStop runs then; if it
    // still holds after 2.5 s, InvokeDisplayStop cancels the wait and stops anyway. The Stopped
    // milestone comes at 2.5 s in both cases, and also when the stop ran at once.
    _invokeStopCo = InvokeDisplayStop();
    if (!ControlsLocked) return _doStop();
    _executeStopCo.Cancel();
    _executeStopCo = RetryExecuteStop();
}

Task<> ToolDisplayControl::RetryExecuteStop() {
    co_await Until([this] { return !ControlsLocked; });
    _doStop();
}

Task<> ToolDisplayControl::InvokeDisplayStop() {
    co_await Seconds(kStopAtLatestSeconds);
    if (_executeStopCo.IsRunning()) {
        _executeStopCo.Cancel();
        _doStop();
    }
    OnDisplayStateFinished(DisplayState::Stopped);
}

void ToolDisplayControl::_doStop() {
    _lockControls();
    if (_currentPlayControls) _currentPlayControls->Stop();
    _isPlaying = false;
    _playInSync();
}

void ToolDisplayControl::_playInSync() {
    // After a stop, an async screen rejoins the room and asks for its media. SetAsync comes before
    // the request, because a master with IsAsync set files a player update in its record and does
    // not show it.
    if (!IsAsync) return;
    Log::Info("On ToolDisplayControl for {} going to play in sync soon", _name());
    SetAsync(false);
    if (_networkSync) _networkSync->Send_RequestMedia(_networkSync->LocalPlayerId());
}

void ToolDisplayControl::_executeSetVolume(int index) {
    // The index may come from another client, so it is checked against this screen's own steps:
    // with four buttons, 0 to 3 pass, while -1 and 4 change nothing.
    if (index < 0 || index >= int(volumeButtons.size())) {
        return Log::Warning("{} has no volume step {}", _name(), index);
    }
    _currentVolumeIndex = index;
    _updateVolumeButtons();
    if (_currentVolumeControls) _currentVolumeControls->SetVolume(volumeButtons[size_t(index)].volume);
}

void ToolDisplayControl::_executeLoopMode(model::LoopModeEnum mode) {
    // _loopMode is left alone too, so a mode from the master has no effect on a face that cannot
    // loop.
    if (!_currentLoopControls) return;
    _loopMode = mode;
    _currentLoopControls->ToggleLoop(mode == model::LoopModeEnum::Single);
    _updateMenu();
}

void ToolDisplayControl::_executeSetVideo(std::shared_ptr<model::VideoNode> node, bool playInstant) {
    if (!node) return;
    Log::Info("[TRIGGER_DEBUG] _executeSetVideo {} called for {}, playInstant={}", _name(), node->FileName,
              playInstant);
    if (_waitVideoLoadedRecorded && _waitVideoLoadedCo.IsRunning()) {
        Log::Warning("Still waiting for a video to be loaded");
    }
    const double now = Time::Now();
    // A negative time means that no video has come yet. With the last accepted at 10.00 s, one at
    // 10.15 s is refused and one at 10.25 s passes. A refused video does not move the time, so the
    // gap runs from the last accepted one.
    if (_lastVideoReceived >= 0 && now - _lastVideoReceived < kVideoGapSeconds) {
        return Log::Error(" {} Received new video too fast", _name());
    }
    // Tested before anything is changed, so a refused node leaves the present media playing and
    // does not count for the gap.
    if (!MayOpen(*node, _name())) return;
    // Has to precede _setDisplay, which unbinds the player's news and clears this pointer.
    if (_currentPlayControls) _currentPlayControls->Stop();
    _lastVideoReceived = now;
    _setDisplay(DisplayTypeEnum::Video);
    currentMediaNode = node;
    if (_currentDisplay) _currentDisplay->Init(node);
    // The older wait would otherwise go on and act on the new video with its own play setting.
    _waitVideoLoadedCo.Cancel();
    _waitVideoLoadedCo = WaitForVideoIsLoaded(playInstant);
    _waitVideoLoadedRecorded = true;
}

Task<> ToolDisplayControl::WaitForVideoIsLoaded(bool playAfterLoad) {
    Log::Info(
        "[DISPLAY_ACTUATOR] WaitForVideoIsLoaded for {}: shouldSeek={}, pendingTimestamp={:.3f}, "
        "playAfterLoad={}",
        _name(), _shouldSeekOnLoad, _pendingSeekTimestamp, playAfterLoad);
    if (_currentPlayControls) {
        _currentPlayControls->SetPlayAfterInit(playAfterLoad);
        // Checks come 1/6 s apart. The count reaches 120 after 119 pauses, so loading may take a
        // little under 20 s; a video that is ready at the first check gives 0 tries.
        int tries = 0;
        // The pointer is read again in each round because a change of face can clear it during the
        // pause. A missing player counts as not loaded.
        while (!(_currentPlayControls && _currentPlayControls->IsLoaded())) {
            if (++tries >= IsLoadedMaxCount) {
                Log::Error(
                    "[DISPLAY_ACTUATOR] for {} Video load timeout! Initiating safe cleanup to avoid black "
                    "screen.",
                    _name());
                // The wanted position goes with the failed video, so that it is not applied to the
                // next one. No VideoInitialized is reported after this.
                _shouldSeekOnLoad = false;
                _pendingSeekTimestamp = 0;
                co_return;
            }
            co_await Seconds(_videoLoadWait);
        }
        Log::Info("[DISPLAY_ACTUATOR] Video loaded for {} after {} tries", _name(), tries);
    } else {
        co_await Seconds(2);
    }
    // Applies a position noted earlier by PrepareSeekOnLoad or _executeSeek. _executeSeek raises
    // the flag itself, so it is lowered after the call, not before.
    if (!IsAsync && _shouldSeekOnLoad && _currentSeekControls) {
        Log::Info("[DISPLAY_ACTUATOR] for {} Executing seek to {:.3f}", _name(), _pendingSeekTimestamp);
        _executeSeek(_pendingSeekTimestamp);
        co_await Seconds(0.5);
        _shouldSeekOnLoad = false;
        Log::Info("[DISPLAY_ACTUATOR] for {} Seek completed", _name());
    }
    if (_currentPlayControls) {
        Log::Info("[DISPLAY_ACTUATOR] for {}{}", _name(),
                  playAfterLoad ? " Starting playback" : " Pausing at current position");
        // Speaks to the player directly and not through _doPlay or _executePause, so a lock cannot
        // delay or drop it and no Playing milestone is sent.
        playAfterLoad ? _currentPlayControls->Play() : _currentPlayControls->Pause();
        _isPlaying = playAfterLoad;
    }
    if (!_unlockRecorded) _startUnlock(true);
    OnDisplayStateFinished(DisplayState::VideoInitialized);
}

void ToolDisplayControl::_executeSetImage(std::shared_ptr<model::ImageNode> node) {
    if (!node) return;
    Log::Info("On ToolDisplayControl for {} execute set image", _name());
    if (!MayOpen(*node, _name())) return;
    _setDisplay(DisplayTypeEnum::Picture);
    currentMediaNode = node;
    if (_currentDisplay) _currentDisplay->Init(node);
    OnDisplayStateFinished(DisplayState::ImageInitialized);
}

void ToolDisplayControl::_executeSeek(float seconds) {
    // Noted before it is tried: if the video is still loading on a synced screen,
    // WaitForVideoIsLoaded uses the position once the load is done.
    _shouldSeekOnLoad = true;
    _pendingSeekTimestamp = seconds;
    Log::Info(
        "On ToolDisplayControl for {} execute seek with seconds: {}, currentSeekControls == null: {}, "
        "_pendingSeekTimestamp now is: {}",
        _name(), seconds, _currentSeekControls == nullptr, _pendingSeekTimestamp);
    if (_currentSeekControls) _currentSeekControls->SeekNormalized(seconds);
}

void ToolDisplayControl::_executeSetGlobalBool(bool same) {
    Log::Info("On ToolDisplayControl for {} set global and current are same to {}", _name(), same);
    IsCurrentSameAsGlobal = same;
}

void ToolDisplayControl::_executePlayerLeft(int) {
    if (_displayType != DisplayTypeEnum::WebStream) return;
    if (Ref<relay::View> view = relay::View::Of(*this); view && view->IsRoomView()) {
        Log::Info("Reset stream for {}", _name());
    }
}

// The player's news.

void ToolDisplayControl::OnStarted() {
    _queueUnlockControls();
}

void ToolDisplayControl::OnPaused() {
    _queueUnlockControls();
}

void ToolDisplayControl::OnStopped() {
    _queueUnlockControls();
}

void ToolDisplayControl::OnFinished() {
    // With a loop the end of a round is no finish: listeners hear nothing and no unlock is queued.
    if (_loopMode == model::LoopModeEnum::Single) return;
    OnDisplayStateFinished(DisplayState::Finished);
    _queueUnlockControls();
}

void ToolDisplayControl::OnError() {
    Log::Info("On ToolDisplayControl for {} encountered an error => going to display default image", _name());
    _queueUnlockControls();
    std::shared_ptr<model::ImageNode> poster = _posterNode();
    if (poster->FilePath.empty()) return Log::Error("Default Image is Empty!!");
    // The poster goes through the usual setter, as a request in step with the room or as local
    // work otherwise. A master that runs by itself is the exception: the setter would change just
    // its own screen, so the poster goes straight into the record it keeps for the room.
    if (!_isMasterClient() || !IsAsync) return SetOrRequestImageViaNetwork(poster);
    if (_masterDisplayControl) {
        _masterDisplayControl->InitMasterPlayerUpdate({NodeToJson(poster.get()), 0, model::LoopModeEnum::Off, 0, 0, ""},
                                                      false);
    }
}

}  // namespace atrium::display::legacy
