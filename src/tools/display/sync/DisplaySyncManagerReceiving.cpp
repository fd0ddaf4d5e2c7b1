/*
 * Binds the remote methods to a screen's view and turns each accepted call into an event for the
 * screen. Decisions pass `_isFromMaster`, which compares the sender with the room's current
 * master, while requests are checked the other way round: the receiver must be the master itself.
 * Media and states arrive as text and are decoded before the event is raised. Apart from closing
 * the window that `AskOthersForState` opened, nothing here changes the object's fields; acting on
 * the news is left to the subscribers.
 */
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Log.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"

// What the room says to a screen. A call whose arguments do not fit its signature never gets here.
namespace atrium::display {

namespace {

// Names this layer in log lines and is also handed to `FromWire`.
constexpr const char* kSource = "PhotonSyncManager";

}  // namespace

// Called once from `OnCreate`, and only with a view. Each text must equal the one used by the
// sending method, and each handler's parameters must follow the order of the sent arguments. The
// trailing `MessageInfo` is not sent as an argument: handlers that need the sender or the sending
// time declare it.
void DisplaySyncManager::_bind(relay::View& view) {
    view.Bind("RPC_ReceivePlay", this, &DisplaySyncManager::_receivePlay);
    view.Bind("RPC_ReceivePause", this, &DisplaySyncManager::_receivePause);
    view.Bind("RPC_ReceiveStop", this, &DisplaySyncManager::_receiveStop);
    view.Bind("RPC_ReceiveSeek", this, &DisplaySyncManager::_receiveSeek);
    view.Bind("RPC_ReceiveVolume", this, &DisplaySyncManager::_receiveVolume);
    view.Bind("RPC_ReceiveLoop", this, &DisplaySyncManager::_receiveLoop);
    view.Bind("RPC_ReceiveMediaChange", this, &DisplaySyncManager::_receiveMediaChange);
    view.Bind("RPC_ReceiveState", this, &DisplaySyncManager::_receiveState);
    view.Bind("RPC_ReceiveEnterTrigger", this, &DisplaySyncManager::_receiveEnterTrigger);
    view.Bind("RPC_ReceiveExitTrigger", this, &DisplaySyncManager::_receiveExitTrigger);
    view.Bind("RPC_ReceiveDisplayConfig", this, &DisplaySyncManager::_receiveDisplayConfig);
    view.Bind("RPC_ReceiveWebUrl", this, &DisplaySyncManager::_receiveWebUrl);
    view.Bind("RPC_ReceiveWebStreamUpdate", this, &DisplaySyncManager::_receiveWebStreamUpdate);
    view.Bind("RPC_ReceiveWebStreamStopped", this, &DisplaySyncManager::_receiveWebStreamStopped);
    view.Bind("RPC_ReceiveJoinGroup", this, &DisplaySyncManager::_receiveJoinGroup);
    view.Bind("RPC_ReceiveLeaveGroup", this, &DisplaySyncManager::_receiveLeaveGroup);
    view.Bind("RPC_ReceiveGroupMember", this, &DisplaySyncManager::_receiveGroupMember);
    view.Bind("RPC_ReceiveGroupState", this, &DisplaySyncManager::_receiveGroupState);
    view.Bind("RPC_ReceiveVideoTimestamp", this, &DisplaySyncManager::_receiveVideoTimestamp);

    view.Bind("RPC_RequestPlay", this, &DisplaySyncManager::_requestPlay);
    view.Bind("RPC_RequestPause", this, &DisplaySyncManager::_requestPause);
    view.Bind("RPC_RequestStop", this, &DisplaySyncManager::_requestStop);
    view.Bind("RPC_RequestSeek", this, &DisplaySyncManager::_requestSeek);
    view.Bind("RPC_RequestVolume", this, &DisplaySyncManager::_requestVolume);
    view.Bind("RPC_RequestLoop", this, &DisplaySyncManager::_requestLoop);
    view.Bind("RPC_RequestMediaChange", this, &DisplaySyncManager::_requestMediaChange);
    view.Bind("RPC_RequestDisplayConfig", this, &DisplaySyncManager::_requestDisplayConfig);
    view.Bind("RPC_RequestWebUrl", this, &DisplaySyncManager::_requestWebUrl);
    view.Bind("RPC_RequestWebStreamStopped", this, &DisplaySyncManager::_requestWebStreamStopped);
    view.Bind("RPC_RequestCurrentState", this, &DisplaySyncManager::_requestCurrentState);
    view.Bind("RPC_RequestVideoTimestamp", this, &DisplaySyncManager::_requestVideoTimestamp);
}

bool DisplaySyncManager::_isFromMaster(std::string_view call, const relay::MessageInfo& info) const {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // The master is looked up on arrival, not at sending: a decision by a former master that
    // arrives after this client has learned of the switch is refused. Without a room there is no
    // master to compare with, so the call is refused too.
    if (room && info.senderActor == room->MasterActor()) return true;
    Log::Warning("[{}] {} from player {}, who is not the master, was refused", kSource, call, info.senderActor);
    return false;
}

// Decisions.

void DisplaySyncManager::_receivePlay(float timestamp, const relay::MessageInfo& info) {
    if (!_isFromMaster("RPC_ReceivePlay", info)) return;
    const int32_t now = relay::Client::Current().ServerTimestamp();
    // The master's media ran on while the call was under way, so that time is added. A position of
    // 10 sent at 5000 ms and handled at 5250 ms becomes 10.25. Clocks that disagree add 0 and
    // never move the position back.
    OnNetworkPlay(timestamp + ServerSecondsSince(info.sendTimestamp, now));
}

void DisplaySyncManager::_receivePause(float timestamp, const relay::MessageInfo& info) {
    if (_isFromMaster("RPC_ReceivePause", info)) OnNetworkPause(timestamp);
}

void DisplaySyncManager::_receiveStop(const relay::MessageInfo& info) {
    if (_isFromMaster("RPC_ReceiveStop", info)) OnNetworkStop();
}

void DisplaySyncManager::_receiveSeek(float timestamp, const relay::MessageInfo& info) {
    // The position is passed on as sent, without the travel time that `_receivePlay` adds.
    if (_isFromMaster("RPC_ReceiveSeek", info)) OnNetworkSeek(timestamp);
}

void DisplaySyncManager::_receiveVolume(float volume, const relay::MessageInfo& info) {
    if (_isFromMaster("RPC_ReceiveVolume", info)) OnNetworkVolume(volume);
}

void DisplaySyncManager::_receiveLoop(bool loop, const relay::MessageInfo& info) {
    if (_isFromMaster("RPC_ReceiveLoop", info)) OnNetworkLoop(loop);
}

// Also runs on the master that sent the change, since the broadcast goes to everyone; there the
// sender is the master, so the check lets it through.
void DisplaySyncManager::_receiveMediaChange(std::string mediaJson, int mediaType, bool autoPlay,
                                             const relay::MessageInfo& info) {
    // Checked before `FromWire`, so media from a refused sender is not even decoded.
    if (!_isFromMaster("RPC_ReceiveMediaChange", info)) return;
    OnNetworkMediaChange(FromWire(mediaJson, mediaType, kSource), autoPlay);
}

void DisplaySyncManager::_receiveState(std::string stateJson, const relay::MessageInfo& info) {
    // Another's answer is taken by the master that asked for it, the first one only.
    const bool asked = IsMaster() && info.senderActor != LocalPlayerId() &&
                       relay::Client::Current().ServerTime() < _othersMayAnswerUntil;
    if (asked) {
        // Closes the window at once, so a second answer falls to `_isFromMaster` and is refused,
        // as its sender is not the master. This happens before the text is decoded, so an answer
        // that cannot be read uses up the window as well.
        _othersMayAnswerUntil = -1;
    } else if (!_isFromMaster("RPC_ReceiveState", info)) {
        return;
    }
    // Text that does not decode is logged and dropped; subscribers never see a partly read state.
    if (const std::optional<DisplaySyncState> state = DisplaySyncState::FromJson(stateJson)) {
        OnStateReceived(*state);
    } else {
        Log::Error("[PhotonSyncManager] Failed to deserialize received state");
    }
}

void DisplaySyncManager::_receiveEnterTrigger(std::string triggerId, int context, std::string mediaJson, int mediaType,
                                              const relay::MessageInfo& info) {
    if (!_isFromMaster("RPC_ReceiveEnterTrigger", info)) return;
    // The number comes from another client and the cast below does not check it. The accepted
    // range is 0 to 3: -1 or 4 would become a `TriggerContext` that matches no case in
    // `DisplayStateMachine::EnterTrigger`. A new kind added after `InsideGroup` has to move the
    // upper bound.
    if (context < int(TriggerContext::Outside) || context > int(TriggerContext::InsideGroup)) {
        Log::Warning("[{}] A trigger zone of unknown kind {} was ignored", kSource, context);
        return;
    }
    OnNetworkEnterTrigger(triggerId, TriggerContext(context), FromWire(mediaJson, mediaType, kSource));
}

void DisplaySyncManager::_receiveExitTrigger(const relay::MessageInfo& info) {
    if (_isFromMaster("RPC_ReceiveExitTrigger", info)) OnNetworkExitTrigger();
}

void DisplaySyncManager::_receiveDisplayConfig(std::string configJson) {
    OnNetworkDisplayConfig(configJson);
}

void DisplaySyncManager::_receiveWebUrl(std::string url, const relay::MessageInfo& info) {
    // The function is tested first because calling an empty `std::function` throws. Unset, it
    // counts as being outside a group.
    const int leader = groupMaster ? groupMaster() : relay::kNoActor;
    // The group's master passes without the room check. Any other sender, and any sender while
    // there is no group, must be the room's master. With group master 7 and room master 2, calls
    // from 7 and 2 are taken, and one from 5 is logged and refused.
    if (leader == relay::kNoActor || info.senderActor != leader) {
        if (!_isFromMaster("RPC_ReceiveWebUrl", info)) return;
    }
    OnNetworkWebUrl(url);
}

void DisplaySyncManager::_receiveWebStreamUpdate(int viewId) {
    OnNetworkWebStreamUpdate(viewId);
}

void DisplaySyncManager::_receiveWebStreamStopped(const relay::MessageInfo& info) {
    if (_isFromMaster("RPC_ReceiveWebStreamStopped", info)) OnNetworkWebStreamStopped();
}

void DisplaySyncManager::_receiveJoinGroup(std::string triggerId, int ping, const relay::MessageInfo& info) {
    // The player who joined is the sender of the call, so the number comes from the relay and not
    // from the arguments. As the call goes to everyone, the joining client gets this event for
    // itself too.
    OnPlayerJoinedGroup(info.senderActor, triggerId, ping);
}

void DisplaySyncManager::_receiveLeaveGroup(std::string triggerId, const relay::MessageInfo& info) {
    OnPlayerLeftGroup(info.senderActor, triggerId);
}

void DisplaySyncManager::_receiveGroupMember(std::string triggerId, int ping, const relay::MessageInfo& info) {
    // Carries the same values as a join but raises its own event, so subscribers can tell a member
    // who makes itself known to one player from a fresh join.
    OnGroupMemberAnnounced(info.senderActor, triggerId, ping);
}

// Decodes the same kind of text as `_receiveState`, but raises a separate event, so a group's
// state is not mistaken for the room's.
void DisplaySyncManager::_receiveGroupState(std::string stateJson) {
    if (const std::optional<DisplaySyncState> state = DisplaySyncState::FromJson(stateJson)) {
        OnGroupStateReceived(*state);
    } else {
        Log::Error("[PhotonSyncManager] Failed to deserialize received group state");
    }
}

void DisplaySyncManager::_receiveVideoTimestamp(float timestamp, int32_t serverTimestamp, bool isPlaying,
                                                const relay::MessageInfo& info) {
    // The position is passed on unaged, together with the server time of its reading. A subscriber
    // can pair that time with `ServerSecondsSince`, and needs `isPlaying` to know whether the
    // position moved on at all.
    if (_isFromMaster("RPC_ReceiveVideoTimestamp", info))
        OnVideoTimestampReceived(timestamp, serverTimestamp, isPlaying);
}

// Requests, answered only by the master; one that arrives after the master changed is dropped.

void DisplaySyncManager::_requestPlay(float timestamp, const relay::MessageInfo& info) {
    // The asker's number comes first in the event, so a subscriber can tell who wants the change.
    // The position is the asker's and is not aged.
    if (IsMaster()) OnPlayRequested(info.senderActor, timestamp);
}

void DisplaySyncManager::_requestPause(const relay::MessageInfo& info) {
    if (IsMaster()) OnPauseRequested(info.senderActor);
}

void DisplaySyncManager::_requestStop(const relay::MessageInfo& info) {
    if (IsMaster()) OnStopRequested(info.senderActor);
}

void DisplaySyncManager::_requestSeek(float timestamp, const relay::MessageInfo& info) {
    if (IsMaster()) OnSeekRequested(info.senderActor, timestamp);
}

void DisplaySyncManager::_requestVolume(float volume, const relay::MessageInfo& info) {
    if (IsMaster()) OnVolumeRequested(info.senderActor, volume);
}

void DisplaySyncManager::_requestLoop(bool loop, const relay::MessageInfo& info) {
    if (IsMaster()) OnLoopRequested(info.senderActor, loop);
}

void DisplaySyncManager::_requestMediaChange(std::string mediaJson, int mediaType, bool autoPlay,
                                             const relay::MessageInfo& info) {
    // The media is decoded only on the master, after the check; a client that no longer is one
    // does no work for it.
    if (IsMaster()) OnMediaChangeRequested(info.senderActor, FromWire(mediaJson, mediaType, kSource), autoPlay);
}

void DisplaySyncManager::_requestDisplayConfig(std::string configJson, const relay::MessageInfo& info) {
    if (IsMaster()) OnDisplayConfigRequested(info.senderActor, configJson);
}

void DisplaySyncManager::_requestWebUrl(std::string url, const relay::MessageInfo& info) {
    if (IsMaster()) OnWebUrlRequested(info.senderActor, url);
}

void DisplaySyncManager::_requestWebStreamStopped(const relay::MessageInfo& info) {
    if (IsMaster()) OnWebStreamStoppedRequested(info.senderActor);
}

void DisplaySyncManager::_requestCurrentState(const relay::MessageInfo& info) {
    // The others are asked by a master whose screen shows nothing.
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // The master answers any player; another client answers only when the master itself asks,
    // which is the path of `AskOthersForState`. Without the second half, nobody would react to
    // that question. Without a room the second half is false.
    if (IsMaster() || (room && info.senderActor == room->MasterActor())) OnCurrentStateRequested(info.senderActor);
}

void DisplaySyncManager::_requestVideoTimestamp(const relay::MessageInfo& info) {
    // The event carries only the asker's number, which is what `SendVideoTimestampTo` needs to
    // answer that one player.
    if (IsMaster()) OnVideoTimestampRequested(info.senderActor);
}

}  // namespace atrium::display
