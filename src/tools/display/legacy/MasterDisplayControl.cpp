/*
 * Answers the requests that `IToolDisplaySync` raises: for play, pause, stop, volume and loop, a
 * handler changes the current record and sends the order on through the same sync object. A player
 * that joins or asks gets the recorded state as JSON, worked out from the record's clock and not
 * from a running player. `SplitDisplays` copies the current record into the global one and starts
 * a new current record; `MergeDisplays` copies it back. `_isGlobalSynced` helps decide which of
 * the two speaks for the room. `OnCreate` has to run first, because it makes the current record
 * that the other methods use unchecked.
 */
#include "tools/display/legacy/MasterDisplayControl.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Json.h"
#include "platform/relay/Client.h"
#include "platform/video/FramePlayer.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/legacy/LegacyMedia.h"
#include "tools/media/DisplayControls.h"

namespace atrium::display::legacy {

// A record subtracts its stored start from a later `now`, so each `now` given to it has to come
// from this one clock. Mixing in another would shift the media's time.
double MasterDisplayControl::_now() {
    return Time::Real();
}

void MasterDisplayControl::OnCreate() {
    // Made before the subscriptions and before the early return below, since the handlers and the
    // public methods dereference it without a check. It exists even on a node that has no sync
    // object.
    _currentMasterDisplay.emplace(false, _name());
    OnMasterIsAsync = {this, [this](bool async) { _isAsync = async; }};
    _networkSync = Get<IToolDisplaySync>();
    if (!_networkSync) return;
    IToolDisplaySync& sync = *_networkSync;
    sync.OnPlayerRequestReceived.Add(this, &MasterDisplayControl::_executeFullPlayerUpdate);
    sync.OnPlayerJoined.Add(this, &MasterDisplayControl::_executeFullPlayerUpdate);
    sync.OnPlayRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestPlay);
    sync.OnPauseRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestPause);
    sync.OnStopRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestStop);
    sync.OnVolumeRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestVolume);
    sync.OnToggleLoopRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestToggleLoop);
    sync.OnSetVideoRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestSetVideo);
    sync.OnSetImageRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestSetImage);
    sync.OnSetWebBrowserRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestSetWebBrowser);
    sync.OnSetGlobalMediaNodeRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestSetGlobalMediaNode);
    sync.OnSetWebUrlRequestReceived.Add(this, &MasterDisplayControl::ReceivedRequestWebUrlUpdate);
    sync.OnSplitDisplaysReceived.Add(this, &MasterDisplayControl::SplitDisplays);
    sync.OnMergeDisplaysReceived.Add(this, &MasterDisplayControl::MergeDisplays);
}

void MasterDisplayControl::OnDestroy() {
    if (!_networkSync) return;
    IToolDisplaySync& sync = *_networkSync;
    // Only events without arguments share the type `Event<>` and fit into one list; the others
    // differ in type and are removed one by one. Each subscription made in `OnCreate` needs its
    // counterpart here, or the event would keep a handler of a destroyed component.
    for (Event<>* event : {&sync.OnPlayRequestReceived, &sync.OnPauseRequestReceived, &sync.OnStopRequestReceived,
                           &sync.OnSplitDisplaysReceived, &sync.OnMergeDisplaysReceived}) {
        event->RemoveAll(this);
    }
    sync.OnPlayerRequestReceived.RemoveAll(this);
    sync.OnPlayerJoined.RemoveAll(this);
    sync.OnVolumeRequestReceived.RemoveAll(this);
    sync.OnToggleLoopRequestReceived.RemoveAll(this);
    sync.OnSetVideoRequestReceived.RemoveAll(this);
    sync.OnSetImageRequestReceived.RemoveAll(this);
    sync.OnSetWebBrowserRequestReceived.RemoveAll(this);
    sync.OnSetGlobalMediaNodeRequestReceived.RemoveAll(this);
    sync.OnSetWebUrlRequestReceived.RemoveAll(this);
}

MasterDisplay* MasterDisplayControl::_roomRecord() {
    // The global record counts only while split. After a merge it still exists but is no longer
    // kept up to date, so the flag has to be tested as well as the record's presence.
    if (!_isGlobalSynced && _globalMasterDisplay) return &*_globalMasterDisplay;
    return &*_currentMasterDisplay;
}

std::string MasterDisplayControl::_configurationJson() const {
    const Ref<DisplayConfig> config = Get<DisplayConfig>();
    return config ? ToJson(config->GetConfiguration()) : std::string();
}

// Records set by the screen's controller.

