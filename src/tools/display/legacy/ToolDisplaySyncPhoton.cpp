/*
 * Carries a screen's playback, media and display messages between the clients in a relay room. A
 * Send_ method checks the connection and the view's id, then calls the Receive_ handler of the
 * same name on the chosen clients, and that handler raises an event for the listeners. Most
 * commands pass _fromMaster, which looks at the sender; requests pass _amMaster, which looks at
 * the receiver, so that other clients ask and the master's listeners decide. Until the view has an
 * id, playback and media commands run locally and other messages are not sent. Media travels as
 * JSON and is parsed again on arrival.
 */
#include "tools/display/legacy/ToolDisplaySyncPhoton.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tools/display/legacy/LegacyMedia.h"

namespace atrium::display::legacy {

namespace {

relay::Client& Relay() {
    return relay::Client::Current();
}

/// Reads a node, or logs why not and gives null.
template <class Node>
std::shared_ptr<Node> ReadNode(const std::string& json, std::string_view message) {
    // Only the parsing is inside the try, and only ValueError is turned into null. Callers take
    // null as "drop the message" and raise no event.
    try {
        return NodeFromJson<Node>(json);
    } catch (const ValueError& error) {
        Log::Error("A screen's {} was dropped: its media does not read: {}", message, error.what());
        return nullptr;
    }
}

}  // namespace

// Specific has no group of its own and becomes All. Messages meant for one player do not pass
// through here: they are addressed with relay::Actor. Values without a case go to AllViaServer.
relay::Target ToolDisplaySyncPhoton::TargetOf(Targets targets) {
    switch (targets) {
        case Targets::AllBuffered: return relay::Target::AllBufferedViaServer;
        case Targets::Others: return relay::Target::Others;
        case Targets::OthersBuffered: return relay::Target::OthersBuffered;
        case Targets::Master: return relay::Target::Master;
        case Targets::Specific: return relay::Target::All;
        default: return relay::Target::AllViaServer;
    }
}

bool ToolDisplaySyncPhoton::IsMasterClient() const {
    return Relay().IsMaster();
}

// Stricter than _isConnected, which the Send_ methods use: a client can be connected to the relay
// without being in a room.
bool ToolDisplaySyncPhoton::IsOnline() const {
    return Relay().IsConnected() && Relay().InRoom();
}

int ToolDisplaySyncPhoton::LocalPlayerId() const {
    return Relay().Me().ActorNumber();
}

void ToolDisplaySyncPhoton::SetNetworkId() {
    _setNetworkId();
}

Task<> ToolDisplaySyncPhoton::_setNetworkId() {
    // Only the master allocates, so that the clients do not each give the view an id of their own.
    // A client that is not master keeps waiting here and allocates if it takes over the role while
    // the view still has no id.
    co_await Until([] { return Relay().IsMaster(); });
    // The view is fetched after the wait, not before, as it may have changed by then. An id that
    // is already there is kept.
    if (Ref<relay::View> view = GetView(); view && !view->Id()) view->AllocateRoomId();
}

// Ties each message name to its handler. The string must match the one given to Call in the Send_
// method, and the handler's parameters must match the arguments there in order and type, with
// MessageInfo added at the end by the relay. A new message needs its line here as well as both
// methods.
void ToolDisplaySyncPhoton::OnCreate() {
    Ref<relay::View> view = GetView();
    if (!view) return;
    view->Bind("Receive_Play", this, &ToolDisplaySyncPhoton::Receive_Play);
    view->Bind("Receive_Pause", this, &ToolDisplaySyncPhoton::Receive_Pause);
    view->Bind("Receive_Stop", this, &ToolDisplaySyncPhoton::Receive_Stop);
    view->Bind("Receive_Volume", this, &ToolDisplaySyncPhoton::Receive_Volume);
    view->Bind("Receive_ToggleLoop", this, &ToolDisplaySyncPhoton::Receive_ToggleLoop);
    view->Bind("Receive_SetVideo", this, &ToolDisplaySyncPhoton::Receive_SetVideo);
    view->Bind("Receive_SetImage", this, &ToolDisplaySyncPhoton::Receive_SetImage);
    view->Bind("Receive_SetWebBrowser", this, &ToolDisplaySyncPhoton::Receive_SetWebBrowser);
    view->Bind("Receive_SetGlobalMediaNode", this, &ToolDisplaySyncPhoton::Receive_SetGlobalMediaNode);
    view->Bind("Receive_Seek", this, &ToolDisplaySyncPhoton::Receive_Seek);
    view->Bind("Receive_Show", this, &ToolDisplaySyncPhoton::Receive_Show);
    view->Bind("Receive_Hide", this, &ToolDisplaySyncPhoton::Receive_Hide);
    view->Bind("Receive_PlayerUpdate", this, &ToolDisplaySyncPhoton::Receive_PlayerUpdate);
    view->Bind("Receive_WebUrlUpdate", this, &ToolDisplaySyncPhoton::Receive_WebUrlUpdate);
    view->Bind("Receive_WebStreamUpdate", this, &ToolDisplaySyncPhoton::Receive_WebStreamUpdate);
    view->Bind("Receive_DisplayConfiguration", this, &ToolDisplaySyncPhoton::Receive_DisplayConfiguration);
    view->Bind("Receive_TryRecoverSyncDisplay", this, &ToolDisplaySyncPhoton::Receive_TryRecoverSyncDisplay);
    view->Bind("Receive_SplitCurrentAndGlobalDisplay", this,
               &ToolDisplaySyncPhoton::Receive_SplitCurrentAndGlobalDisplay);
    view->Bind("Receive_MergeCurrentAndGlobalDisplay", this,
               &ToolDisplaySyncPhoton::Receive_MergeCurrentAndGlobalDisplay);
    view->Bind("Receive_EndCommand", this, &ToolDisplaySyncPhoton::Receive_EndCommand);
    view->Bind("Receive_EndFinished", this, &ToolDisplaySyncPhoton::Receive_EndFinished);
    view->Bind("Receive_GlobalAndCurrentSame", this, &ToolDisplaySyncPhoton::Receive_GlobalAndCurrentSame);
    view->Bind("Receive_RequestPlay", this, &ToolDisplaySyncPhoton::Receive_RequestPlay);
    view->Bind("Receive_RequestPause", this, &ToolDisplaySyncPhoton::Receive_RequestPause);
    view->Bind("Receive_RequestStop", this, &ToolDisplaySyncPhoton::Receive_RequestStop);
    view->Bind("Receive_RequestVolume", this, &ToolDisplaySyncPhoton::Receive_RequestVolume);
    view->Bind("Receive_RequestToggleLoop", this, &ToolDisplaySyncPhoton::Receive_RequestToggleLoop);
    view->Bind("Receive_RequestSetVideo", this, &ToolDisplaySyncPhoton::Receive_RequestSetVideo);
    view->Bind("Receive_RequestSetImage", this, &ToolDisplaySyncPhoton::Receive_RequestSetImage);
    view->Bind("Receive_RequestSetWebBrowser", this, &ToolDisplaySyncPhoton::Receive_RequestSetWebBrowser);
    view->Bind("Receive_RequestSetGlobalMediaNode", this, &ToolDisplaySyncPhoton::Receive_RequestSetGlobalMediaNode);
    view->Bind("Receive_RequestWebUrlUpdate", this, &ToolDisplaySyncPhoton::Receive_RequestWebUrlUpdate);
    view->Bind("Receive_RequestDisplayConfiguration", this,
               &ToolDisplaySyncPhoton::Receive_RequestDisplayConfiguration);
    view->Bind("Receive_RequestMedia", this, &ToolDisplaySyncPhoton::Receive_RequestMedia);
}

void ToolDisplaySyncPhoton::OnEnable() {
    RoomBehaviour::OnEnable();
    Ref<relay::View> view = GetView();
    // Only a Fixed view is changed; one already set to another kind of ownership keeps it.
    if (takeOwnership && view && view->ownership == relay::Ownership::Fixed) {
        view->ownership = relay::Ownership::TakeOver;
    }
}

void ToolDisplaySyncPhoton::OnPlayerEnteredRoom(relay::Player& player) {
    // Each client hears of the newcomer, but only the master raises the event, so a new player is
    // not brought up to date several times over.
    if (IsMasterClient()) OnPlayerJoined(player.ActorNumber());
}

void ToolDisplaySyncPhoton::OnPlayerLeftRoom(relay::Player& player) {
    // Unlike joining, leaving is raised on every client that hears of it.
    OnPlayerLeft(player.ActorNumber());
}

void ToolDisplaySyncPhoton::OnMasterClientSwitched(relay::Player&) {
    // The player passed in is not needed: each client asks whether it is now the master itself,
    // and only that one raises the event.
    if (IsMasterClient()) OnMasterSwitched();
}

void ToolDisplaySyncPhoton::OnOwnershipTransfered(Ref<relay::Player>) {
    // The owner is read from the view, not from the argument, which may be null.
    if (Ref<relay::View> view = GetView()) OnOwnershipTransferred(view->OwnerActor());
}

bool ToolDisplaySyncPhoton::_isConnected() const {
    return Relay().IsConnected();
}

// An id of 0 means none has been allocated yet. A true result also promises that the view exists,
// which is why some Send_ methods use GetView() afterwards without checking it.
bool ToolDisplaySyncPhoton::_hasViewId() const {
    Ref<relay::View> view = GetView();
    return view && view->Id() != 0;
}

bool ToolDisplaySyncPhoton::_fromMaster(const relay::MessageInfo& info, std::string_view message) const {
    // A call that this client made while its view had no id yet ran here directly.
    if (info.senderActor == relay::kNoActor || !Relay().InRoom()) return true;
    // The sender is compared with the master at the time of arrival. If actor 1 sends a command
    // and actor 2 becomes master before it is handled, the command is refused.
    if (info.senderActor == Relay().CurrentRoom()->MasterActor()) return true;
    Log::Warning("{} refused {} from actor {}: only the master client decides it", GetNode().name, message,
                 info.senderActor);
    return false;
}

// Looks at this client's role, not at the sender, since any client may ask. Outside a room there
// is no other master to answer, so the client answers for itself.
bool ToolDisplaySyncPhoton::_amMaster(std::string_view message) const {
    if (!Relay().InRoom() || IsMasterClient()) return true;
    Log::Warning("{} ignored {}: requests are answered by the master client", GetNode().name, message);
    return false;
}

// Goes to a group of clients and does nothing without a view. The arguments are passed on in the
// order given, which has to be the order of the handler's parameters.
template <class... Args>
void ToolDisplaySyncPhoton::_call(Targets targets, std::string_view name, const Args&... arguments) {
    if (Ref<relay::View> view = GetView()) view->Call(TargetOf(targets), name, arguments...);
}

// Sending. Playback and media are carried out here at once while the view waits for its id; the rest waits.

void ToolDisplaySyncPhoton::Send_Play(Targets targets) {
    if (!_isConnected()) return;
    // On this path the targets are not looked at: even a play meant for Others is carried out
    // here, and nothing goes out to the room.
    if (!_hasViewId()) return OnPlayReceived();
    _call(targets, "Receive_Play");
}

void ToolDisplaySyncPhoton::Send_Pause(Targets targets) {
    if (!_isConnected()) return;
    if (!_hasViewId()) return OnPauseReceived();
    _call(targets, "Receive_Pause");
}

void ToolDisplaySyncPhoton::Send_Stop(Targets targets) {
    if (!_isConnected()) return;
    // The empty info stands for a direct call, which _fromMaster accepts, so the local stop takes
    // the same way through the handler as one from the network, log line included.
    if (!_hasViewId()) return Receive_Stop({});
    _call(targets, "Receive_Stop");
}

void ToolDisplaySyncPhoton::Send_Volume(Targets targets, int volumeIndex) {
    if (!_isConnected()) return;
    if (!_hasViewId()) return OnVolumeReceived(volumeIndex);
    _call(targets, "Receive_Volume", volumeIndex);
}

void ToolDisplaySyncPhoton::Send_ToggleLoop(Targets targets, model::LoopModeEnum loopMode) {
    if (!_isConnected()) return;
    if (!_hasViewId()) return OnToggleLoopReceived(loopMode);
    // The mode travels as a plain number, and Receive_ToggleLoop turns it back into the enum.
    _call(targets, "Receive_ToggleLoop", int(loopMode));
}

void ToolDisplaySyncPhoton::Send_SetVideo(const model::VideoNode& node, bool playInstant, Targets targets) {
    if (!_isConnected()) return;
    const std::string json = NodeToJson(&node);
    // The local path goes through the JSON too. Listeners thus get a freshly read node, as they
    // would from the network, and never the caller's own object.
    if (!_hasViewId()) return Receive_SetVideo(json, playInstant, {});
    _call(targets, "Receive_SetVideo", json, playInstant);
}

void ToolDisplaySyncPhoton::Send_SetImage(const model::ImageNode& node, Targets targets) {
    if (!_isConnected()) return;
    const std::string json = NodeToJson(&node);
    if (!_hasViewId()) return Receive_SetImage(json, {});
    _call(targets, "Receive_SetImage", json);
}

void ToolDisplaySyncPhoton::Send_SetWebBrowser(const model::WebNode& node, Targets targets) {
    if (!_isConnected()) return;
    const std::string json = NodeToJson(&node);
    if (!_hasViewId()) return Receive_SetWebBrowser(json, {});
    _call(targets, "Receive_SetWebBrowser", json);
}

void ToolDisplaySyncPhoton::Send_SetGlobalMediaNode(const model::MediaNode* node, int player, Targets targets) {
    Log::Info("On ToolDisplaySync for {} going to send global media node {}, node is empty: {} with type: {}",
              GetNode().name, node ? node->FileName : "", !node || node->IsEmpty(),
              node ? EnumName(node->MediaType) : "none");
    if (!_isConnected()) return;
    const std::string json = NodeToJson(node);
    // The type travels beside the JSON because the receiver needs it to choose which kind of node
    // to read. A null node is allowed and is sent with type -1.
    const int type = node ? int(node->MediaType) : -1;
    if (!_hasViewId()) return Receive_SetGlobalMediaNode(json, type, {});
    Ref<relay::View> view = GetView();
    // A player who is in the room gets the message alone. A negative number, or a player who has
    // left, falls through to the targets: with player 5 gone, the message goes to whatever group
    // the caller named.
    if (player >= 0 && Relay().CurrentRoom() && Relay().CurrentRoom()->FindPlayer(player)) {
        view->Call(relay::Actor{player}, "Receive_SetGlobalMediaNode", json, type);
    } else {
        _call(targets, "Receive_SetGlobalMediaNode", json, type);
    }
}

void ToolDisplaySyncPhoton::Send_Seek(float seconds, Targets targets) {
    // From here on a message is simply not sent while the view has no id: it is neither carried
    // out locally nor kept for later, so a caller that needs it has to send it again.
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_Seek", seconds);
}

void ToolDisplaySyncPhoton::Send_Show(Targets targets) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_Show");
}

