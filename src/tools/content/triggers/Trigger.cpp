/*
 * Keeps the number and list of users in a zone, derives the zone's state from the number and
 * shares all three with the other clients. Collider events and a repeated box check both maintain
 * the local user's entry; news of other users comes through `NetworkSync` into `UpdateTrigger` or
 * `PlayerLeft`. A changed count is sent first, then compared with the thresholds, and a new state
 * is sent in turn. After the start, `UpdateTrigger` decides whether this client raises a state or
 * merely records it.
 */
#include "tools/content/triggers/Trigger.h"

#include <algorithm>

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Queries.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/content/triggers/TriggerSyncPhoton.h"

namespace atrium::content {

std::string_view NameOf(TriggerState state) {
    switch (state) {
        case TriggerState::Started: return "Started";
        case TriggerState::Entered: return "Entered";
        case TriggerState::QuestComplete: return "QuestComplete";
        case TriggerState::Exited: return "Exited";
        case TriggerState::Finished: return "Finished";
        case TriggerState::QuestNotComplete: return "QuestNotComplete";
        case TriggerState::QuestPartiallyCompleted: return "QuestPartiallyCompleted";
    }
    // Covers 0, the value before the start, and any received number that names no state.
    return "None";
}

// The trigger.

void Trigger::OnCreate() {
    States.insert({TriggerState::Started, TriggerState::Entered, TriggerState::QuestComplete, TriggerState::Exited});
    ActivePlayerList.clear();
    Ref<relay::View> view = relay::View::Of(*this);
    // Without a view `NetworkSync` stays empty, which makes `IsSyncedToAll` false: the trigger
    // still works for the local user.
    if (!view) {
        Log::Error("The trigger on {} has no network view, and shares nothing", GetNode().name);
        return;
    }
    NetworkSync = view->GetNode().Get<TriggerSyncPhoton>();
    if (!NetworkSync) NetworkSync = &view->GetNode().Add<TriggerSyncPhoton>();
    NetworkSync->OnTriggerChanged.Add(this, &Trigger::_changed);
    NetworkSync->OnPlayerJoined.Add(this, &Trigger::_playerJoined);
    NetworkSync->OnPlayerLeft.Add(this, &Trigger::_left);
}

void Trigger::OnDestroy() {
    if (!NetworkSync) return;
    NetworkSync->OnTriggerChanged.Remove(this, &Trigger::_changed);
    NetworkSync->OnPlayerJoined.Remove(this, &Trigger::_playerJoined);
    NetworkSync->OnPlayerLeft.Remove(this, &Trigger::_left);
}

void Trigger::OnState(TriggerState state) {
    // Stored before the event, so a listener that reads `currentState` sees the new state.
    currentState = state;
    OnStateTriggered(int(state));
}

void Trigger::Activate() {
    for (const Ref<physics::Collider>& collider : GetNode().GetAll<physics::Collider>()) collider->SetEnabled(true);
}

void Trigger::Deactivate() {
    for (const Ref<physics::Collider>& collider : GetNode().GetAll<physics::Collider>()) collider->SetEnabled(false);
    IsUsed = false;
}

// One match in either list is enough; with both lists empty, no shape counts.
bool Trigger::Counts(const physics::Collider& collider) const {
    if (std::ranges::find(triggerTags, collider.GetNode().tag) != triggerTags.end()) return true;
    return std::ranges::any_of(customTriggerTags,
                               [&](const std::string& tag) { return core::TagComponent::HasTag(tag, collider); });
}

bool Trigger::IsSyncedToAll() const {
    return syncOption == SyncOption::SyncAll && NetworkSync;
}

bool Trigger::IsOnline() {
    const relay::Client& link = relay::Client::Current();
    return link.IsConnected() && link.InRoom();
}

int Trigger::LocalActor() {
    return relay::Client::Current().Me().ActorNumber();
}

// Brings a newcomer up to date without waiting for the next change. If the player cannot be found,
// the null pointer makes the message go to all the others instead.
void Trigger::_playerJoined(int actorNumber) {
    if (!IsSyncedToAll()) return;
    Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    Ref<relay::Player> player = room ? room->FindPlayer(actorNumber) : Ref<relay::Player>();
    NetworkSync->Send_TriggerOnChanged(playerActiveCount, int(currentState), ActivePlayerList, player.Get(),
                                       ITriggerSync::Targets::Others);
}

// The zone.

void TriggerZone::OnCreate() {
    Type = TriggerType::TriggerZone;
    _boxCollider = Get<physics::BoxCollider>();
    currentState = {};
    Trigger::OnCreate();
}

void TriggerZone::OnStart() {
    OnState(TriggerState::Started);
    if (!_boxCollider) return;
    const scene::Node& node = GetNode();
    // Worked out once, so the zone must keep its position and scale from here on; only its
    // rotation is read at each check. A size of (4, 2, 6) at scale 1 gives half extents of (2, 1,
    // 3).
    _worldCenter = node.PointToWorld(_boxCollider->Center());
    _worldHalfExtents = _boxCollider->Size() * node.LossyScale() * 0.5f;
    CallEvery("Check", TriggerCheckRepeatRate, TriggerCheckRepeatRate, {this, &TriggerZone::CheckBox});
}

void TriggerZone::Activate() {
    Trigger::Activate();
    // The check may still be running from `OnStart`, and a second repeating call is not wanted.
    // When it is started here, the first check comes after one second, not two.
    if (_boxCollider && !IsCallPending("Check"))
        CallEvery("Check", 1.0f, TriggerCheckRepeatRate, {this, &TriggerZone::CheckBox});
}

void TriggerZone::Deactivate() {
    Trigger::Deactivate();
    CancelCalls("Check");
}

void TriggerZone::OnTriggerEnter(physics::Collider& other) {
    if (!Counts(other)) return;
    // A shape destroyed inside leaves an empty reference; if kept, it would make the next enter
    // look like a second shape and go uncounted.
    std::erase_if(_inside, [](const Ref<physics::Collider>& shape) { return !shape; });
    if (std::ranges::find(_inside, Ref<physics::Collider>(&other)) != _inside.end()) return;
    _inside.emplace_back(&other);
    // The local user is counted once, however many of its shapes come in.
    if (_inside.size() > 1 || IsUsed || _triggerEnterCo) return;
    // Counting waits for `MinTimeInTrigger`: a user who leaves after 0.6 s has the call cancelled
    // in `OnTriggerExit` and never enters the count.
    _triggerEnterCo = true;
    CallAfter("CountIn", MinTimeInTrigger, {this, &TriggerZone::_countIn});
}

void TriggerZone::_countIn() {
    // The user may be listed already, for instance through a list received from another client.
    // Adding only when absent keeps count and list in step.
    if (!_isListed()) {
        ++playerActiveCount;
        ActivePlayerList.push_back(LocalActor());
    }
    IsUsed = true;
    _sendState();
    // With both thresholds at 1, the first user takes the zone through Entered and straight on to
    // QuestComplete.
    _enteredCheck();
    _questCheck();
}

void TriggerZone::OnTriggerExit(physics::Collider& other) {
    if (!Counts(other)) return;
    std::erase_if(_inside, [&](const Ref<physics::Collider>& shape) { return !shape || shape.Get() == &other; });
    // Only the last shape to leave ends the stay; a head still inside keeps the user counted when
    // a hand goes out.
    if (!_inside.empty()) return;
    if (IsUsed && playerActiveCount > 0) {
        _unlist();
        --playerActiveCount;
        _sendState();
    }
    IsUsed = false;
    // The flag stays up after the count-in has run, so this branch serves both a pending call,
    // which is cancelled, and a completed one.
    if (_triggerEnterCo) {
        CancelCalls("CountIn");
        _triggerEnterCo = false;
        _exitCheck();
    }
}

// Corrects the list where the collider events and the user's real place disagree. It holds back
// between an enter and its exit, so that the pending count-in and this check do not both add the
// user.
void TriggerZone::CheckBox() {
    if (_triggerEnterCo || !_boxCollider) return;
    const physics::Box box{_worldCenter, _worldHalfExtents, GetNode().Rotation()};
    // A shape with a player tag is found only if it is also on this layer.
    const physics::Filter filter{scene::MaskOf(scene::layer::kIgnoreRaycast), physics::Triggers::Include};
    Ref<physics::Collider> found[32];
    const size_t count = physics::Overlap(box, found, filter);
    const bool inside = std::any_of(found, found + count, [&](const Ref<physics::Collider>& shape) {
        return shape && std::ranges::find(_playerTags, shape->GetNode().tag) != _playerTags.end();
    });
    // Presence and list agree in the usual case, and then nothing is changed or sent.
    if (inside == _isListed()) return;
    if (inside) {
        ++playerActiveCount;
        IsUsed = true;
        ActivePlayerList.push_back(LocalActor());
    } else {
        if (playerActiveCount > 0) --playerActiveCount;
        IsUsed = false;
        _unlist();
    }
    // The others hear of every change of the count, whether or not a check fires.
    _sendState();
    _exitCheck();
    _enteredCheck();
    _questCheck();
    Log::Info("Update the player list due to an overlap box, player count {}, current state {}", playerActiveCount,
              NameOf(currentState));
}

// A client that has left cannot send its own exit, so its entry is removed for it. An actor not
// listed was not counted, and changes nothing.
void TriggerZone::PlayerLeft(int actorNumber) {
    auto found = std::ranges::find(ActivePlayerList, actorNumber);
    if (found == ActivePlayerList.end()) return;
    ActivePlayerList.erase(found);
    if (playerActiveCount > 0) --playerActiveCount;
    _sendState();
    _exitCheck();
}

void TriggerZone::UpdateTrigger(int newPlayerCount, int newState, const std::vector<int>& activePlayers) {
    // A zone that has just begun still learns who is inside, but its state stays its own.
    if (newState == int(TriggerState::Started)) {
        playerActiveCount = newPlayerCount;
        ActivePlayerList = activePlayers;
        return;
    }
    const bool online = IsOnline();
    // A group's zone shares no states: each member's own count drives its screen, and the screens form the group.
    const bool decides = (syncOption == SyncOption::SyncAll && online && relay::Client::Current().IsMaster()) ||
                         syncOption == SyncOption::SyncIndividual || syncOption == SyncOption::SyncGroup || !online;
    // In a SyncAll room a client other than the master records Entered silently and sends it; the
    // master sees that it differs from its own state and raises it. Listeners run before the
    // fields below are updated, so they still read the old count and state.
    if (newState != int(currentState) && decides) OnStateTriggered(newState);
    playerActiveCount = newPlayerCount;
    currentState = TriggerState(newState);
    // The checks pass `ActivePlayerList` itself as the argument, so this can be a self-assignment.
    // Clearing the list beforehand would lose the players.
    ActivePlayerList = activePlayers;
}

void TriggerZone::_sendState() {
    if (IsSyncedToAll())
        NetworkSync->Send_TriggerOnChanged(playerActiveCount, int(currentState), ActivePlayerList, nullptr,
                                           ITriggerSync::Targets::Others);
}

void TriggerZone::_exitCheck() {
    // The state test makes a zone raise Exited once per emptying, however often the check runs.
    if (playerActiveCount != 0 || currentState == TriggerState::Exited) return;
    UpdateTrigger(0, int(TriggerState::Exited), ActivePlayerList);
    _sendState();
}

void TriggerZone::_enteredCheck() {
    // The count must equal the threshold, not just reach it: with `playerEnterCount` at 2 the
    // second user triggers Entered, while a jump from 1 to 3 does not.
    if (playerActiveCount != playerEnterCount || currentState == TriggerState::Entered) return;
    UpdateTrigger(playerActiveCount, int(TriggerState::Entered), ActivePlayerList);
    _sendState();
}

void TriggerZone::_questCheck() {
    if (playerActiveCount != playerQuestComplete || currentState == TriggerState::QuestComplete) return;
    UpdateTrigger(playerActiveCount, int(TriggerState::QuestComplete), ActivePlayerList);
    _sendState();
}

bool TriggerZone::_isListed() const {
    return std::ranges::find(ActivePlayerList, LocalActor()) != ActivePlayerList.end();
}

// Leaves `playerActiveCount` alone; the callers lower it themselves.
void TriggerZone::_unlist() {
    if (auto found = std::ranges::find(ActivePlayerList, LocalActor()); found != ActivePlayerList.end())
        ActivePlayerList.erase(found);
}

}  // namespace atrium::content