void MasterDisplayControl::SetMasterDisplay(model::DisplayTypeEnum type, std::shared_ptr<model::MediaNode> node,
                                            media::IPlayControls* player, bool isLooping, float volumeIndex) {
    MasterDisplay& record = *_currentMasterDisplay;
    record.SetDisplayType(type);
    // Without a player there is no position or length to read, so both go in as 0, and the loop
    // and volume arguments are not used.
    if (!player) {
        record.Init(std::move(node), 0, 0);
        return;
    }
    // A player that is still preparing but will start by itself counts as playing.
    const bool playing = player->IsPlaying() || player->PlayAfterInit();
    record.Init(std::move(node), player->Time(), player->Duration());
    if (playing) {
        // `Play` takes a new start time only when the flag is off, so it is cleared first.
        // Otherwise a record that was already playing would add its old running time to the
        // player's position. Read at 12 s when the clock shows 500, a long enough video then
        // stands at 15 s at 503.
        record.SetIsPlaying(false);
        record.Play(_now());
    } else {
        record.SetIsPlaying(false);
    }
    record.ToggleLoop(isLooping);
    record.SetVolume(volumeIndex);
}

void MasterDisplayControl::SetGlobalMediaNode(model::DisplayTypeEnum type, std::shared_ptr<model::MediaNode> node,
                                              media::IPlayControls* player, bool isLooping, float volumeIndex) {
    // Before the first split or master switch there is one record for both roles, so the room's
    // media goes into the current one.
    if (!_globalMasterDisplay) {
        if (_isAsync) {
            Log::Info(
                "On MasterDisplayControl for {} SetGlobalMediaNode but globalMasterDisplay is null and we are "
                "async here. Should init current maybe? ",
                _name());
        }
        SetMasterDisplay(type, std::move(node), player, isLooping, volumeIndex);
        return;
    }
    MasterDisplay& record = *_globalMasterDisplay;
    record.SetDisplayType(type);
    if (!player) {
        record.Init(std::move(node), 0, 0);
        return;
    }
    const bool playing = player->IsPlaying() || player->PlayAfterInit();
    record.Init(std::move(node), player->Time(), player->Duration());
    // Cleared in both cases: a paused player needs it off, and `Play` needs it off to take the new
    // start time.
    record.SetIsPlaying(false);
    if (playing) record.Play(_now());
    record.ToggleLoop(isLooping);
    record.SetVolume(volumeIndex);
}

void MasterDisplayControl::InitMasterPlayerUpdate(const PlayerUpdate& update, bool isGlobal) {
    if (update.mediaJson.empty()) {
        Log::Error("[SYNC_DEBUG] {} InitMasterPlayerUpdate: Received empty update", _name());
        return;
    }
    // Read as each of the three kinds; a reading that fails is logged and costs the web reading, while a picture or a
    // video that did read still stands. An update that reads as none of them changes nothing.
    std::shared_ptr<model::ImageNode> image;
    std::shared_ptr<model::VideoNode> video;
    std::shared_ptr<model::WebNode> web;
    std::optional<std::string> fault;
    const auto read = [&]<class Node>(std::shared_ptr<Node>& node) {
        try {
            node = NodeFromJson<Node>(update.mediaJson);
        } catch (const ValueError& error) {
            // Up to three readings can fail; the first message is kept for the single log line
            // below.
            if (!fault) fault = error.what();
        }
    };
    read(image);
    read(video);
    read(web);
    if (fault) {
        Log::Error("[SYNC_DEBUG] {} InitMasterPlayerUpdate: the media does not read: {}", _name(), *fault);
        web.reset();
        if (!image && !video) return;
    }
    const auto is = [](const auto& node, std::initializer_list<model::MediaType> types) {
        return node && std::ranges::find(types, node->MediaType) != types.end();
    };
    using enum model::MediaType;
    std::shared_ptr<model::MediaNode> media;
    // The same text may read as more than one kind of node, so a successful reading proves little.
    // The media type found in the node decides which of them is used.
    if (is(web, {Web, WebStream, WebClone})) {
        media = web;
    } else if (is(video, {Video})) {
        media = video;
    } else if (is(image, {Image})) {
        media = image;
    }
    // Turned into seconds, the unit of the record's times. The cast comes before the division,
    // because 250 / 1000 in whole numbers would be 0 and not 0.25.
    const float delay = float(MillisecondsSince(update.serverTimestamp)) / 1000;
    // An update for the room falls back to the current record while no global one exists.
    MasterDisplay& target = isGlobal && _globalMasterDisplay ? *_globalMasterDisplay : *_currentMasterDisplay;
    target.Init(std::move(media), update.playState == 1, update.loopMode == model::LoopModeEnum::Single, update.time,
                delay);
}

