/*
 * Checks a trigger zone and the command queue that a trigger drives, by advancing a stage in small
 * stretches and comparing what was raised. The first fixture moves tagged heads through a box and
 * records the zone's states. The second raises states by hand and records the events and finish
 * codes of an actuator that a control node links to the trigger. Both constructors step two
 * frames, so start-up is over before a test acts; the first keeps the Started raised then, while
 * the second clears its records.
 */
#include <gtest/gtest.h>

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "tests/stage/Stage.h"
#include "tools/content/triggers/Commands.h"
#include "tools/content/triggers/TriggerSyncPhoton.h"

namespace atrium::content {
namespace {

using namespace test;
using scene::Node;

/// A zone of 2 m on its own view, and a head that walks in and out of it; offline, so it decides by itself.
struct Zone : testing::Test {
    Zone() {
        Node& root = Node::Create("Zone");
        root.Add<relay::View>();
        physics::AddBoxCollider(root, Vec3(2)).SetTrigger();
        zone = &root.Add<TriggerZone>([](TriggerZone& zone) { zone.triggerTags = {"HMD_Trigger"}; });
        // Hooked up before the two frames below, so that the Started of start-up is recorded;
        // tests with no interest in it call Take() first.
        zone->OnStateTriggered.Add([this](int state) { raised.push_back(TriggerState(state)); });
        head = &Head("HeadTrigger");
        stage.Step(2);
    }
    Node& Head(const std::string& name) {
        Node& node = Node::Create(name);
        node.tag = "HMD_Trigger";
        node.SetLayer(scene::layer::kIgnoreRaycast);
        node.SetPosition(kAway);
        physics::AddKinematicBody(node);
        physics::AddSphereCollider(node, 0.1f).SetTrigger();
        return node;
    }
    // Empties the list as it returns it, so each expectation covers only what was raised since the
    // previous call.
    std::vector<TriggerState> Take() { return std::exchange(raised, {}); }

