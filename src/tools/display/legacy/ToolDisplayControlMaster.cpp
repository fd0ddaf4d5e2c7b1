// Player updates, the master's record and the room's global media.

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Json.h"
#include "platform/relay/Client.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/legacy/LegacyMedia.h"
#include "tools/display/legacy/MasterDisplayControl.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/media/DisplayControls.h"

namespace atrium::display::legacy {

using model::DisplayTypeEnum;

// The result is never null. Without an account the path is empty, which OnError tests before it
// shows the poster.
std::shared_ptr<model::ImageNode> ToolDisplayControl::_posterNode() const {
    const auto& account = session::SessionManager::Current().AccountObject;
    return std::make_shared<model::ImageNode>(account ? account->videodisplayposter : std::string(),
                                              model::FileLocation::Remote);
}

// A player update: the room's whole state of the screen, from the master.

void ToolDisplayControl::_executePlayerUpdateReceived(const PlayerUpdate& update) {
    // There are two paths: an async master files the update in the record it keeps for the room
    // and leaves its own screen alone; any other client shows it through _syncUpdate.
    Log::Info(
        "[SYNC_DEBUG] ToolDisplayControl.OnPlayerUpdateReceived for {}: receivedTimestamp={:.3f}, playState={}, "
        "serverTimestamp={}, currentServerTimestamp={}, loopMode={}",
        _name(), update.time, update.playState, update.serverTimestamp, relay::Client::Current().ServerTimestamp(),
        int(update.loopMode));
    if (_isMasterClient() && IsAsync) {
        // While the flag stands, later updates are dropped. After _masterSwitch has asked the
        // other clients, several may answer, and a later answer then does not set the record back.
        if (_masterAsyncUpdateReceived) return;
        Log::Info("On ToolDisplayControl for {} master received update but is async.", _name());
        if (_masterDisplayControl) {
            try {
                // The text is read as a video whatever it holds, and MediaType then tells if it
                // was one. Text that does not read costs just the duration: the update is still
                // filed below.
                auto video = NodeFromJson<model::VideoNode>(update.mediaJson);
                if (video && video->MediaType == model::MediaType::Video) {
                    _masterDisplayControl->SetVideoDurationAsync(video);
                }
            } catch (const ValueError& error) {
                Log::Error("{} read no video from an update: {}", _name(), error.what());
            }
            _masterDisplayControl->InitMasterPlayerUpdate(update, false);
        }
        _masterAsyncUpdateReceived = true;
        return;
    }
    _syncUpdate(update);
    _queueUnlockControls();
}

void ToolDisplayControl::_syncUpdate(const PlayerUpdate& update) {
    if (update.mediaJson.empty()) return Log::Error("Received empty update for {}", _name());
    std::shared_ptr<model::ImageNode> image;
    std::shared_ptr<model::VideoNode> video;
    std::shared_ptr<model::WebNode> web;
    try {
        // One text is read as three classes, and MediaType picks the branch below. If a reading
        // throws, the nodes read before it remain and can still be used, while the rest stay null.
        image = NodeFromJson<model::ImageNode>(update.mediaJson);
        video = NodeFromJson<model::VideoNode>(update.mediaJson);
        web = NodeFromJson<model::WebNode>(update.mediaJson);
    } catch (const ValueError& error) {
        Log::Error("An update for {} does not read: {}", _name(), error.what());
    }
    _queueUnlockControls();
    Log::Info(
        "On ToolDisplayControl for {} received player update with playTime: {}, mode: {}, playMode: {}, "
        "serverTime: {}",
        _name(), update.time, int(update.loopMode), update.playState, update.serverTimestamp);
    const int delay = MillisecondsSince(update.serverTimestamp);
    if (image && image->MediaType == model::MediaType::Image) {
        _executeSetImage(image);
    } else if (video && video->MediaType == model::MediaType::Video) {
        // Taken before the load starts, so that SeekOnVideoLoaded can add the time the load took.
        _receivedSeekTime = Time::Now();
        const bool playing = update.playState == 1;
        // A playing video has moved on while the update travelled: 30 s sent 200 ms ago gives 30.2
        // s, while a paused one stays at 30 s. This is noted before _executeSetVideo, whose load
        // wait reads it.
        PrepareSeekOnLoad(update.time + (playing ? float(delay) / 1000 : 0));
        _executeSetVideo(video, playing);
        // Drops the follow-up of an older update, which would seek the new video to the old
        // position.
        _seekOnLoadCo.Cancel();
        _seekOnLoadCo = SeekOnVideoLoaded(update.time, delay, playing);
    } else if (web && web->MediaType == model::MediaType::Web) {
        _executeSetWebBrowser(web);
    } else if (web && web->MediaType == model::MediaType::WebStream) {
        _executeSetWebStream(web);
    } else if (web && web->MediaType == model::MediaType::WebClone) {
        _executeSetWebCloneView(web);
    }
    // Comes last because _setDisplay replaces the loop controls. On a picture there are none, and
    // the call does nothing.
    _executeLoopMode(update.loopMode);
}

void ToolDisplayControl::PrepareSeekOnLoad(float seconds) {
    // Just notes the position, unlike _executeSeek, because the player may still hold the old
    // video.
    _shouldSeekOnLoad = true;
    _pendingSeekTimestamp = seconds;
    Log::Info("[DISPLAY_ACTUATOR] for {} PrepareSeekOnLoad: _pendingSeekTimestamp now is={:.3f}", _name(),
              _pendingSeekTimestamp);
}

Task<> ToolDisplayControl::SeekOnVideoLoaded(float position, int delayMilliseconds, bool playInstant) {
    Log::Info(
        "On ToolDisplayControl for {} seek on video loaded with timestamp: {}, sentServerTimeStamp:  {}, "
        "playInstant: {}",
        _name(), position, delayMilliseconds, playInstant);
    // Starts a wait of its own and stores it in the field too, so that a newer _executeSetVideo
    // can cancel it while this coroutine awaits the result.
    Task<> wait = WaitForVideoIsLoaded(playInstant);
    _waitVideoLoadedCo = wait;
    _waitVideoLoadedRecorded = true;
    co_await wait;
    if (playInstant) {
        // Counts the loading time as well. With a position of 30 s, a delay of 200 ms and 3 s
        // since the update arrived, the target is 33.2 s; the position noted before the load was
        // 30.2 s.
        _executeSeek(float(Time::Now() - _receivedSeekTime) + position + float(delayMilliseconds) / 1000);
        _executePlay();
    } else {
        _executeSeek(position);
        // This is dropped if the controls are locked, but after a finished load
        // WaitForVideoIsLoaded has already paused the player.
        _executePause();
    }
    OnDisplayStateFinished(DisplayState::VideoSeeked);
    // _executeSeek has raised the flag again. Left standing, it would send the next video to this
    // position.
    _shouldSeekOnLoad = false;
    _pendingSeekTimestamp = 0;
}

void ToolDisplayControl::_executeSetGlobalMediaNodeUpdate(const PlayerUpdate& update) {
    if (update.mediaJson.empty()) return Log::Error("Received empty global media node update for {}", _name());
    try {
        // If the reading throws, nothing is assigned and the earlier global node stays.
        globalMediaNode = NodeFromJson<model::MediaNode>(update.mediaJson);
    } catch (const ValueError& error) {
        return Log::Error("The global media of {} does not read: {}", _name(), error.what());
    }
    Log::Info("On ToolDisplayControl for {} got global media node: {}", _name(), globalMediaNode->FileName);
    Log::Info("On ToolDisplayControl for {} setting global media node to {}, with UID: {}", _name(),
              globalMediaNode->FileName, globalMediaNode->Uid);
    // Other clients keep the node and go no further. The true marks the update as the global
    // media; the calls for the current media pass false.
    if (_isMasterClient() && _masterDisplayControl) {
        Log::Info("On ToolDisplayControl for {} set global media node, has display type: {}", _name(),
                  int(_displayType));
        _masterDisplayControl->InitMasterPlayerUpdate(update, true);
    }
}

// The master.

Task<> ToolDisplayControl::_startRoutine() {
    while (!relay::Client::Current().InRoom()) co_await NextFrame();
    // Reached once the client is in a room. Master or not, it passes on its starting volume step,
    // which is 1 unless it changed during the wait.
    SetOrRequestVolumeViaNetwork(_currentVolumeIndex);
    if (!_isMasterClient()) co_return;
    // The record has to exist before SetMasterDisplay, which does nothing without it.
    if (!_masterDisplayControl) _addMasterDisplayControl();
    SetMasterDisplay();
    // At the start the room's media is what the master shows, so both fields point at one node and
    // the flag says so.
    globalMediaNode = currentMediaNode;
    IsCurrentSameAsGlobal = true;
    Log::Info(
        "On ToolDisplayControl for {} set global node to current node which is: isNull: {} empty: {} type: {}, "
        "fileName: {}",
        _name(), !currentMediaNode, currentMediaNode && currentMediaNode->IsEmpty(),
        currentMediaNode ? EnumName(currentMediaNode->MediaType) : "none",
        currentMediaNode ? currentMediaNode->FileName : "");
}

MasterDisplayControl& ToolDisplayControl::_addMasterDisplayControl() {
    MasterDisplayControl& control = GetNode().Add<MasterDisplayControl>();
    _masterDisplayControl = control;
    // A new record has not heard of earlier changes, so the present state is handed over by hand.
    // The callers check that there is no record yet; this method would add a second.
    if (control.OnMasterIsAsync) control.OnMasterIsAsync(IsAsync);
    return control;
}

void ToolDisplayControl::SetMasterDisplay() {
    Log::Info(
        "[SYNC_DEBUG] {} ToolDisplayControl.SetMasterDisplay: displayType={}, mediaNode={}, isPlaying={}, "
        "time={:.3f}, duration={:.3f}, isSeeking={}",
        _name(), int(_displayType), currentMediaNode ? currentMediaNode->FileName : "",
        _currentPlayControls && _currentPlayControls->IsPlaying(),
        _currentPlayControls ? _currentPlayControls->Time() : 0.f,
        _currentPlayControls ? _currentPlayControls->Duration() : 0.f,
        _currentSeekControls && _currentSeekControls->IsSeeking());
    // During a seek the player's time may be neither the old nor the new position, so nothing is
    // recorded, and no later try is made here.
    if ((_currentSeekControls && _currentSeekControls->IsSeeking()) || !_isMasterClient() || !_masterDisplayControl) {
        return;
    }
    // A video hands over the player itself; the other kinds pass no player, no loop and a volume
    // of 1.
    if (_displayType == DisplayTypeEnum::Video) {
        _masterDisplayControl->SetMasterDisplay(DisplayTypeEnum::Video, currentMediaNode, _currentPlayControls,
                                                _currentLoopControls && _currentLoopControls->IsLooping(),
                                                float(_currentVolumeIndex));
    } else {
        _masterDisplayControl->SetMasterDisplay(_displayType, currentMediaNode, nullptr, false, 1);
    }
}

void ToolDisplayControl::_executeSetGlobalMediaNode(std::shared_ptr<model::MediaNode> node) {
    Log::Info(
        "On ToolDisplayControl for {} execute set global media node, global media == null: {}, isEmpty: {}, "
        "has type: {}",
        _name(), !node, node && node->IsEmpty(), node ? EnumName(node->MediaType) : "none");
    const std::string oldFile = globalMediaNode ? globalMediaNode->FileName : "";
    Log::Info(
        "On ToolDisplayControl for {} set globalMediaNode to type: {}, with file: {}, isEmpty: {}, fileName is "
        "empty: {}, fileName is empty or white space: {}",
        _name(), globalMediaNode ? EnumName(globalMediaNode->MediaType) : "none", oldFile,
        globalMediaNode && globalMediaNode->IsEmpty(), oldFile.empty(),
        std::ranges::all_of(oldFile, [](char c) { return std::isspace((unsigned char)c) != 0; }));
    // A null node clears the global media and ends the method. A client that is not the master
    // keeps the node but makes no entry in a record.
    globalMediaNode = node;
    if (!node) return;
    Log::Info("On ToolDisplayControl for {} setting global media node to {}, with UID: {}, with filePath: {}, full: {}",
              _name(), node->FileName, node->Uid, node->FilePath, node->FullFilePath);
    _displayType = MediaTypeExtensions::ToDisplayType(node->MediaType);
    Log::Info("On ToolDisplayControl for {} global media node has MediaType: {} therefore has displayType: {}", _name(),
              EnumName(node->MediaType), int(_displayType));
    if (!_isMasterClient() || !_masterDisplayControl) return;
    if (_displayType != DisplayTypeEnum::Video) {
        _masterDisplayControl->SetGlobalMediaNode(_displayType, node, nullptr, false, 1);
    } else if (!_currentPlayControls) {
        // There is no player to hand over yet, so the entry waits until a video face is set and
        // loaded.
        Run(InitWhenLoaded());
    } else {
        _masterDisplayControl->SetGlobalMediaNode(DisplayTypeEnum::Video, node, _currentPlayControls,
                                                  _currentLoopControls && _currentLoopControls->IsLooping(),
                                                  float(_currentVolumeIndex));
    }
}

Task<> ToolDisplayControl::InitWhenLoaded() {
    Log::Info("On ToolDisplayControl for {} InitWhenLoaded waiting for currentPlayControls", _name());
    co_await Until([this] { return _currentPlayControls != nullptr; });
    // The player can vanish during this wait when the face changes. The first half ends the wait
    // then, and the test below leaves without an entry.
    co_await Until([this] { return !_currentPlayControls || _currentPlayControls->IsLoaded(); });
    if (!_currentPlayControls || !_masterDisplayControl) co_return;
    Log::Info("On ToolDisplayControl for {} waited for currentPlayControls, is playing: {}, isLoaded: {}", _name(),
              _currentPlayControls->IsPlaying(), _currentPlayControls->IsLoaded());
    // Reads globalMediaNode now and not at the start, so a node that replaced it during the wait
    // is the one entered.
    _masterDisplayControl->SetGlobalMediaNode(_displayType, globalMediaNode, _currentPlayControls,
                                              _currentLoopControls && _currentLoopControls->IsLooping(),
                                              float(_currentVolumeIndex));
}

void ToolDisplayControl::_masterSwitch() {
    Log::Info("On ToolDisplayControl for {} master switch", _name());
    if (!_masterDisplayControl) _addMasterDisplayControl();
    // An async master does not show the room's media, so its record starts with the poster while
    // the others are asked for the real state. Their _executeMasterClientUpdate sends it, and
    // _executePlayerUpdateReceived files the answer.
    if (IsAsync) {
        // Must come before the request below, since the answers arrive through these handlers.
        if (!_subscribedToNetworkEvents) _attachNetworkHandlers();
        const std::shared_ptr<model::ImageNode> poster = _posterNode();
        _masterDisplayControl->InitMasterPlayerUpdate({NodeToJson(poster.get()), 0, model::LoopModeEnum::Off, 0, 0, ""},
                                                      false);
        _networkSync->Send_TryRecoverSyncDisplay(Targets::Others);
    } else {
        SetMasterDisplay();
    }
    // The global media has its own entry, with the kind taken from the node, because the current
    // media may be of another kind.
    if (globalMediaNode) {
        if (globalMediaNode->MediaType == model::MediaType::Video) {
            _masterDisplayControl->SetGlobalMediaNode(DisplayTypeEnum::Video, globalMediaNode, _currentPlayControls,
                                                      _currentLoopControls && _currentLoopControls->IsLooping(),
                                                      float(_currentVolumeIndex));
        } else {
            _masterDisplayControl->SetGlobalMediaNode(MediaTypeExtensions::ToDisplayType(globalMediaNode->MediaType),
                                                      globalMediaNode, nullptr, false, 1);
        }
    }
    _masterDisplayControl->InitAfterMasterSwitch(globalMediaNode, IsCurrentSameAsGlobal);
}

void ToolDisplayControl::_executeMasterClientUpdate() {
    const std::string json = NodeToJson(currentMediaNode.get());
    // This return has to cover a missing node as well, because currentMediaNode is read below
    // without a test.
    if (json.empty()) return Log::Error("Will not send empty media node to display of new player");
    const Ref<DisplayConfig> config = Get<DisplayConfig>();
    const std::string configuration = config ? ToJson(config->GetConfiguration()) : std::string();
    const float time = _currentPlayControls ? _currentPlayControls->Time() : 0;
    Log::Info(
        "On ToolDisplayControl for {} send update to master with mediaNode: {}, playMode: {}, timestamp: {}, "
        "loopMode: {}",
        _name(), currentMediaNode->FileName, _isPlaying, time, int(_loopMode));
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (!room || !_networkSync) return;
    _networkSync->Send_PlayerUpdate(false, room->MasterActor(), json, _isPlaying, _loopMode, time, configuration);
}

void ToolDisplayControl::SplitCurrentAndGlobalDisplays() {
    // Changes nothing here: the master carries out the split in _onSplit and then sends the
    // lowered flag to the others.
    if (_networkSync) _networkSync->Send_SplitCurrentAndGlobalDisplay(Targets::Master);
}

void ToolDisplayControl::_onSplit() {
    IsCurrentSameAsGlobal = false;
    if (_isMasterClient()) {
        if (!currentMediaNode || currentMediaNode->IsEmpty()) {
            Log::Warning(
                "[SYNC_DEBUG] {} Split received on MASTER but currentMediaNode is null/empty. Global cannot be "
                "latched now.",
                _name());
        } else {
            // What the master shows now becomes the room's media, and the current node can change
            // afterwards without it. With an empty current node the older global stays, though the
            // flag is lowered all the same.
            globalMediaNode = currentMediaNode;
            Log::Info("[SYNC_DEBUG] {} Split received on MASTER → latch current as global: {} ({})", _name(),
                      currentMediaNode->FileName, EnumName(currentMediaNode->MediaType));
        }
    }
    if (_networkSync) _networkSync->Send_GlobalAndCurrentSame(IsCurrentSameAsGlobal, -1, Targets::Others);
}

void ToolDisplayControl::MergeCurrentAndGlobalDisplays() {
    // A merge is done here and then told to the others, while a split is asked of the master.
    // Without a record just the flag changes.
    if (_masterDisplayControl) _masterDisplayControl->MergeDisplays();
    IsCurrentSameAsGlobal = true;
    if (_networkSync) _networkSync->Send_GlobalAndCurrentSame(true, -1, Targets::Others);
}

void ToolDisplayControl::_onPlayerJoined(int player) {
    Log::Info(
        "On ToolDisplayControl for {} global == null: {}, has FileName: {}, UID: {}, empty: {}, has type: {}, "
        "areSame: {}",
        _name(), !globalMediaNode, globalMediaNode ? globalMediaNode->FileName : "",
        globalMediaNode ? globalMediaNode->Uid : "", globalMediaNode && globalMediaNode->IsEmpty(),
        globalMediaNode ? EnumName(globalMediaNode->MediaType) : "none", IsCurrentSameAsGlobal);
    // A newcomer's flag starts as false, so it has to be told how the room stands.
    if (_networkSync) _networkSync->Send_GlobalAndCurrentSame(IsCurrentSameAsGlobal, player, Targets::All);
}

bool ToolDisplayControl::IsGlobalNodePlaying() const {
    // The answer comes from the record; a client without one takes the global media to be playing.
    return _masterDisplayControl ? _masterDisplayControl->IsGlobalNodePlaying() : true;
}

float ToolDisplayControl::GetGlobalMediaNodeTimestamp() const {
    // Other clients get 0, which looks the same as media at its start.
    if (_isMasterClient() && _masterDisplayControl) return _masterDisplayControl->GetGlobalMediaNodeTimestamp();
    Log::Info(
        "On ToolDisplayControl for {} GetGlobalMediaNodeTimestamp with isMaster: {} and masterDisplayControl == "
        "null: {} therefore timestamp is 0",
        _name(), _isMasterClient(), !_masterDisplayControl);
    return 0;
}

}  // namespace atrium::display::legacy
