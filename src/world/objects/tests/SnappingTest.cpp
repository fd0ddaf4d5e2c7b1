/*
 * Exercises snapping from the pure helpers up to whole gestures in a small simulated scene. In the
 * gesture tests a hand grabs a note, ticks move both, the note's ray changes state, and the note
 * then either holds to a surface or returns to the hand. The stacking tests skip the gesture and
 * put notes straight onto surfaces, since a note owns a surface too and can carry others.
 * Membership in a surface, the note's snapped flag and its snap target are separate pieces of
 * state, so the tests check them separately. The fixture tests build their nodes and run one tick
 * before they touch them.
 */
#include "foundation/session/RestoreState.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/tests/Support.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {
namespace {

using model::AxisEnum;

TEST(SnapUtils, TurnsAxesIntoVectorsAndBack) {
    // The component with the largest magnitude picks the axis and its sign picks the direction:
    // {-2, 0.5, 1} gives Left. On a tie z beats y and y beats x, so {1, 1, 0} is Up and {1, 1, 1}
    // is Forward. A vector as short as 1e-6 counts as zero and gives None.
    const std::pair<Vec3, AxisEnum> cases[] = {
        {{1, 1, 0}, AxisEnum::Up},          {{0, 1, 1}, AxisEnum::Forward},  {{1, 1, 1}, AxisEnum::Forward},
        {{0, 0, 0}, AxisEnum::None},        {{1e-6f, 0, 0}, AxisEnum::None}, {{-2, 0.5f, 1}, AxisEnum::Left},
        {{0, -0.2f, 0.1f}, AxisEnum::Down}, {{0, 0, -3}, AxisEnum::Back},
    };
    for (const auto& [v, axis] : cases) EXPECT_EQ(SnapUtils::VectorToAxis(v), axis) << FormatVector(v);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(SnapUtils::VectorToAxis(SnapUtils::AxisToVector(AxisEnum(i))), AxisEnum(i));
    // The six directions are 1 to 6. None, and a value past the end of the enum, both turn into
    // the zero vector instead of failing.
    EXPECT_EQ(SnapUtils::AxisToVector(AxisEnum(0)), Vec3(0));
    EXPECT_EQ(SnapUtils::AxisToVector(AxisEnum(7)), Vec3(0));
    // Rounding keeps six decimals: 0.1234567 becomes 0.123457, and -1.0000004 becomes exactly -1.
    EXPECT_EQ(SnapUtils::RoundVector3({0.1234567f, 2, -1.0000004f}), Vec3(0.123457f, 2, -1));
}

TEST(SnapUtils, ExtractsTheCanvasToolFromAnItemName) {
    // The id is what follows the last bar, with spaces trimmed, and it must be a number as a
    // whole: "a | b | 30" gives 30, while "12x" is refused. Without a bar or a number the result
    // is -2.
    const std::pair<std::string_view, int> cases[] = {
        {"Page 1 | 12", 12}, {"Page|  7 ", 7}, {"a | b | 30", 30}, {"Page 1", -2},
        {"Page | x", -2},    {"   ", -2},      {"", -2},           {"Page | 12x", -2},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(SnappableObject::ExtractCanvasId(name), id) << name;
}

/// A board to snap to, and notes: thin boxes whose snap axis points out of their back face.
struct Snapping : PhysicsStage {
    // The flag sits in state reached through a global accessor, so it is set here, before the body
    // of each test that uses the fixture.
    Snapping() { session::RestoreState::Current().isSpawningFinished = true; }

    Node& Board(Vec3 position, Quat rotation = {}, int toolId = 10) {
        Node& board = NodeAt(position, "Board");
        board.SetRotation(rotation);
        // The box is 0.02 thick and centred on the node, so the face towards the notes lies at
        // local z = -0.01. The distance checks below subtract that 0.01.
        physics::AddBoxCollider(board, {1, 1, 0.02f});
        board.Add<physics::Body>().SetKinematic(true);
        board.Add<room::ToolInstance>().toolInstanceId = toolId;
        board.Add<SnapSurface>();
        return board;
    }
    SnappableObject& Note(Vec3 position, int toolId, Quat rotation = {}) {
        Node& note = NodeAt(position, "Note");
        note.SetRotation(rotation);
        physics::AddBoxCollider(note, {0.1f, 0.1f, 0.01f});
        note.Add<physics::Body>().SetKinematic(true);
        note.Add<room::ToolInstance>().toolInstanceId = toolId;
        // Half of the 0.01 thickness puts the ray's start on the +z side of the box, the side that
        // meets a board.
        Node& origin = note.AddChild("RayOrigin", {0, 0, 0.005f});
        auto& snappable = note.Add<SnappableObject>([&](SnappableObject& s) {
            s.rayOrigin = origin;
            s.snapAxis = AxisEnum::Forward;
        });
        return snappable;
    }
    /// Moves the hand and what it carries, tick by tick, until `done` or `ticks` run out.
    void Carry(Node& hand, SnappableObject& note, Vec3 step, int ticks, const std::function<bool()>& done = {}) {
        // `done` is asked before the step, so a condition that already holds moves nothing. With
        // no `done`, all the ticks run.
        for (int i = 0; i < ticks && !(done && done()); ++i) {
            hand.SetPosition(hand.Position() + step);
            // Once snapped, the note is placed by its own code. Moving it here as well would push
            // it off the surface while the hand goes on.
            if (!note.IsSnapped) note.GetNode().SetPosition(note.GetNode().Position() + step);
            stage.Step(1);
        }
    }
};

TEST_F(Snapping, AHeldNoteShowsTheRayNearABoardThenGlidesOntoItAndStaysOnRelease) {
    // The board faces the note at an odd angle, so that a normal that is not the face's own would fail the release.
    const Quat turn = Euler(0, 17, 0);
    Node& board = Board({0, 1, 0}, turn);
    // The ray starts at local z = -0.3 + 0.005 = -0.295, which is 0.285 from the face. At 0.005 a
    // tick, the 100 ticks allowed below cover 0.5, more than enough to come near.
    SnappableObject& note = Note(board.PointToWorld({0.1f, 0, -0.3f}), 1, turn);
    Node& hand = NodeAt(note.GetNode().Position() + turn * Vec3(0, 0, -0.1f), "Hand");
    stage.Step(1);
    int started = 0, ended = 0;
    note.OnSnappingStarted.Add([&] { ++started; });
    note.OnSnappingEnded.Add([&](bool) { ++ended; });

    note.OnGrabbedCallback(hand);
    const Vec3 towards = turn * Vec3(0, 0, 0.005f);
    Carry(hand, note, towards, 100, [&] { return note.SnapRaycast->State() == SnapRaycastState::NearSnap; });
    ASSERT_EQ(note.SnapRaycast->State(), SnapRaycastState::NearSnap);
    EXPECT_EQ(started, 1);
    auto line = note.GetNode().Get<graphics::LineRenderer>();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->IsEnabled());
    EXPECT_EQ(line->points.size(), 2u);
    // Notes stand on the board's negative z side, so the sign is turned before the half thickness
    // is taken off. A ray origin at z = -0.105 gives a gap of 0.095, inside the near range of 0.05
    // to 0.1 checked here.
    const float gap = -board.PointToLocal(note.rayOrigin->Position()).z - 0.01f;
    EXPECT_LT(gap, 0.1f);
    EXPECT_GE(gap, 0.05f);

    Carry(hand, note, towards, 40, [&] { return note.IsSnapped; });
    ASSERT_TRUE(note.IsSnapped);
    EXPECT_EQ(note.SnapTarget().Get(), &board);
    EXPECT_FALSE(line->IsEnabled());
    stage.Step(20);
    // The ray origin rests 0.01 m off the face, the note lies flat on it, and it slides with the hand.
    EXPECT_NEAR(board.PointToLocal(note.rayOrigin->Position()).z, -0.01f - 0.01f, 1e-3f);
    EXPECT_LT(Angle(note.GetNode().Rotation(), turn), 0.1f);
    // The slide runs along the board's own x axis, so the note's local x should go from 0.1 to
    // 0.2. The 20 ticks give it time to glide there.
    hand.SetPosition(hand.Position() + turn * Vec3(0.1f, 0, 0));
    stage.Step(20);
    EXPECT_NEAR(board.PointToLocal(note.rayOrigin->Position()).x, 0.2f, 2e-3f);

    note.OnUngrabbedCallback(hand);
    EXPECT_TRUE(note.IsSnapped) << "the release must still see the board's face straight ahead";
    EXPECT_TRUE(board.Get<SnapSurface>()->ContainsSnappable(note));
    EXPECT_GE(ended, 1);

    // The board carries and scales the note, once it has put it exactly in place.
    board.Get<SnapSurface>()->SnapAll();
    // Taken after a SnapAll, so the glide's small remaining error is already gone and the tighter
    // 1e-4 tolerance can hold after the move.
    const Vec3 local = board.PointToLocal(note.GetNode().Position());
    board.SetPosition({0.5f, 1.5f, 0});
    board.Get<SnapSurface>()->SnapAll();
    EXPECT_CLOSE(board.PointToLocal(note.GetNode().Position()), local, 1e-4f);
    board.SetLocalScale(Vec3(2));
    board.Get<SnapSurface>()->SnapAll();
    EXPECT_CLOSE(note.GetNode().LocalScale(), Vec3(2), 1e-4f);
}

TEST_F(Snapping, PulledBackTheNoteReturnsIntoTheHand) {
    Node& board = Board({0, 1, 0});
    // The ray starts at z = -0.045, a gap of 0.035 to the face. That is already below the near
    // range, so the note snaps without being carried.
    SnappableObject& note = Note({0, 1, -0.05f}, 1);
    Node& hand = NodeAt({0, 1, -0.15f}, "Hand");
    stage.Step(1);
    note.OnGrabbedCallback(hand);
    stage.Step(3);
    ASSERT_TRUE(note.IsSnapped);
    stage.Step(20);
    hand.SetPosition({0, 1, -0.5f});
    stage.Step(3);
    EXPECT_FALSE(note.IsSnapped);
    // The hand held the note 0.1 in front of it when it grabbed, from -0.15 to -0.05. That offset
    // must survive the snap, hence -0.5 + 0.1 = -0.4.
    EXPECT_CLOSE(note.GetNode().Position(), Vec3(0, 1, -0.4f), 1e-3f);
    note.OnUngrabbedCallback(hand);
    EXPECT_FALSE(board.Get<SnapSurface>()->ContainsSnappable(note));
}

TEST_F(Snapping, TheCarryingHandsPalmIsNoSurface) {
    // A hand as the rig makes it, a kinematic body with a palm sensor, holds the note with the palm before its ray.
    SnappableObject& note = Note({0, 1, 0}, 1);
    Node& hand = NodeAt({0, 1, 0.06f}, "Hand");
    hand.Add<physics::Body>().SetKinematic(true);
    Node& palm = hand.AddChild("Palm");
    palm.SetLayer(scene::layer::kIgnoreRaycast);
    // The sphere reaches from z = 0.02 to 0.10 while the ray starts at 0.005, so the palm is 0.015
    // ahead, well within snapping distance if it counted as a surface.
    physics::AddSphereCollider(palm, 0.04f).SetTrigger();
    toolkit::PlayerPart::Mark(palm, toolkit::PlayerPart::Kind::Collider);
    stage.Step(1);
    note.OnGrabbedCallback(hand);
    // Hand and note move sideways together, so the palm stays before the ray for all 30 ticks.
    Carry(hand, note, {0.002f, 0, 0}, 30);
    EXPECT_FALSE(note.IsSnapped);
    note.OnUngrabbedCallback(hand);
    EXPECT_FALSE(note.IsSnapped) << "let go, it snapped onto the hand, where nobody else saw it";
    EXPECT_FALSE(note.SnapTarget());
}

TEST_F(Snapping, ASecondHandNeitherTakesOverNorReleases) {
    Board({0, 1, 0});
    SnappableObject& note = Note({0, 1, -0.3f}, 1);
    Node& hand = NodeAt({0, 1, -0.4f}, "Hand");
    Node& other = NodeAt({0, 1, -0.4f}, "Other");
    stage.Step(1);
    note.OnGrabbedCallback(hand);
    note.OnGrabbedCallback(other);
    // The first hand keeps the note. A release counts when it comes from that hand, so the other
    // hand's release must leave snapping allowed.
    EXPECT_EQ(note.GrabbingHand.Get(), &hand);
    note.OnUngrabbedCallback(other);
    EXPECT_TRUE(note.IsSnappingAllowed());
    note.OnUngrabbedCallback(hand);
    EXPECT_FALSE(note.IsSnappingAllowed());
}

TEST_F(Snapping, TheRayKeepsALockedAxisUnlessForced) {
    SnappableObject& note = Note({0, 1, 0}, 1);
    stage.Step(1);
    int changes = 0;
    note.OnAxisChanged.Add([&] { ++changes; });
    // An unforced None is ignored even before the axis is locked.
    note.ChangeSnapAxis(AxisEnum::None, false);
    EXPECT_EQ(note.snapAxis, AxisEnum::Forward);
    note.SnapRaycast->LockCurrentAxis(true);
    note.ChangeSnapAxis(AxisEnum::Up, false);
    EXPECT_EQ(note.snapAxis, AxisEnum::Forward);
    EXPECT_EQ(changes, 0);
    note.ChangeSnapAxis(AxisEnum::Up, true);
    EXPECT_EQ(note.snapAxis, AxisEnum::Up);
    note.ChangeSnapAxis(AxisEnum::None, true);
    EXPECT_EQ(note.snapAxis, AxisEnum::None);
    // A forced None clears the note's axis, but the ray keeps its last real direction, Up, and so
    // never holds a zero vector here.
    EXPECT_EQ(note.SnapRaycast->Axis(), Vec3(0, 1, 0));
    // The two forced changes raise the event; the two refused ones do not.
    EXPECT_EQ(changes, 2);
}

/// Three notes stacked by hand on one board: surface, A on it, B on A.
struct Stacks : Snapping {
    // Stands in for grab, ray and glide: it sets the flag and the membership directly, so a test
    // can build a stack in any order it needs.
    void Place(SnappableObject& note, ISnapSurface& surface) {
        note.IsSnapped = true;
        surface.AddSnappable(note);
    }
};

TEST_F(Stacks, ObjectsAtOneHitPointStepApartAndStacksFollowTheirSurface) {
    Node& board = Board({0, 1, 0});
    SnappableObject& a = Note({0, 1, -0.02f}, 1);
    SnappableObject& b = Note({0, 1, -0.02f}, 2);
    SnappableObject& c = Note({0, 1, -0.02f}, 3);
    stage.Step(1);
    auto& surface = *board.Get<SnapSurface>();
    for (SnappableObject* note : {&a, &b, &c}) {
        Place(*note, surface);
        note->LocalHitPoint = {0, 0, -0.01f};
    }
    surface.SnapAll();
    // Notes sharing a hit point are set 0.000005 further out one after another, starting at 0.01.
    // The 1e-6 tolerance is finer than that step, so two notes at the same depth would fail.
    const float offsets[] = {0.01f, 0.010005f, 0.01001f};
    int i = 0;
    for (SnappableObject* note : {&a, &b, &c}) {
        EXPECT_NEAR(-board.PointToLocal(note->rayOrigin->Position()).z - 0.01f, offsets[i++], 1e-6f);
    }
}

TEST_F(Stacks, WhatTheOwnerSaysANoteIsSnappedToNowTakesItOffTheSurfaceItHadHere) {
    Node& board = Board({0, 1, 0});
    Node& other = Board({2, 1, 0}, {}, 11);
    SnappableObject& note = Note({0, 1, -0.02f}, 1);
    stage.Step(1);
    // The board is found by its tool id, 10, the default that Board gives it.
    note.ExecuteSnappingUpdate(10, AxisEnum::Forward, {0, 0, -0.01f});
    ASSERT_EQ(note.SnapTarget().Get(), &board);
    ASSERT_TRUE(board.Get<SnapSurface>()->ContainsSnappable(note));

    // Snapped onto another board, and then in place, where the owner's pose follows: neither board keeps it.
    note.ExecuteSnappingUpdate(11, AxisEnum::Forward, {0, 0, -0.01f});
    EXPECT_EQ(note.SnapTarget().Get(), &other);
    EXPECT_FALSE(board.Get<SnapSurface>()->ContainsSnappable(note));
    note.ExecuteSnappingUpdate(SnappableObject::kNoTool, AxisEnum::Forward, {});
    // With kNoTool the note still counts as snapped but has no target, so the flag alone does not
    // prove that a surface holds it.
    EXPECT_TRUE(note.IsSnapped);
    EXPECT_FALSE(note.SnapTarget());
    EXPECT_FALSE(other.Get<SnapSurface>()->ContainsSnappable(note));
}

TEST_F(Stacks, TheCycleGuardTakesAnObjectOffTheSurfaceThatHoldsIt) {
    // The board holds B, B holds X, X holds C. B is then put onto C: C stands higher up B's own stack.
    for (int bId : {4, 1}) {
        Node& board = Board({0, 1, 0});
        SnappableObject& b = Note({0, 1, -0.02f}, bId);
        SnappableObject& x = Note({0, 1, -0.04f}, 5);
        SnappableObject& c = Note({0, 1, -0.06f}, 3);
        stage.Step(1);
        Place(b, *board.Get<SnapSurface>());
        Place(x, b.OwnSurface());
        Place(c, x.OwnSurface());
        // Containment looks through the whole stack: X holds C directly, yet B's surface reports
        // it as well.
        ASSERT_TRUE(b.OwnSurface().ContainsSnappable(c));

        c.OwnSurface().AddSnappable(b);
        if (bId > 3) {
            // The higher id does not take the place: nothing changes.
            EXPECT_FALSE(c.OwnSurface().ContainsSnappable(b));
            EXPECT_TRUE(x.OwnSurface().ContainsSnappable(c));
        } else {
            // The lower id wins, and C leaves X, which holds it directly: no stack stands on itself.
            EXPECT_TRUE(c.OwnSurface().ContainsSnappable(b));
            EXPECT_FALSE(x.OwnSurface().ContainsSnappable(c));
            EXPECT_FALSE(c.OwnSurface().ParentSnapSurface());
            EXPECT_FALSE(b.OwnSurface().ContainsSnappable(c));
            c.OwnSurface().SnapAll();
        }
        // The list of nodes is complete before the first one is destroyed. The second round uses
        // the ids 10, 5 and 3 again, so the old nodes must be gone by then.
        for (Node* node : {&board, &b.GetNode(), &x.GetNode(), &c.GetNode()}) node->Destroy();
        stage.Step(1);
    }
}

TEST_F(Stacks, ALocalTeardownOfASurfaceLeavesItsStackAlone) {
    Node& board = Board({0, 1, 0});
    SnappableObject& a = Note({0, 1, -0.02f}, 1);
    SnappableObject& b = Note({0, 1, -0.04f}, 2);
    stage.Step(1);
    Place(a, *board.Get<SnapSurface>());
    Place(b, a.OwnSurface());
    board.Destroy();
    stage.Step(2);
    EXPECT_TRUE(bool(Ref<SnappableObject>(a)));
    EXPECT_TRUE(bool(Ref<SnappableObject>(b)));
    // A member that goes leaves its surface.
    b.GetNode().Destroy();
    stage.Step(2);
    EXPECT_TRUE(a.OwnSurface().IsEmpty());
}

TEST_F(Stacks, AnUnsnapFinishesWithoutTheCanvasSurface) {
    Node& board = Board({0, 1, 0});
    SnappableObject& a = Note({0, 1, -0.02f}, 1);
    stage.Step(1);
    Place(a, *board.Get<SnapSurface>());
    // From here the snapped state is put together by hand: the ray's target, the canvas flag, the
    // cached id 10 and the snap target, all pointing at the board.
    a.SnapRaycast->SetTransformSnappedTo(board);
    a.SetSnappedToCanvas(true);
    a.CacheCanvasSnapInformation("Page | 10", 10);
    // The note believes it stands on a canvas, but the board has no canvas surface (the page went).
    struct Target : SnappableObject {
        using SnappableObject::SetSnapTarget;
    };
    static_cast<Target&>(a).SetSnapTarget(board);
    int left = 0;
    a.OnUnsnappedFromTransform.Add([&](Ref<Node>) { ++left; });
    // The unsnap has to run to its end: flag, target, cached id and membership are all cleared,
    // and the event is raised exactly once.
    a.ExecuteUnsnap();
    EXPECT_FALSE(a.IsSnapped);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(a.SnapTarget());
    EXPECT_EQ(a.CachedParentToolInstanceId(), SnappableObject::kNoTool);
    EXPECT_FALSE(board.Get<SnapSurface>()->ContainsSnappable(a));
}

TEST(DynamicSnapManager, OnePressSwitchesEveryRegisteredObject) {
    Stage stage;
    auto& a = Node::Create("A").Add<SnappableObject>();
    auto& b = Node::Create("B").Add<SnappableObject>();
    auto& manager = Node::Create("Manager").Add<DynamicSnapManager>();
    DynamicSnapManager::RegisterSnappable(a);
    DynamicSnapManager::RegisterSnappable(b);
    DynamicSnapManager::RegisterSnappable(b);
    DynamicSnapManager::ToggleDynamicSnap();
    EXPECT_TRUE(DynamicSnapManager::GetCurrentSnappingMode());
    // B is registered twice and still ends up enabled. A press therefore gives objects the
    // manager's mode; flipping B once per entry would have left it off.
    EXPECT_TRUE(a.DynamicSnappingEnabled && b.DynamicSnappingEnabled);
    DynamicSnapManager::UnregisterSnappable(b);
    // Three registrations less one leave two: unregistering takes off a single entry, so B is
    // still reached by the next press.
    EXPECT_EQ(DynamicSnapManager::RegisteredCount(), 2u);
    DynamicSnapManager::ToggleDynamicSnap();
    EXPECT_FALSE(a.DynamicSnappingEnabled || b.DynamicSnappingEnabled);
    // The registry and the mode are static and would carry over into later tests. The manager's
    // end resets both, although A and B still exist.
    manager.GetNode().Destroy();
    stage.Step(1);
    EXPECT_EQ(DynamicSnapManager::RegisteredCount(), 0u);
    EXPECT_FALSE(DynamicSnapManager::GetCurrentSnappingMode());
}

}  // namespace
}  // namespace atrium::objects