// The length of a requested video, from a player of its own.

void MasterDisplayControl::SetVideoDurationAsync(std::shared_ptr<model::VideoNode> videoNode) {
    if (!videoNode || !MayOpen(*videoNode, _name())) return;
    // `Get` may return a player that sits on another node, hence the comparison. A probe still
    // running on this node is ended first, so that its late result cannot be taken for the length
    // of the new video.
    if (Ref<video::FramePlayer> running = Get<video::FramePlayer>(); running && &running->GetNode() == &GetNode()) {
        running->Destroy();
    }
    // The callback receives only the player, so the node it belongs to is kept here until the
    // result arrives.
    _probedNode = videoNode;
    auto& probe = GetNode().Add<video::FramePlayer>([&](video::FramePlayer& player) {
        player.output = video::FramePlayer::Output::FramesOnly;
        player.url = MasterDisplay::GetVideoURL(*videoNode);
    });
    // Both handlers are in place before `Prepare`, so even a result that comes at once is not
    // missed.
    probe.OnPrepareCompleted.Add(this, &MasterDisplayControl::_onDurationProbed);
    probe.OnErrorReceived.Add(this, &MasterDisplayControl::_onDurationFailed);
    probe.Prepare();
}

void MasterDisplayControl::_onDurationProbed(video::FramePlayer& probe) {
    const float duration = float(probe.Length()), frameRate = float(probe.FrameRate());
    // Asked before `Init` below replaces the length and the position that this time is worked out
    // from.
    const float timestamp = _currentMasterDisplay->GetCurrentTimestamp(_now());
    Log::Info(
        "[SYNC_DEBUG] {} SetVideoDurationAsync completed: duration={:.3f}, frameRate={:.2f}, "
        "currentTime={:.3f}",
        _name(), duration, frameRate, timestamp);
    if (!_isGlobalSynced) {
        _currentMasterDisplay->Init(_probedNode, timestamp, duration);
        _currentMasterDisplay->SetDurationAsync(duration, frameRate);
    }
    probe.Destroy();
}

// The record keeps the media and length it had; only the probe is removed.
void MasterDisplayControl::_onDurationFailed(video::FramePlayer& probe, const std::string& message) {
    Log::Warning("{} did not learn the length of its video: {}", _name(), message);
    probe.Destroy();
}

// Requests of the other clients, which the master answers for all.

void MasterDisplayControl::ReceivedRequestPlay() {
    if (_networkSync) _networkSync->Send_Play(CurrentTargets());
    _currentMasterDisplay->Play(_now());
}

void MasterDisplayControl::ReceivedRequestPause() {
    Log::Info("On MasterDisplayControl for {} received request pause", _name());
    _currentMasterDisplay->Pause(_now());
    if (_networkSync) _networkSync->Send_Pause(CurrentTargets());
}

void MasterDisplayControl::ReceivedRequestStop() {
    Log::Info("On MasterDisplayControl for {} received request stop", _name());
    _currentMasterDisplay->Stop();
    if (_networkSync) _networkSync->Send_Stop(CurrentTargets());
}

void MasterDisplayControl::ReceivedRequestVolume(int volumeIndex) {
    _currentMasterDisplay->SetVolume(float(volumeIndex));
    if (_networkSync) _networkSync->Send_Volume(CurrentTargets(), volumeIndex);
}

void MasterDisplayControl::ReceivedRequestToggleLoop(model::LoopModeEnum mode) {
    _currentMasterDisplay->ToggleLoop(mode == model::LoopModeEnum::Single);
    if (_networkSync) _networkSync->Send_ToggleLoop(CurrentTargets(), mode);
}

void MasterDisplayControl::ReceivedRequestSetVideo(std::shared_ptr<model::VideoNode> node, bool playInstant) {
    if (!node) return;
    Log::Info("On MasterDisplayControl {} ReceivedRequestSetVideo with playInstant: {} at time {}", _name(),
              playInstant, Time::LocalNow().Format("HH:mm:ss.fff"));
    // The probe's result arrives later through `_onDurationProbed`, and until then the record
    // keeps its former media. On a fresh record an instant start still counts from the request:
    // `Play` at 100 sets the start, a probe done at 102 reads 0 because the length is unknown, and
    // `Init` stores that 0 without touching the start. At 103 the video stands at 3 s.
    SetVideoDurationAsync(node);
    _currentMasterDisplay->SetDisplayType(model::DisplayTypeEnum::Video);
    if (_networkSync) _networkSync->Send_SetVideo(*node, playInstant, CurrentTargets());
    if (playInstant) _currentMasterDisplay->Play(_now());
}