void ToolDisplaySyncPhoton::Send_Hide(Targets targets) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_Hide");
}

void ToolDisplaySyncPhoton::Send_PlayerUpdate(bool isGlobal, int playerId, const std::string& mediaJson, int playState,
                                              model::LoopModeEnum loopMode, float time,
                                              const std::string& configurationJson) {
    if (!_isConnected() || !_hasViewId() || !Relay().CurrentRoom()) return;
    // An update is meant for one player only, so it is dropped if that player has left; there is
    // no group to fall back on, unlike in Send_SetGlobalMediaNode.
    if (!Relay().CurrentRoom()->FindPlayer(playerId)) return;
    GetView()->Call(relay::Actor{playerId}, "Receive_PlayerUpdate", isGlobal, mediaJson, playState, int(loopMode), time,
                    configurationJson);
}

void ToolDisplaySyncPhoton::Send_WebUrlUpdate(Targets targets, const std::string& url) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_WebUrlUpdate", url);
}

// The id ends up in the screen's _executeSetWebStreamUpdate, which refreshes a stream already
// showing or opens one under that id.
void ToolDisplaySyncPhoton::Send_WebStreamUpdate(Targets targets, int id) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_WebStreamUpdate", id);
}

void ToolDisplaySyncPhoton::Send_DisplayConfiguration(Targets targets, const std::string& configurationJson) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_DisplayConfiguration", configurationJson);
}

