#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace atrium::display {

/// The members of this client's trigger group, each with the ping it announced, and the group's master: the member
/// with the lowest ping, ties to the lower actor number.
class GroupTriggerManager : public scene::Component {
public:
    std::optional<std::string> CurrentTriggerId;
    /// -1 when there is none.
    int GroupMasterActorNumber = -1;

    Event<int> OnGroupMasterChanged;
    Event<int> OnPlayerJoinedGroup;
    Event<int> OnPlayerLeftGroup;
    Event<> OnBecameGroupMaster;

    bool IsGroupMaster() const;
    int MemberCount() const { return int(_groupMembers.size()); }
    std::vector<int> Members() const;
    bool IsInGroup() const { return CurrentTriggerId.has_value(); }

    /// Leaves another group first. The local player comes in with the room's current ping.
    void EnterGroup(const std::string& triggerId);
    /// Forgets every member: the next group starts afresh.
    void LeaveGroup();
    void AddRemotePlayer(int actor, int ping);
    /// One who was in the group before the local player: counted and elected like the rest, but not announced as
    /// joining, so that nobody sends it the group's state.
    void AddEarlierMember(int actor, int ping);
    /// The ping that a member announced, or -1.
    int PingOf(int actor) const;
    void RemoveRemotePlayer(int actor);
    void Clear();
    bool IsPlayerInGroup(int actor) const { return _groupMembers.contains(actor); }
    std::string GetDebugInfo() const;

private:
    void _recalculateMaster();
    static int _localActor();

    std::map<int, int> _groupMembers;
};

}  // namespace atrium::display