void MasterDisplayControl::ReceivedRequestSetImage(std::shared_ptr<model::ImageNode> node) {
    if (!node) return;
    // A picture has no running time. With position and length both 0 the record answers 0 whether
    // or not its play flag is set.
    _currentMasterDisplay->Init(node, 0, 0);
    _currentMasterDisplay->SetDisplayType(model::DisplayTypeEnum::Picture);
    if (_networkSync) _networkSync->Send_SetImage(*node, CurrentTargets());
}

void MasterDisplayControl::ReceivedRequestSetWebBrowser(std::shared_ptr<model::WebNode> node) {
    if (!node) return;
    _currentMasterDisplay->Init(node, 0, 0);
    _currentMasterDisplay->SetDisplayType(model::DisplayTypeEnum::Web);
    if (_networkSync) _networkSync->Send_SetWebBrowser(*node, CurrentTargets());
}

void MasterDisplayControl::ReceivedRequestWebUrlUpdate(const std::string& url) {
    // Changes nothing unless the current media is of a web kind; the address is sent on in either
    // case.
    _currentMasterDisplay->SetWebUrl(url);
    if (_networkSync) _networkSync->Send_WebUrlUpdate(CurrentTargets(), url);
}

void MasterDisplayControl::ReceivedRequestSetGlobalMediaNode(std::shared_ptr<model::MediaNode> node) {
    Log::Info("On MasterDisplayControl for {} received request set global media node", _name());
    if (!_networkSync) return;
    // Sent first and outside the `try`, so a failure while the state below is gathered cannot hold
    // it back. The node may be null, and it is not put into either record here.
    _networkSync->Send_SetGlobalMediaNode(node.get(), -1, Targets::All);
    try {
        const std::string configuration = _configurationJson();
        MasterDisplay& record = *_currentMasterDisplay;
        const double now = _now();
        // `GetPlayState` and not `IsPlaying`, because it first ends a video that has run out by
        // `now`. The same `now` serves both questions, so the flag and the time sent belong
        // together.
        const bool playing = record.GetPlayState(now);
        const float time = record.GetCurrentTimestamp(now);
        const std::string json = NodeToJson(record.MediaNode.get());
        // `NodeToJson` gives an empty text for a null node, so this stands for a record without
        // media.
        if (json.empty()) {
            Log::Warning("[SYNC_DEBUG] {} ReceivedRequestSetGlobalMediaNode: current media is null → skip broadcast",
                         _name());
            return;
        }
        const auto loop = record.IsLooping ? model::LoopModeEnum::Single : model::LoopModeEnum::Off;
        // Each player gets a message of its own about what this screen shows, which the room's new
        // media has not changed.
        for (const Ref<relay::Player>& player : relay::Client::Current().CurrentRoom()->Players()) {
            _networkSync->Send_PlayerUpdate(false, player->ActorNumber(), json, playing, loop, time, configuration);
        }
        Log::Info("[SYNC_DEBUG] {} Broadcasted current state after global set → timestamp={:.3f}, playMode={}", _name(),
                  time, int(playing));
    } catch (const std::exception& error) {
        Log::Error("[SYNC_DEBUG] {} Failed to broadcast current state after global set: {}", _name(), error.what());
    }
}

// Newcomers and players that ask.

void MasterDisplayControl::_executeFullPlayerUpdate(int playerId) {
    if (!_networkSync) return;
    MasterDisplay& current = *_currentMasterDisplay;
    const std::string json = NodeToJson(current.MediaNode.get());
    // Ends the whole update, the room's part included.
    if (json.empty()) {
        Log::Error("[SYNC_DEBUG] {} _executeFullPlayerUpdate: Will not send empty media node to display of new player",
                   _name());
        return;
    }
    const std::string configuration = _configurationJson();
    const auto loopOf = [](const MasterDisplay& record) {
        return record.IsLooping ? model::LoopModeEnum::Single : model::LoopModeEnum::Off;
    };
    const double now = _now();
    const bool playing = current.GetPlayState(now);
    const float time = current.GetCurrentTimestamp(now);
    _networkSync->Send_PlayerUpdate(false, playerId, json, playing, loopOf(current), time, configuration);
    if (!_globalMasterDisplay) {
        // While no global record exists, a screen that does not run by itself shows the room's
        // media, so the same state is sent a second time, marked as the room's. An async screen
        // sends only its own.
        if (!_isGlobalSynced && !_isAsync) {
            _networkSync->Send_PlayerUpdate(true, playerId, json, playing, loopOf(current), time, configuration);
        }
    } else if (_globalMasterDisplay->MediaNode) {
        // The test above looks at the global record, but after a merge `_roomRecord` gives the
        // current one, so the state sent is the live one and not the leftover copy.
        MasterDisplay& room = *_roomRecord();
        // Asked before the time and kept in a variable, so that a video that has run out is
        // reported as stopped at its end.
        const bool roomPlaying = room.GetPlayState(now);
        _networkSync->Send_PlayerUpdate(true, playerId, NodeToJson(room.MediaNode.get()), roomPlaying, loopOf(room),
                                        room.GetCurrentTimestamp(now), configuration);
    }
}