void ToolDisplaySyncPhoton::Send_TryRecoverSyncDisplay(Targets targets) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_TryRecoverSyncDisplay");
}

// Despite the plain name this works like a request: the handler acts only on the master, so other
// clients that receive it log a warning and ignore it.
void ToolDisplaySyncPhoton::Send_SplitCurrentAndGlobalDisplay(Targets target) {
    Log::Info("Send split current and global display");
    if (_isConnected() && _hasViewId()) _call(target, "Receive_SplitCurrentAndGlobalDisplay");
}

void ToolDisplaySyncPhoton::Send_MergeCurrentAndGlobalDisplay(Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_MergeCurrentAndGlobalDisplay");
}

void ToolDisplaySyncPhoton::Send_EndCommand(Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_EndCommand");
}

void ToolDisplaySyncPhoton::Send_EndFinished(Targets targets) {
    if (_isConnected() && _hasViewId()) _call(targets, "Receive_EndFinished");
}

void ToolDisplaySyncPhoton::Send_GlobalAndCurrentSame(bool same, int actorNumber, Targets targets) {
    if (!_isConnected() || !_hasViewId()) return;
    // -1 means "no single player" and uses the targets; any other number addresses that actor and
    // the targets are ignored. The actor is not looked up in the room first.
    if (actorNumber == -1) {
        Log::Info("On ToolDisplaySync for {} send global and current are same: {} to target: {}", GetNode().name, same,
                  int(targets));
        _call(targets, "Receive_GlobalAndCurrentSame", same);
    } else {
        Log::Info("On ToolDisplaySync for {} send global and current are same: {} to player: {}", GetNode().name, same,
                  actorNumber);
        GetView()->Call(relay::Actor{actorNumber}, "Receive_GlobalAndCurrentSame", same);
    }
}