    static constexpr Vec3 kAway{10, 0, 0};
    Stage stage;
    Ref<TriggerZone> zone;
    Node* head = nullptr;
    std::vector<TriggerState> raised;
};

using enum TriggerState;

TEST_F(Zone, AUserCountedAfterASecondEntersCompletesAndLeaves) {
    EXPECT_EQ(Take(), std::vector{Started});
    ASSERT_TRUE(zone->NetworkSync) << "the sync layer stands on the view's node";

    head->SetPosition({});
    // The runs of 0.9 s and 0.2 s stand on either side of the one-second stay: nothing is counted
    // at 0.9 s, and by 1.1 s Entered and QuestComplete have both come, in that order.
    stage.Run(0.9s);
    EXPECT_EQ(zone->playerActiveCount, 0) << "not yet a second inside";
    stage.Run(0.2s);
    EXPECT_EQ(Take(), (std::vector{Entered, QuestComplete}));
    EXPECT_EQ(zone->playerActiveCount, 1);
    EXPECT_TRUE(zone->IsUsed);

    head->SetPosition(kAway);
    stage.Run(2.5s);
    EXPECT_EQ(Take(), std::vector{Exited});
    EXPECT_EQ(zone->playerActiveCount, 0);
    EXPECT_TRUE(zone->ActivePlayerList.empty());
}

TEST_F(Zone, AShortVisitCountsNothingButStillExits) {
    Take();
    head->SetPosition({});
    // Half a second is too short to be counted, yet leaving raises Exited with no Entered before
    // it, so a listener cannot rely on the two coming in pairs.
    stage.Run(0.5s);
    head->SetPosition(kAway);
    stage.Run(3s);
    EXPECT_EQ(Take(), std::vector{Exited});
    EXPECT_EQ(zone->playerActiveCount, 0);
}

TEST_F(Zone, TheLocalUserIsCountedOnceHoweverManyOfItsShapesComeIn) {
    Node& other = Head("SecondShape");
    Take();
    head->SetPosition({});
    // Half a metre off the centre is still inside the box, so both shapes are in at once.
    other.SetPosition({0.5f, 0, 0});
    stage.Run(1.5s);
    EXPECT_EQ(zone->playerActiveCount, 1);
    EXPECT_EQ(zone->ActivePlayerList.size(), 1u);

    head->SetPosition(kAway);
    stage.Run(0.5s);
    EXPECT_EQ(zone->playerActiveCount, 1) << "one of its shapes is still inside";
    other.SetPosition(kAway);
    stage.Run(3s);
    EXPECT_EQ(zone->playerActiveCount, 0);
    EXPECT_EQ(Take(), (std::vector{Entered, QuestComplete, Exited}));
}

TEST_F(Zone, ACustomTagCountsAndAnyOtherShapeDoesNot) {
    // With the usual tag gone from the list, only "Visitor" can make a shape count.
    zone->triggerTags.clear();
    zone->customTriggerTags = {"Visitor"};
    Take();
    Node& stranger = Head("Stranger");
    // Head() gives the usual tag and layer; both are replaced here to make this an ordinary shape.
    stranger.tag = "Untagged";
    stranger.SetLayer(scene::layer::kDefault);
    stranger.SetPosition({});
    stage.Run(1.5s);
    EXPECT_EQ(zone->playerActiveCount, 0);

    stranger.Add<core::TagComponent>([](core::TagComponent& tags) { tags.tags = {"Visitor"}; });
    // The tag was added while the shape was inside. Going out for two frames and coming in again
    // makes it enter with the tag in place.
    stranger.SetPosition(kAway);
    stage.Step(2);
    stranger.SetPosition({});
    stage.Run(1.5s);
    EXPECT_EQ(zone->playerActiveCount, 1);
}

TEST_F(Zone, TheBoxCheckFindsAHeadThatTheVolumeMissed) {
    Take();
    // With its collider off, the volume cannot report the head, so the count has to come from the
    // zone's own check.
    zone->Get<physics::BoxCollider>()->SetEnabled(false);
    head->SetPosition({});
    stage.Run(2.5s);
    EXPECT_EQ(zone->playerActiveCount, 1) << "the check at 2 s counts the head";
    EXPECT_EQ(Take(), (std::vector{Entered, QuestComplete}));
    head->SetPosition(kAway);
    stage.Run(2s);
    EXPECT_EQ(Take(), std::vector{Exited});
}

TEST_F(Zone, UpdatesFromPeersAreStoredAndAStartedOneKeepsTheState) {
    Take();
    zone->playerEnterCount = 2;
    zone->UpdateTrigger(1, int(Started), {7});
    EXPECT_EQ(zone->playerActiveCount, 1) << "the count and list of a fresh peer are kept";
    EXPECT_EQ(zone->ActivePlayerList, std::vector{7});
    EXPECT_EQ(zone->currentState, Started);
    EXPECT_TRUE(Take().empty());

    // Unlike the update before it, this one brings a new state, and that is what gets raised.
    zone->UpdateTrigger(2, int(Entered), {7, 8});
    EXPECT_EQ(Take(), std::vector{Entered}) << "offline, the zone raises what it is told";
    // The count goes from 2 to 1 to 0, and the single Exited belongs to the last player leaving.
    zone->PlayerLeft(8);
    zone->PlayerLeft(7);
    EXPECT_EQ(zone->playerActiveCount, 0);
    EXPECT_EQ(Take(), std::vector{Exited});
}

/// A node between a stand-in trigger and a generic actuator, with the default mapping.
struct Node_ : testing::Test {
    Node_() {
        Node& root = Node::Create("Commands");
        root.Add<relay::View>();
        trigger = &root.Add<TriggerZone>();
        // Load takes 3 s and the other commands 0, so only Load keeps the queue waiting for longer
        // than a frame.
        actuator = &root.Add<GenericActuator>([](GenericActuator& generic) { generic.loadDelay = 3; });
        node = &root.Add<CommandControlNode>([&](CommandControlNode& node) {
            // Both links are set in the initializer because OnEnable subscribes to neither side
            // unless it finds both.
            node.linkedTrigger = trigger;
            node.linkedActuator = actuator;
        });
        for (auto [event, name] : {std::pair{&actuator->onEnable, "Enable"},
                                   {&actuator->onLoad, "Load"},
                                   {&actuator->onAction, "Action"},
                                   {&actuator->onEnd, "End"}})
            event->Add([this, name = std::string(name)] { ran.push_back(name); });
        actuator->OnCommandFinished.Add([this](int command) { finished.push_back(command); });
        stage.Step(2);
        ran.clear();
        finished.clear();
    }
    void Raise(TriggerState state) { trigger->OnState(state); }

