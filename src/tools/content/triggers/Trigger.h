#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/physics/Listeners.h"

namespace atrium::physics {
class BoxCollider;
}

namespace atrium::content {

class TriggerSyncPhoton;

// Stored and sent as 32-bit integers.
enum class TriggerType { TriggerZone = 0, SampleZone = 1, Button = 2, Time = 3 };
/// 0 means no state yet.
enum class TriggerState {
    Started = 1,
    Entered = 2,
    QuestComplete = 3,
    Exited = 4,
    Finished = 5,
    QuestNotComplete = 100,
    QuestPartiallyCompleted = 101,
};
enum class SyncOption { SyncAll = 0, SyncGroup = 1, SyncIndividual = 2 };

std::string_view NameOf(TriggerState state);

/// Something in a location that moves through states as users come and go, and raises each state it enters; command
/// nodes turn the states into actuators' commands. Its count travels through the sync layer it adds to its view's
/// node.
class Trigger : public scene::Component {
public:
    static constexpr int DefaultStatesCount = 4;
    static constexpr float MinTimeInTrigger = 1.0f;

    TriggerState currentState{};
    TriggerType Type = TriggerType::TriggerZone;
    /// The state's code.
    Event<int> OnStateTriggered;
    std::set<TriggerState> States;
    Ref<TriggerSyncPhoton> NetworkSync;
    SyncOption syncOption = SyncOption::SyncAll;
    /// Scene tags that count as a user entering.
    std::vector<std::string> triggerTags;
    /// Tags given by tag components that count as well.
    std::vector<std::string> customTriggerTags;
    int playerActiveCount = 0;
    /// While this client's own user is counted inside.
    bool IsUsed = false;
    std::vector<int> ActivePlayerList;

    /// Without raising anything.
    void SetState(TriggerState state) { currentState = state; }
    void OnState(TriggerState state);
    const std::set<TriggerState>& GetDefaultStates() const { return States; }

    virtual void UpdateTrigger(int newPlayerCount, int newState, const std::vector<int>& activePlayers) {}
    virtual void PlayerLeft(int actorNumber) {}
    /// Turns the node's colliders on; for listeners bound in the scene.
    virtual void Activate();
    /// Turns them off and forgets the local user.
    virtual void Deactivate();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(syncOption, triggerTags, customTriggerTags); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    /// Whether a shape counts as a user.
    bool Counts(const physics::Collider& collider) const;
    bool IsSyncedToAll() const;
    static bool IsOnline();
    static int LocalActor();

private:
    void _playerJoined(int actorNumber);
    void _changed(int count, int state, const std::vector<int>& players) { UpdateTrigger(count, state, players); }
    void _left(int actorNumber) { PlayerLeft(actorNumber); }
};

/// Counts the users whose heads stand in its box, each after a second inside.
class TriggerZone final : public Trigger, public physics::ITriggerListener {
public:
    static constexpr float TriggerCheckRepeatRate = 2.0f;

    int playerEnterCount = 1;
    int playerQuestComplete = 1;

    void UpdateTrigger(int newPlayerCount, int newState, const std::vector<int>& activePlayers) override;
    void PlayerLeft(int actorNumber) override;
    void Activate() override;
    void Deactivate() override;
    /// The box check, as it runs every two seconds.
    void CheckBox();

    void ListFields(Fields& fields) override {
        Trigger::ListFields(fields);
        ATRIUM_FIELDS(playerEnterCount, playerQuestComplete);
    }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

    void _countIn();
    void _sendState();
    void _exitCheck();
    void _enteredCheck();
    void _questCheck();
    bool _isListed() const;
    void _unlist();

    const std::vector<std::string> _playerTags{"HMD_Trigger"};
    Ref<physics::BoxCollider> _boxCollider;
    /// From an enter until the matching exit; the count-in is pending until it has waited its second.
    bool _triggerEnterCo = false;
    /// The local user's shapes inside: it is counted once, however many of them enter.
    std::vector<Ref<physics::Collider>> _inside;
    Vec3 _worldCenter, _worldHalfExtents;
};

}  // namespace atrium::content