// The caller picks the target, but the handlers check _amMaster, so a request sent to a wider
// group is still acted on by the master alone.
void ToolDisplaySyncPhoton::Send_RequestPlay(Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestPlay");
}

void ToolDisplaySyncPhoton::Send_RequestPause(Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestPause");
}

void ToolDisplaySyncPhoton::Send_RequestStop(Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestStop");
}

void ToolDisplaySyncPhoton::Send_RequestVolume(int volumeIndex, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestVolume", volumeIndex);
}

void ToolDisplaySyncPhoton::Send_RequestToggleLoop(model::LoopModeEnum loopMode, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestToggleLoop", int(loopMode));
}

void ToolDisplaySyncPhoton::Send_RequestSetVideo(const model::VideoNode& node, bool playInstant, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestSetVideo", NodeToJson(&node), playInstant);
}

void ToolDisplaySyncPhoton::Send_RequestSetImage(const model::ImageNode& node, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestSetImage", NodeToJson(&node));
}

void ToolDisplaySyncPhoton::Send_RequestSetWebBrowser(const model::WebNode& node, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestSetWebBrowser", NodeToJson(&node));
}

// Takes a reference where Send_SetGlobalMediaNode takes a pointer: a request cannot carry a null
// node, so the type is always a real one.
void ToolDisplaySyncPhoton::Send_RequestSetGlobalMediaNode(const model::MediaNode& node, Targets target) {
    if (_isConnected() && _hasViewId()) {
        _call(target, "Receive_RequestSetGlobalMediaNode", NodeToJson(&node), int(node.MediaType));
    }
}

