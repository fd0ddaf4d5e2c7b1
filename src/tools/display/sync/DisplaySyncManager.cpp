/*
 * Sends a screen's calls over its networked view and turns room events into the screen's own.
 * Broadcasts carry decisions to the other clients or to the whole room, requests go to the master,
 * and a few calls answer a single player. Nearly everything passes `CanSend` first, so offline or
 * without a usable view a call is dropped silently. The remote method names and argument order
 * used here must match those bound in `_bind`, because the receiving side is found by that text.
 * Room events are heard only between `OnEnable` and `OnDisable`.
 */
#include "tools/display/sync/DisplaySyncManager.h"

#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/View.h"
#include "tools/display/sync/DisplaySyncState.h"

// What a screen says to the room, and the room's news.
namespace atrium::display {

using relay::Target;

namespace {

/// How long the master waits for the others to say what their screens show.
constexpr double kOthersAnswerSeconds = 3;

}  // namespace

// The difference is signed, in milliseconds: 1000 to 3500 gives 2500, so 2.5 seconds, and 1000 to
// 900 gives -100, so 0. Over the wrap, 2147483000 to -2147483000 is 1296 ms, so 1.296 seconds.
float ServerSecondsSince(int32_t earlier, int32_t now) {
    const int32_t difference = WrappingDifference(now, earlier);
    return difference > 0 ? float(difference) / 1000 : 0;
}

// The view is looked up once, here. If there is none, nothing is bound and `CanSend` stays false,
// so the screen neither hears nor tells the room anything.
void DisplaySyncManager::OnCreate() {
    _view = relay::View::Of(*this);
    if (_view) {
        _bind(*_view);
    } else {
        Log::Warning("[PhotonSyncManager] {} has no networked view: its screen stays local", GetNode().name);
    }
}

void DisplaySyncManager::OnEnable() {
    relay::RelayEvents& events = relay::RelayEvents::Current();
    events.OnPlayerEntered.Add(this, &DisplaySyncManager::_onPlayerEntered);
    events.OnPlayerLeft.Add(this, &DisplaySyncManager::_onPlayerLeft);
    events.OnMasterSwitched.Add(this, &DisplaySyncManager::_onMasterSwitched);
    // Passes the news on to this object's own event of the same name. It is registered under
    // `this` like the others, so `RemoveAll` takes it off as well.
    events.OnJoinedRoom.Add(this, [this] { OnJoinedRoom(); });
}

void DisplaySyncManager::OnDisable() {
    // Only the room events end here; the remote methods bound in `OnCreate` are left as they are.
    relay::RelayEvents::Current().RemoveAll(this);
}

bool DisplaySyncManager::IsOnline() const {
    return relay::Client::Current().InRoom();
}

bool DisplaySyncManager::IsMaster() const {
    return relay::Client::Current().IsMaster();
}

int DisplaySyncManager::LocalPlayerId() const {
    const int actor = relay::Client::Current().Me().ActorNumber();
    // Callers get -1 for "no player", whatever value the relay uses for it.
    return actor == relay::kNoActor ? -1 : actor;
}

// The order matters: `_view` is tested before its id is read, as it is null on a screen without a
// networked view.
bool DisplaySyncManager::CanSend() const {
    return IsOnline() && _view && _view->Id() != 0;
}

// Room news.

void DisplaySyncManager::_onPlayerEntered(relay::Player& player) {
    OnPlayerJoined(player.ActorNumber());
}

void DisplaySyncManager::_onPlayerLeft(relay::Player& player) {
    OnPlayerLeft(player.ActorNumber());
}

void DisplaySyncManager::_onMasterSwitched(relay::Player& master) {
    // Exactly one of the two events is raised per switch: the new master hears `OnBecameMaster`,
    // the rest `OnMasterChanged`.
    if (master.IsLocal()) {
        OnBecameMaster();
    } else {
        OnMasterChanged();
    }
}

// Decisions.

void DisplaySyncManager::BroadcastPlay(float timestamp) {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceivePlay", timestamp);
}

// Unlike a play, a pause names a fixed position, which the receiver takes without ageing it.
void DisplaySyncManager::BroadcastPause(float timestamp) {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceivePause", timestamp);
}

void DisplaySyncManager::BroadcastStop() {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceiveStop");
}

void DisplaySyncManager::BroadcastSeek(float timestamp) {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceiveSeek", timestamp);
}

void DisplaySyncManager::BroadcastVolume(float volume) {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceiveVolume", volume);
}

void DisplaySyncManager::BroadcastLoop(bool loop) {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceiveLoop", loop);
}

// Sent to everyone, this client included, so the sender's own screen changes through
// `_receiveMediaChange` like the rest. That method refuses a sender who is not the master.
void DisplaySyncManager::BroadcastMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) {
    if (!CanSend()) return;
    const WireMedia wire = ToWire(media);
    _view->Call(Target::All, "RPC_ReceiveMediaChange", wire.json, wire.type, autoPlay);
}

void DisplaySyncManager::BroadcastEnterTrigger(const std::string& triggerId, TriggerContext context,
                                               const std::shared_ptr<model::MediaNode>& media) {
    if (!CanSend()) return;
    const WireMedia wire = ToWire(media);
    // The context travels as a plain number, and `_receiveEnterTrigger` checks its range before
    // turning it back.
    _view->Call(Target::All, "RPC_ReceiveEnterTrigger", triggerId, int(context), wire.json, wire.type);
}

void DisplaySyncManager::BroadcastExitTrigger() {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveExitTrigger");
}

