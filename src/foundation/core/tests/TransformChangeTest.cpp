/*
 * Watches moving nodes through handlers that write one letter per event, and compares the letters
 * after a number of steps. Moves are found when the stage steps, so a test sets a position first
 * and reads the string afterwards. The strings are captured by reference and declared before the
 * stage, so they outlive the nodes writing to them.
 */
#include <gmock/gmock.h>

#include "foundation/core/transform/TransformChangeManager.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;
using scene::Node;

/// Writes S, U and E for moves, and r for the start of a turn.
Node& Watched(std::string& story) {
    Node& node = Node::Create("Watched");
    node.Add<TransformChangeHandler>([&](TransformChangeHandler& handler) {
        handler.positionEvents = handler.rotationEvents = true;
        handler.OnTranslationStarted.Add([&] { story += 'S'; });
        handler.OnTranslationUpdating.Add([&] { story += 'U'; });
        handler.OnTranslationEnded.Add([&] { story += 'E'; });
        handler.OnRotationStarted.Add([&] { story += 'r'; });
    });
    return node;
}

TEST(TransformChange, OthersComingAndGoingDisturbNoOne) {
    std::string story, others;
    Stage stage;
    Node& node = Watched(story);
    for (int frame = 1; frame <= 3; ++frame) {
        node.SetPosition(kUp * float(frame));
        Node& mover = Watched(others);
        mover.SetPosition(kUp);
        stage.Step();
        mover.DestroyNow();
    }
    // This one never moves and must add nothing.
    Watched(others);
    // The last move is too small to count as one, so the translation ends: S in the first frame, U
    // in the next two, then E. The movers are destroyed after their start and never report an end.
    node.SetPosition(kUp * 3.00005f);
    stage.Step(3);
    EXPECT_EQ(story, "SUUE");
    EXPECT_EQ(others, "SSS");
}

TEST(TransformChange, SeesTheMovesOfItsParentsAndOfANewParent) {
    std::string story;
    Stage stage;
    Node& parent = Node::Create("Parent");
    Node& node = Watched(story);
    node.SetParent(parent);
    stage.Step(2);
    // Drops whatever the change of parent itself has written.
    story.clear();
    parent.SetPosition(kUp);
    stage.Step(3);
    EXPECT_EQ(story, "SE");
    Node& elsewhere = Node::Create("Elsewhere");
    elsewhere.SetPosition(kRight);
    // Keeping the local position makes the node jump in the world from kUp to kRight, which has to
    // count as a move.
    node.SetParent(elsewhere, scene::Keep::Local);
    stage.Step(3);
    EXPECT_EQ(story, "SESE");
    parent.SetPosition({});  // no longer its parent
    stage.Step(3);
    EXPECT_EQ(story, "SESE");
}

TEST(TransformChange, SeesAHalfTurnButNotAChangeOfSign) {
    std::string story;
    Stage stage;
    Node& node = Watched(story);
    // A half turn has a dot product of 0 with the identity and must count. The negated quaternion
    // is the same rotation as the one before, so the third step adds no r.
    for (Quat rotation : {Quat(0, 0, 1, 0), Euler(10, 20, 30), -Euler(10, 20, 30)}) {
        node.SetRotation(rotation);
        stage.Step(2);
    }
    EXPECT_EQ(story, "rr");
}

TEST(TransformChange, ManagerGoesWithItsLastHandlerEvenInMidAnnouncement) {
    std::string story;
    Stage stage;
    Node& node = Watched(story);
    // The only handler leaves while the manager is still announcing to it, so the manager has to
    // finish that call before its node goes.
    node.Get<TransformChangeHandler>()->OnTranslationStarted.Add([&] { node.SetActive(false); });
    node.SetPosition(kUp);
    stage.Step(2);
    EXPECT_FALSE(scene::FindNode("TransformChangeManager"));
    node.SetActive(true);
    // No step is needed: the returning handler brings the manager back at once.
    EXPECT_TRUE(scene::FindNode("TransformChangeManager"));
}

}  // namespace

}  // namespace atrium::core