void ToolDisplaySyncPhoton::Send_RequestWebUrlUpdate(const std::string& url, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestWebUrlUpdate", url);
}

void ToolDisplaySyncPhoton::Send_RequestDisplayConfiguration(const std::string& configurationJson, Targets target) {
    if (_isConnected() && _hasViewId()) _call(target, "Receive_RequestDisplayConfiguration", configurationJson);
}

void ToolDisplaySyncPhoton::Send_RequestMedia(int actorNumber) {
    // Always goes to the master, whatever the caller wants elsewhere. The actor number is part of
    // the message, so the master's listeners know who asked without looking at the sender.
    if (_isConnected() && _hasViewId()) GetView()->Call(relay::Target::Master, "Receive_RequestMedia", actorNumber);
}

// Receiving.

void ToolDisplaySyncPhoton::Receive_Play(relay::MessageInfo info) {
    // The words given here only fill in the warning that _fromMaster logs when it refuses; they
    // have no effect on the decision.
    if (_fromMaster(info, "a play")) OnPlayReceived();
}

void ToolDisplaySyncPhoton::Receive_Pause(relay::MessageInfo info) {
    if (_fromMaster(info, "a pause")) OnPauseReceived();
}

void ToolDisplaySyncPhoton::Receive_Stop(relay::MessageInfo info) {
    if (!_fromMaster(info, "a stop")) return;
    Log::Info("On ToolDisplaySync for {} received stop => going to invoke now!", GetNode().name);
    OnStopReceived();
}

