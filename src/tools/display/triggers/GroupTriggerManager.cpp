/*
 * Keeps the list of a trigger group's members with their pings and elects a master from it. The
 * calls that add a member end in an election, and so does the removal of the current master.
 * Remote members come in through calls from outside; nothing here sends anything over the network.
 * Each client elects from its own list, so two clients agree on the master only if their lists
 * hold the same members and pings.
 */
#include "tools/display/triggers/GroupTriggerManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/relay/Client.h"

namespace atrium::display {

int GroupTriggerManager::_localActor() {
    return relay::Client::Current().Me().ActorNumber();
}

bool GroupTriggerManager::IsGroupMaster() const {
    // The test against -1 keeps a client without a group from counting as master, should its own
    // actor number be -1 as well.
    return GroupMasterActorNumber != -1 && GroupMasterActorNumber == _localActor();
}

std::vector<int> GroupTriggerManager::Members() const {
    std::vector<int> members;
    for (const auto& [actor, ping] : _groupMembers) members.push_back(actor);
    return members;
}

void GroupTriggerManager::EnterGroup(const std::string& triggerId) {
    if (triggerId.empty()) {
        Log::Warning("[GroupTriggerManager] EnterGroup called with empty triggerId");
        return;
    }
    // Entering the same group again keeps its members and the local ping noted the first time;
    // only a different id empties the list.
    if (CurrentTriggerId && *CurrentTriggerId != triggerId) LeaveGroup();
    CurrentTriggerId = triggerId;
    const int local = _localActor();
    if (!_groupMembers.contains(local)) {
        const int ping = relay::Client::Current().RoundTripTime();
        _groupMembers[local] = ping;
        Log::Info("[GroupTriggerManager] Local player {0} entered group '{1}' with ping {2}ms", local, triggerId, ping);
    }
    _recalculateMaster();
}

// Raises no event, neither for the members forgotten nor for the master that falls back to -1.
void GroupTriggerManager::LeaveGroup() {
    if (!CurrentTriggerId) return;
    // Logged before the reset, which empties the id printed here.
    Log::Info("[GroupTriggerManager] Local player {0} left group '{1}'", _localActor(), *CurrentTriggerId);
    // The others of this group are forgotten too: they would otherwise be elected in the next group, which they may
    // never have entered.
    _groupMembers.clear();
    CurrentTriggerId.reset();
    GroupMasterActorNumber = -1;
}

void GroupTriggerManager::AddRemotePlayer(int actor, int ping) {
    if (!CurrentTriggerId) {
        Log::Warning("[GroupTriggerManager] AddRemotePlayer called but not in a group");
        return;
    }
    // A member announced again keeps its first ping and is not reported as joining twice.
    if (!_groupMembers.contains(actor)) {
        _groupMembers[actor] = ping;
        Log::Info("[GroupTriggerManager] Remote player {0} joined group with ping {1}ms", actor, ping);
        // Raised before the election, so a handler still sees the former master even if the
        // newcomer is about to take over.
        OnPlayerJoinedGroup(actor);
    }
    _recalculateMaster();
}

void GroupTriggerManager::AddEarlierMember(int actor, int ping) {
    if (!CurrentTriggerId || _groupMembers.contains(actor)) return;
    _groupMembers[actor] = ping;
    Log::Info("[GroupTriggerManager] Remote player {0} was in the group before, with ping {1}ms", actor, ping);
    _recalculateMaster();
}

int GroupTriggerManager::PingOf(int actor) const {
    const auto found = _groupMembers.find(actor);
    return found == _groupMembers.end() ? -1 : found->second;
}

void GroupTriggerManager::RemoveRemotePlayer(int actor) {
    if (!_groupMembers.contains(actor)) return;
    _groupMembers.erase(actor);
    Log::Info("[GroupTriggerManager] Remote player {0} left group", actor);
    OnPlayerLeftGroup(actor);
    // Losing any other member cannot change who has the lowest ping, so no election is needed
    // then.
    if (actor == GroupMasterActorNumber) _recalculateMaster();
}

void GroupTriggerManager::Clear() {
    _groupMembers.clear();
    CurrentTriggerId.reset();
    GroupMasterActorNumber = -1;
}

void GroupTriggerManager::_recalculateMaster() {
    if (_groupMembers.empty()) {
        GroupMasterActorNumber = -1;
        return;
    }
    // The map is ordered by actor number, so the first of the lowest pings is also the lowest actor among them.
    auto best = _groupMembers.begin();
    for (auto it = _groupMembers.begin(); it != _groupMembers.end(); ++it) {
        // Strictly less, so an equal ping does not displace an earlier actor: with pings 40, 25
        // and 25 for actors 1, 2 and 3, actor 2 wins.
        if (it->second < best->second) best = it;
    }
    const int old = GroupMasterActorNumber;
    // With the same master as before the events stay quiet, so handlers run only on a real change.
    if (best->first == old) return;
    GroupMasterActorNumber = best->first;
    Log::Info("[GroupTriggerManager] Group master changed: {0} -> {1}", old, GroupMasterActorNumber);
    OnGroupMasterChanged(GroupMasterActorNumber);
    if (GroupMasterActorNumber == _localActor()) {
        Log::Info("[GroupTriggerManager] Local player became group master");
        OnBecameGroupMaster();
    }
}

std::string GroupTriggerManager::GetDebugInfo() const {
    if (!CurrentTriggerId) return "Not in group";
    std::string members;
    for (const auto& [actor, ping] : _groupMembers) {
        if (!members.empty()) members += ", ";
        members += fmt::format("P{0}({1}ms)", actor, ping);
    }
    return fmt::format("Group '{0}': Master=P{1}, Members=[{2}]", *CurrentTriggerId, GroupMasterActorNumber, members);
}

}  // namespace atrium::display
