// A note on a board, as the snap surfaces of physical objects will keep it: the parts of the core library that they
// stand on, driven by a hand in the studio.

#include <gtest/gtest.h>

#include "foundation/core/colliders/TagComponent.h"
#include "foundation/core/transform/TransformChangeHandler.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/interaction/grab/GrabAttach.h"

namespace atrium::test {
namespace {

using scene::Node;

/// In place of a snap surface: the note takes the nearest collider that may be snapped to, goes with it while it
/// moves and settles when it has stopped.
class NoteOnBoard : public scene::Component {
public:
    Ref<Node> board;
    int64_t settledFrame = -1;
    int followedFrames = 0;

    void SnapToNearest(const std::vector<Ref<physics::Collider>>& candidates) {
        float nearest = INFINITY;
        for (const Ref<physics::Collider>& each : candidates) {
            const float distance = Distance(each->GetNode().Position(), GetNode().Position());
            if (core::TagComponent::HasTag("Unsnappable", *each) || distance >= nearest) continue;
            nearest = distance;
            board = each->GetNode();
        }
        _offset = board->WorldPose().Inverted() * GetNode().WorldPose();
        const auto watch = board->Get<core::TransformChangeHandler>();
        watch->OnTranslationUpdating.Add(this, [this] {
            GetNode().SetWorldPose(board->WorldPose() * _offset);
            ++followedFrames;
        });
        watch->OnTranslationEnded.Add(this, [this] { settledFrame = Time::Frame(); });
    }

private:
    Pose _offset;
};

Node& AddBlock(const std::string& name, Vec3 position, Vec3 size) {
    Node& node = Node::Create(name);
    node.SetPosition(position);
    physics::AddBoxCollider(node, size);
    return node;
}

TEST(Board, ANoteGoesWithItsBoardAndSettlesWhenItStops) {
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    user.StandAt({0, 0, 1.5f});
    user.LookAt({0, 1.2f, 2.3f});
    Node& board = AddBlock("Board", {0.1f, 1.2f, 2.3f}, {0.4f, 0.3f, 0.02f});
    physics::AddKinematicBody(board);
    board.Add<toolkit::Interactable>();
    board.Add<interaction::GrabLayerSwitcher>().grabLayerMask = scene::MaskOf(scene::layer::kTool);
    board.Add<core::TransformChangeHandler>([](auto& watch) { watch.positionEvents = true; });
    // Nearer to the note, but marked as nothing to snap to.
    Node& shelf = AddBlock("Shelf", {-0.2f, 1.2f, 2.3f}, {0.2f, 0.2f, 0.2f});
    shelf.Add<core::TagComponent>().AddTag("Unsnappable");
    Node& note = AddBlock("Note", {-0.05f, 1.25f, 2.28f}, {0.08f, 0.08f, 0.01f});
    auto& sticks = note.Add<NoteOnBoard>();
    user.Step(2);
    sticks.SnapToNearest({shelf.Get<physics::Collider>(), board.Get<physics::Collider>()});
    ASSERT_EQ(sticks.board, &board);
    const Pose onBoard = board.WorldPose().Inverted() * note.WorldPose();
    const int layer = board.Layer();

    ASSERT_TRUE(user.Grab(board));
    EXPECT_EQ(board.Layer(), scene::layer::kTool);
    user.MoveHandBy({0.3f, 0.1f, 0}, Side::Right, 0.5f);
    EXPECT_GT(sticks.followedFrames, 10);
    const Pose kept = board.WorldPose().Inverted() * note.WorldPose();
    EXPECT_TRUE(Near(kept.position, onBoard.position) && Near(kept.rotation, onBoard.rotation));
    EXPECT_EQ(sticks.settledFrame, -1);
    const int64_t lastMove = Time::Frame();
    user.Step(3);
    EXPECT_EQ(sticks.settledFrame, lastMove + 1);
    user.Release();
    EXPECT_EQ(board.Layer(), layer);
}

}  // namespace
}  // namespace atrium::test