void ToolDisplaySyncPhoton::Receive_Volume(int volumeIndex, relay::MessageInfo info) {
    if (_fromMaster(info, "a volume")) OnVolumeReceived(volumeIndex);
}

void ToolDisplaySyncPhoton::Receive_ToggleLoop(int loopMode, relay::MessageInfo info) {
    // Only 1 gives the enum's value 1; any other number, such as 2 or -1, becomes 0. A value
    // beyond the two never reaches the listeners, and a third loop mode would need a change here,
    // in Receive_PlayerUpdate and in Receive_RequestToggleLoop.
    if (_fromMaster(info, "a loop mode")) OnToggleLoopReceived(model::LoopModeEnum(loopMode == 1));
}

void ToolDisplaySyncPhoton::Receive_SetVideo(std::string json, bool playInstant, relay::MessageInfo info) {
    if (!_fromMaster(info, "a video")) return;
    // The sender is checked before the parsing, so a refused message costs no reading and logs no
    // second error.
    if (auto node = ReadNode<model::VideoNode>(json, "video")) OnSetVideoReceived(node, playInstant);
}

void ToolDisplaySyncPhoton::Receive_SetImage(std::string json, relay::MessageInfo info) {
    if (!_fromMaster(info, "a picture")) return;
    if (auto node = ReadNode<model::ImageNode>(json, "picture")) OnSetImageReceived(node);
}

void ToolDisplaySyncPhoton::Receive_SetWebBrowser(std::string json, relay::MessageInfo info) {
    if (!_fromMaster(info, "a web page")) return;
    if (auto node = ReadNode<model::WebNode>(json, "web page")) OnSetWebBrowserReceived(node);
}