void DisplaySyncManager::BroadcastDisplayConfig(const std::string& configJson) {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveDisplayConfig", configJson);
}

void DisplaySyncManager::BroadcastWebUrl(const std::string& url) {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveWebUrl", url);
}

void DisplaySyncManager::BroadcastWebStreamUpdate(int viewId) {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveWebStreamUpdate", viewId);
}

void DisplaySyncManager::BroadcastWebStreamStopped() {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveWebStreamStopped");
}

void DisplaySyncManager::BroadcastState(const DisplaySyncState& state) {
    if (CanSend()) _view->Call(Target::Others, "RPC_ReceiveState", state.ToJson());
}

namespace {

// False outside a room as well as for a player who has left. The calls to a single player ask this
// first, since the addressee may be gone by the time an answer is ready.
bool IsInRoom(int actor) {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    return room && room->FindPlayer(actor);
}

}  // namespace

void DisplaySyncManager::SendStateTo(int playerId, const DisplaySyncState& state) {
    if (!CanSend()) return;
    if (!IsInRoom(playerId)) {
        Log::Error("[PhotonSyncManager] Cannot send state - player {} not found", playerId);
        return;
    }
    // The same remote method as `BroadcastState`, so the receiver applies the same sender rule to
    // both.
    _view->Call(relay::Actor{playerId}, "RPC_ReceiveState", state.ToJson());
}

// The joining player is not an argument: receivers read it from the sender of the call. A client
// can therefore announce only itself.
void DisplaySyncManager::BroadcastJoinGroup(const std::string& triggerId, int ping) {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveJoinGroup", triggerId, ping);
}

void DisplaySyncManager::BroadcastLeaveGroup(const std::string& triggerId) {
    if (CanSend()) _view->Call(Target::All, "RPC_ReceiveLeaveGroup", triggerId);
}

void DisplaySyncManager::SendGroupStateTo(int playerId, const DisplaySyncState& state) {
    if (!CanSend()) return;
    if (!IsInRoom(playerId)) {
        Log::Error("[PhotonSyncManager] Cannot send group state - player {} not found", playerId);
        return;
    }
    _view->Call(relay::Actor{playerId}, "RPC_ReceiveGroupState", state.ToJson());
}

void DisplaySyncManager::SendGroupMemberTo(int playerId, const std::string& triggerId, int ping) {
    // Unlike the state calls above, a player who has left is passed over without a log entry.
    if (CanSend() && IsInRoom(playerId)) _view->Call(relay::Actor{playerId}, "RPC_ReceiveGroupMember", triggerId, ping);
}

// The reading time is passed along with the position instead of being taken here, so that the
// receiver's ageing also covers any delay between reading and sending.
void DisplaySyncManager::BroadcastVideoTimestamp(float timestamp, int32_t serverTimestamp, bool isPlaying) {
    if (CanSend() && IsMaster())
        _view->Call(Target::Others, "RPC_ReceiveVideoTimestamp", timestamp, serverTimestamp, isPlaying);
}

void DisplaySyncManager::SendVideoTimestampTo(int playerId, float timestamp, int32_t serverTimestamp, bool isPlaying) {
    if (CanSend() && IsMaster() && IsInRoom(playerId))
        _view->Call(relay::Actor{playerId}, "RPC_ReceiveVideoTimestamp", timestamp, serverTimestamp, isPlaying);
}

// Requests.

void DisplaySyncManager::RequestPlay(float timestamp) {
    // Asks and changes nothing here: the master raises `OnPlayRequested` with the sender's number,
    // and what follows is up to its subscribers.
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestPlay", timestamp);
}

void DisplaySyncManager::RequestPause() {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestPause");
}

void DisplaySyncManager::RequestStop() {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestStop");
}

void DisplaySyncManager::RequestSeek(float timestamp) {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestSeek", timestamp);
}

void DisplaySyncManager::RequestVolume(float volume) {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestVolume", volume);
}

void DisplaySyncManager::RequestLoop(bool loop) {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestLoop", loop);
}

void DisplaySyncManager::RequestMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) {
    if (!CanSend()) return;
    const WireMedia wire = ToWire(media);
    _view->Call(Target::Master, "RPC_RequestMediaChange", wire.json, wire.type, autoPlay);
}

void DisplaySyncManager::RequestDisplayConfig(const std::string& configJson) {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestDisplayConfig", configJson);
}

void DisplaySyncManager::RequestWebUrl(const std::string& url) {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestWebUrl", url);
}

void DisplaySyncManager::RequestWebStreamStopped() {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestWebStreamStopped");
}

// The answer comes back through `_receiveState`, which takes it because the master sent it.
void DisplaySyncManager::RequestCurrentState() {
    if (CanSend()) _view->Call(Target::Master, "RPC_RequestCurrentState");
}

void DisplaySyncManager::AskOthersForState() {
    if (!CanSend() || !IsMaster()) return;
    // The window opens before the question goes out, so an answer cannot find it still closed.
    // Asked at server time 100, answers count while the time is below 103. Asking again starts a
    // new window.
    _othersMayAnswerUntil = relay::Client::Current().ServerTime() + kOthersAnswerSeconds;
    // The same remote method as in `RequestCurrentState`, but sent the other way;
    // `_requestCurrentState` lets a client who is not the master answer when the master asks.
    _view->Call(Target::Others, "RPC_RequestCurrentState");
}

void DisplaySyncManager::RequestVideoTimestamp() {
    if (CanSend() && !IsMaster()) _view->Call(Target::Master, "RPC_RequestVideoTimestamp");
}

}  // namespace atrium::display