// Split and merge.

void MasterDisplayControl::SplitDisplays() {
    // Already split: going on would overwrite the room's record with what this screen shows by
    // itself.
    if (!_isGlobalSynced && _globalMasterDisplay) return;
    if (!_globalMasterDisplay) _globalMasterDisplay.emplace(true, _name());
    // Takes the start time along, so a video that was playing goes on counting in the global
    // record. The request handlers write only to the current record, so their later changes to its
    // play state, volume or loop do not reach this copy.
    _globalMasterDisplay->CopyStateFrom(*_currentMasterDisplay);
    _isGlobalSynced = false;
    // Only after the copy above, as this destroys the state it was taken from. The new record has
    // no media, is not playing and has volume 0 until something fills it.
    _currentMasterDisplay.emplace(false, _name());
    const MasterDisplay& global = *_globalMasterDisplay;
    Log::Info(
        "Start Split {} => Master Displays sind nun getrennt. Global bleibt eingefroren, current ist neu. "
        "globalMasterDisplay type: {}, fileName: {}, uid: {}, filePath:  {}",
        _name(), int(global.DisplayType()), global.MediaNode ? global.MediaNode->FileName : "",
        global.MediaNode ? global.MediaNode->Uid : "", global.MediaNode ? global.MediaNode->FilePath : "");
}

void MasterDisplayControl::MergeDisplays() {
    if (_isGlobalSynced) {
        Log::Info("On MasterDisplayControl for {} trying to merge displays, but is already global synced => return",
                  _name());
        return;
    }
    // The room wins: what the screen showed by itself is overwritten. If there was never a global
    // record, the current one stays as it is and simply becomes the room's.
    if (_globalMasterDisplay) _currentMasterDisplay->CopyStateFrom(*_globalMasterDisplay);
    _isGlobalSynced = true;
    const MasterDisplay& current = *_currentMasterDisplay;
    Log::Info(
        "End Split {} => Master Displays sind nun nicht mehr getrennt. Global = current globalMasterDisplay "
        "type: {}, fileName: {}, uid: {}, filePath:  {}",
        _name(), int(current.DisplayType()), current.MediaNode ? current.MediaNode->FileName : "",
        current.MediaNode ? current.MediaNode->Uid : "", current.MediaNode ? current.MediaNode->FilePath : "");
}

// Builds the global record anew, dropping one left from before. With `areSame` the passed node is
// not used, since the current record already holds that media along with its time.
void MasterDisplayControl::InitAfterMasterSwitch(std::shared_ptr<model::MediaNode> globalMediaNode, bool areSame) {
    _globalMasterDisplay.emplace(true, _name());
    if (areSame) {
        _globalMasterDisplay->CopyStateFrom(*_currentMasterDisplay);
        _isGlobalSynced = true;
    } else {
        // Only the node is known here, so the new record starts at 0, not playing and with no
        // length.
        _globalMasterDisplay->Init(std::move(globalMediaNode), 0, 0);
        _isGlobalSynced = false;
    }
}

float MasterDisplayControl::GetGlobalMediaNodeTimestamp() {
    MasterDisplay* room = _roomRecord();
    return room ? room->GetCurrentTimestamp(_now()) : 0;
}

// Makes the same choice as `_roomRecord`, which a const method cannot call. It reads the flag as
// last set, without asking the clock, whereas `GetGlobalMediaNodeTimestamp` may end a video that
// has run out.
bool MasterDisplayControl::IsGlobalNodePlaying() const {
    if (!_isGlobalSynced && _globalMasterDisplay) return _globalMasterDisplay->IsPlaying();
    return _currentMasterDisplay->IsPlaying();
}

}  // namespace atrium::display::legacy