void ToolDisplaySyncPhoton::Receive_SetGlobalMediaNode(std::string json, int mediaType, relay::MessageInfo info) {
    if (!_fromMaster(info, "a global media")) return;
    // ReadNode does not fit, because the kind of node is known only at run time from mediaType.
    // The try also spans the event, so a ValueError thrown by a listener is caught and logged here
    // too.
    try {
        OnSetGlobalMediaNodeReceived(NodeFromJson(json, model::MediaType(mediaType)));
    } catch (const ValueError& error) {
        Log::Error("A screen's global media was dropped: it does not read: {}", error.what());
    }
}

void ToolDisplaySyncPhoton::Receive_Seek(float seconds, relay::MessageInfo info) {
    if (_fromMaster(info, "a seek")) OnSeekReceived(seconds);
}

void ToolDisplaySyncPhoton::Receive_Show(relay::MessageInfo info) {
    if (_fromMaster(info, "a show")) OnShowReceived();
}

void ToolDisplaySyncPhoton::Receive_Hide(relay::MessageInfo info) {
    if (_fromMaster(info, "a hide")) OnHideReceived();
}

// For the master, isGlobal false is accepted from any actor and true only from the master.
// Everyone else needs the master as sender in both cases. The exception is tested first, so an
// update it lets through logs no refusal.
void ToolDisplaySyncPhoton::Receive_PlayerUpdate(bool isGlobal, std::string json, int playState, int loopMode,
                                                 float time, std::string configurationJson, relay::MessageInfo info) {
    // The master gets updates from the others when it runs by itself; everyone else only from the master.
    if (!(IsMasterClient() && !isGlobal) && !_fromMaster(info, "a player update")) return;
    // Filled by position, so the order must follow the fields of PlayerUpdate. The send time goes
    // along with the playback time, which lets a listener allow for how long the message was under
    // way.
    const PlayerUpdate update{std::move(json),
                              playState,
                              model::LoopModeEnum(loopMode == 1),
                              time,
                              info.sendTimestamp,
                              std::move(configurationJson)};
    // The same contents go to one of two events: isGlobal tells whether they describe the global
    // media or what the player itself shows.
    isGlobal ? OnPlayerGlobalNodeReceived(update) : OnPlayerUpdateReceived(update);
}

// The address is passed on without looking at the sender, because a client that is not master also
// sends it, as when a screen resets its web stream.
void ToolDisplaySyncPhoton::Receive_WebUrlUpdate(std::string url, relay::MessageInfo) {
    OnSetWebUrlReceived(url);
}

void ToolDisplaySyncPhoton::Receive_WebStreamUpdate(int id, relay::MessageInfo) {
    OnSetWebStreamReceived(id);
}

void ToolDisplaySyncPhoton::Receive_DisplayConfiguration(std::string configurationJson, relay::MessageInfo) {
    OnDisplayConfigurationReceived(configurationJson);
}

void ToolDisplaySyncPhoton::Receive_TryRecoverSyncDisplay(relay::MessageInfo info) {
    if (_fromMaster(info, "a recovery")) OnTryRecoverReceived();
}

void ToolDisplaySyncPhoton::Receive_SplitCurrentAndGlobalDisplay(relay::MessageInfo) {
    // Checks the receiver's role and not the sender, so any client can ask for the split and the
    // master alone performs it.
    if (!_amMaster("a split")) return;
    Log::Info("On ToolDisplaySync for {} receive split current and global display", GetNode().name);
    OnSplitDisplaysReceived();
}

void ToolDisplaySyncPhoton::Receive_MergeCurrentAndGlobalDisplay(relay::MessageInfo) {
    if (_amMaster("a merge")) OnMergeDisplaysReceived();
}

void ToolDisplaySyncPhoton::Receive_EndCommand(relay::MessageInfo info) {
    if (_fromMaster(info, "an end")) OnEndCommandReceived();
}

void ToolDisplaySyncPhoton::Receive_EndFinished(relay::MessageInfo info) {
    // Shares its wording with Receive_EndCommand, so a refusal in the log does not tell which of
    // the two messages it was.
    if (_fromMaster(info, "an end")) OnEndFinishedReceived();
}