    Stage stage;
    Ref<TriggerZone> trigger;
    Ref<GenericActuator> actuator;
    Ref<CommandControlNode> node;
    std::vector<std::string> ran;
    std::vector<int> finished;
};

TEST_F(Node_, RunsQueuedCommandsOneAfterAnother) {
    ASSERT_EQ(node->stateCommandMapping.size(), 4u) << "Started, Entered, QuestComplete and Exited";
    // Load starts inside this call; the next three states only join the queue. Load finishes at 3
    // s, ahead of the 5 s release timer, and Action follows.
    Raise(Entered);
    Raise(QuestComplete);
    Raise(Finished);
    Raise(Exited);
    EXPECT_EQ(ran, std::vector<std::string>{"Load"});
    stage.Run(2.9s);
    EXPECT_EQ(ran, std::vector<std::string>{"Load"}) << "Action waits for Load";
    stage.Run(0.2s);
    EXPECT_EQ(ran, (std::vector<std::string>{"Load", "Action", "End"})) << "the unmapped Finished is dropped";
    stage.Step(2);
    EXPECT_TRUE(node->PendingStateChanges().empty());
    EXPECT_EQ(finished, (std::vector{2, 3, 4}));
}

TEST_F(Node_, AnActionOfNoDelayFinishesAFrameLaterAtTheEarliest) {
    Raise(QuestComplete);
    EXPECT_TRUE(finished.empty());
    stage.Step();
    EXPECT_EQ(finished, std::vector{3});
    EXPECT_TRUE(node->PendingStateChanges().empty());
}

TEST_F(Node_, ASilentActuatorHoldsTheQueueForAtMostTwentySeconds) {
    struct Case {
        float maxWait, released;
    };
    for (Case c : {Case{5, 5}, Case{30, 20}}) {
        node->queueMaxWaitTime = c.maxWait;
        actuator->loadDelay = 100;
        Raise(Entered);
        Raise(Exited);
        // The wait is the smaller of queueMaxWaitTime and 20 s: 5 gives 5, and 30 gives 20. Load
        // would report only after 100 s, so the timer has to start End.
        stage.Run(std::chrono::duration<float>(c.released - 0.1f));
        EXPECT_EQ(ran.back(), "Load") << c.maxWait;
        stage.Run(0.2s);
        EXPECT_EQ(ran.back(), "End") << c.maxWait;
        stage.Step(2);
        // Drops Load's finish call, which is still pending, before the next round.
        actuator->CancelCalls();
        ran.clear();
        EXPECT_TRUE(node->PendingStateChanges().empty());
    }
}

TEST_F(Node_, AnUnknownCommandIsRefusedAndReleasedByTheTimer) {
    // ActionFinished is not an empty entry, so it is started, but the actuator throws on it and
    // never reports a finish. Exited waits behind it for the default 5 s.
    node->stateCommandMapping = {{.state = Entered, .command = ActuatorCommand::ActionFinished},
                                 {.state = Exited, .command = ActuatorCommand::End}};
    Raise(Entered);
    Raise(Exited);
    EXPECT_TRUE(stage.log.Has("refused a command"));
    stage.Run(4.9s);
    EXPECT_TRUE(ran.empty());
    stage.Run(0.2s);
    EXPECT_EQ(ran, std::vector<std::string>{"End"});
}

}  // namespace
}  // namespace atrium::content