void ToolDisplaySyncPhoton::Receive_GlobalAndCurrentSame(bool same, relay::MessageInfo info) {
    if (!_fromMaster(info, "whether the global media is shown")) return;
    Log::Info("On ToolDisplaySync for {} received global and current are same: {}", GetNode().name, same);
    OnCurrentSameAsGlobalReceived(same);
}

// The handlers for requests leave the info unnamed, since who asked makes no difference to whether
// they are answered.
void ToolDisplaySyncPhoton::Receive_RequestPlay(relay::MessageInfo) {
    if (_amMaster("a play request")) OnPlayRequestReceived();
}

void ToolDisplaySyncPhoton::Receive_RequestPause(relay::MessageInfo) {
    if (_amMaster("a pause request")) OnPauseRequestReceived();
}

void ToolDisplaySyncPhoton::Receive_RequestStop(relay::MessageInfo) {
    if (_amMaster("a stop request")) OnStopRequestReceived();
}

void ToolDisplaySyncPhoton::Receive_RequestVolume(int volumeIndex, relay::MessageInfo) {
    if (_amMaster("a volume request")) OnVolumeRequestReceived(volumeIndex);
}

void ToolDisplaySyncPhoton::Receive_RequestToggleLoop(int loopMode, relay::MessageInfo) {
    if (_amMaster("a loop request")) OnToggleLoopRequestReceived(model::LoopModeEnum(loopMode == 1));
}

void ToolDisplaySyncPhoton::Receive_RequestSetVideo(std::string json, bool playInstant, relay::MessageInfo) {
    // Clients that are not master stop before the JSON is read, so a node that does not parse is
    // reported once, by the client that would have used it.
    if (!_amMaster("a video request")) return;
    if (auto node = ReadNode<model::VideoNode>(json, "video request")) OnSetVideoRequestReceived(node, playInstant);
}

void ToolDisplaySyncPhoton::Receive_RequestSetImage(std::string json, relay::MessageInfo) {
    if (!_amMaster("a picture request")) return;
    if (auto node = ReadNode<model::ImageNode>(json, "picture request")) OnSetImageRequestReceived(node);
}

void ToolDisplaySyncPhoton::Receive_RequestSetWebBrowser(std::string json, relay::MessageInfo) {
    if (!_amMaster("a web page request")) return;
    if (auto node = ReadNode<model::WebNode>(json, "web page request")) OnSetWebBrowserRequestReceived(node);
}

void ToolDisplaySyncPhoton::Receive_RequestSetGlobalMediaNode(std::string json, int mediaType, relay::MessageInfo) {
    if (!_amMaster("a global media request")) return;
    // As in Receive_SetGlobalMediaNode, the type from the message chooses the kind of node, and a
    // failure means that no event is raised.
    try {
        OnSetGlobalMediaNodeRequestReceived(NodeFromJson(json, model::MediaType(mediaType)));
    } catch (const ValueError& error) {
        Log::Error("A screen's global media request was dropped: it does not read: {}", error.what());
    }
}

void ToolDisplaySyncPhoton::Receive_RequestWebUrlUpdate(std::string url, relay::MessageInfo) {
    if (_amMaster("an address request")) OnSetWebUrlRequestReceived(url);
}

void ToolDisplaySyncPhoton::Receive_RequestDisplayConfiguration(std::string configurationJson, relay::MessageInfo) {
    if (_amMaster("a configuration request")) OnDisplayConfigurationRequestReceived(configurationJson);
}

void ToolDisplaySyncPhoton::Receive_RequestMedia(int actorNumber, relay::MessageInfo) {
    // The number handed on is the one in the message, not the sender recorded by the relay.
    if (_amMaster("a media request")) OnPlayerRequestReceived(actorNumber);
}

}  // namespace atrium::display::legacy
