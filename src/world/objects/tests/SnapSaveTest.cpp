/*
 * Checks that a snapped note can be saved and restored. The saved state is an array of flag, axis,
 * local hit point and a reference to the target, which is a tool instance id or "id/item name" for
 * a canvas. The fixture builds boards, notes and canvases with chosen ids, so that a reference can
 * find them. RestoreState is shared: while isSpawningFinished is false, SetSaveState leaves the
 * target open until OnSessionRestored. RestoreParentedSnap takes another path, turning a parent
 * into a snap over several steps, so its tests must run the stage before they check the outcome.
 */
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/session/RestoreState.h"
#include "platform/base/Json.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "world/objects/snapping/CanvasSnapSurface.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/tests/Support.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {
namespace {

using model::AxisEnum;

/// Saved states as they come back from the room's JSON.
Value::Array ThroughJson(const Value::Array& state) {
    return ParseJson(WriteJson(Value(state))).AsArray();
}

struct SnapSave : PhysicsStage {
    // With spawning marked as finished, SetSaveState looks for its target at once. A test of the
    // delayed path has to clear the flag itself.
    SnapSave() { session::RestoreState::Current().isSpawningFinished = true; }

    Node& Board(int toolId) {
        Node& board = NodeAt({0, 1, 0}, "Board");
        physics::AddBoxCollider(board, {1, 1, 0.02f});
        board.Add<physics::Body>().SetKinematic(true);
        board.Add<room::ToolInstance>().toolInstanceId = toolId;
        board.Add<SnapSurface>();
        return board;
    }
    SnappableObject& Note(int toolId, AxisEnum axis = AxisEnum::Forward) {
        // The note stands 0.1 in front of the board's centre plane, so its default Forward axis
        // points at the board.
        Node& note = NodeAt({0, 1, -0.1f}, "Note");
        physics::AddBoxCollider(note, {0.1f, 0.1f, 0.01f});
        note.Add<physics::Body>().SetKinematic(true);
        note.Add<room::ToolInstance>().toolInstanceId = toolId;
        Node& origin = note.AddChild("RayOrigin");
        return note.Add<SnappableObject>([&](SnappableObject& s) {
            s.rayOrigin = origin;
            s.snapAxis = axis;
        });
    }
    /// A canvas tool with one item under its container.
    Node& Canvas(int toolId, const std::string& itemName) {
        // The function returns the item, not the canvas; tests reach the canvas through
        // item.Root().
        Node& canvas = NodeAt({0, 1, 0.5f}, "Canvas");
        canvas.Add<room::ToolInstance>().toolInstanceId = toolId;
        Node& container = canvas.AddChild("CanvasContainer");
        Node& item = container.AddChild(itemName);
        item.Add<Page>();
        item.Add<CanvasSnapSurface>();
        return item;
    }
};

TEST_F(SnapSave, RestoresFlagAxisAndPointAsFarAsTheStateGoes) {
    struct Case {
        Value::Array state;
        bool snapped;
        AxisEnum axis;
        int snappedEvents;
    };
    // The axis is taken over only with a set flag and a usable number: 3 gives Up and 2 gives
    // Left, while 0 and 9 leave the note's own Forward. An unset flag ignores the 3 as well and
    // raises no event. The number 1 counts as a set flag, and an array of two entries is enough.
    // The reference -2 means no target, so SnapTarget stays empty in every row.
    const Case cases[] = {
        {{Value(false), Value(3), Value(Vec3(1, 2, 3)), Value(-2)}, false, AxisEnum::Forward, 0},
        {{Value(true), Value(0), Value(Vec3(1, 2, 3)), Value(-2)}, true, AxisEnum::Forward, 1},
        {{Value(true), Value(3), Value(Vec3(0, 0, 0)), Value(-2)}, true, AxisEnum::Up, 1},
        {{Value(true), Value(2)}, true, AxisEnum::Left, 1},
        {{Value(1), Value(9.0)}, true, AxisEnum::Forward, 1},
    };
    for (const Case& c : cases) {
        SnappableObject& note = Note(1);
        stage.Step();
        int events = 0;
        note.OnSnapped.Add([&] { ++events; });
        note.SetSaveState(ThroughJson(c.state));
        EXPECT_EQ(note.IsSnapped, c.snapped) << WriteJson(Value(c.state));
        EXPECT_EQ(note.snapAxis, c.axis) << WriteJson(Value(c.state));
        EXPECT_EQ(events, c.snappedEvents);
        EXPECT_FALSE(note.SnapTarget());
        // The point is compared only when the state has a third entry and the flag was set.
        if (c.state.size() > 2 && c.snapped) EXPECT_EQ(note.LocalHitPoint, c.state[2].AsVector3());
        note.GetNode().Destroy();
        stage.Step();
    }
    EXPECT_TRUE(stage.log.Errors().empty());
}

TEST_F(SnapSave, ASavedStackComesBackOntoItsBoardWhenTheRoomIsRestored) {
    Node& board = Board(10);
    SnappableObject& bottom = Note(1);
    SnappableObject& top = Note(2);
    stage.Step();
    // Puts the stage back into the middle of a restore, when a target may not have been spawned
    // yet, so both states are kept until the notification below.
    session::RestoreState::Current().isSpawningFinished = false;
    // What was saved: the bottom note on the board, the top one on the bottom one.
    bottom.SetSaveState(ThroughJson({Value(true), Value(5), Value(Vec3(0.1f, 0.2f, 0)), Value(10)}));
    // The reference 1 is the bottom note's tool id, so this note's target is another note, and it
    // lands on that note's OwnSurface.
    top.SetSaveState(ThroughJson({Value(true), Value(5), Value(Vec3(0, 0, 0.01f)), Value(1)}));
    EXPECT_FALSE(bottom.SnapTarget());

    session::RestoreState::Current().isSpawningFinished = true;
    session::RestoreState::Current().OnSessionRestored();
    EXPECT_EQ(bottom.SnapTarget().Get(), &board);
    EXPECT_TRUE(board.Get<SnapSurface>()->ContainsSnappable(bottom));
    EXPECT_EQ(top.SnapTarget().Get(), &bottom.GetNode());
    EXPECT_TRUE(bottom.OwnSurface().ContainsSnappable(top));
    EXPECT_EQ(top.LocalHitPoint, Vec3(0, 0, 0.01f));

    // Saved again, the states read as they were restored.
    const Value::Array saved = bottom.GetSaveState();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(saved[0].AsBool());
    EXPECT_EQ(saved[1].AsInt32(), int(AxisEnum::Forward));
    EXPECT_EQ(saved[2].AsVector3(), Vec3(0.1f, 0.2f, 0));
    EXPECT_EQ(saved[3].AsInt32(), 10);
    EXPECT_EQ(top.GetSaveState()[3].AsInt32(), 1);

    // A late restore notification changes nothing.
    session::RestoreState::Current().OnSessionRestored();
    // Snapping again on the second notification must not enter the bottom note twice; the count
    // would then be 2.
    EXPECT_EQ(board.Get<SnapSurface>()->GetSnappables().size(), 1u);
}

TEST_F(SnapSave, TwoStatesThatPointAtEachOtherKeepOneSnap) {
    SnappableObject& a = Note(1, AxisEnum::Forward);
    SnappableObject& b = Note(2, AxisEnum::Back);
    // The notes now stand at z -0.1 and 0.1 with their axes towards each other, so each is a
    // possible target for the other.
    b.GetNode().SetPosition({0, 1, 0.1f});
    stage.Step();
    a.SetSaveState({Value(true), Value(5), Value(Vec3()), Value(2)});
    b.SetSaveState({Value(true), Value(6), Value(Vec3()), Value(1)});
    // Exactly one note may stay snapped, since two would form a loop of targets. Which one it is
    // stays open here.
    EXPECT_NE(a.IsSnapped, b.IsSnapped);
    const int onOther = int(a.OwnSurface().ContainsSnappable(b)) + int(b.OwnSurface().ContainsSnappable(a));
    EXPECT_EQ(onOther, 1);
}

TEST_F(SnapSave, ACanvasSnapFindsItsItemWithOrWithoutTheIdSuffix) {
    struct Case {
        std::string itemName;
        int parentTool;
    };
    // The item as it was saved, and as it is named once it has its canvas tool's id.
    for (const Case& c : {Case{"Board", 12}, Case{"Board | 7", 12}, Case{"Board", 7}, Case{"Board | 7", 7}}) {
        Node& item = Canvas(7, c.itemName);
        // Parent tool 7 is the canvas that holds the item, whereas 12 is a separate board that the
        // note stands on while still belonging to the canvas item.
        Node& tool = c.parentTool == 7 ? item.Root() : Board(12);
        SnappableObject& note = Note(1);
        stage.Step();
        // The reference always carries the suffix, for example "12/Board | 7", even in the rounds
        // where the item is still named "Board".
        const std::string reference = fmt::format("{}/Board | 7", c.parentTool);
        note.SetSaveState(ThroughJson({Value(true), Value(5), Value(Vec3(0, 0.1f, 0)), Value(reference)}));

        const std::string label = c.itemName + " via " + std::to_string(c.parentTool);
        auto* surface = item.Get<CanvasSnapSurface>().Get();
        EXPECT_TRUE(note.IsSnappedToCanvas()) << label;
        EXPECT_EQ(note.CachedParentToolInstanceId(), c.parentTool) << label;
        EXPECT_EQ(note.CachedCanvasItemName(), "Board | 7") << label;
        // The note is listed for hiding with the item in both cases, even when the board is what
        // it is snapped to.
        EXPECT_EQ(surface->ObjectsToHide().size(), 1u) << label;
        // Standing on the item itself it is also on the item's surface; through another tool, on that one.
        EXPECT_EQ(surface->ContainsSnappable(note), c.parentTool == 7) << label;
        EXPECT_EQ(note.SnapTarget().Get(), c.parentTool == 7 ? &item : &tool) << label;
        if (c.parentTool == 12) EXPECT_TRUE(tool.Get<SnapSurface>()->ContainsSnappable(note)) << label;
        EXPECT_EQ(WriteJson(note.GetSaveState()[3]), WriteJson(Value(reference))) << label;

        // The next round uses the ids 1, 7 and 12 again, so this round's objects must be gone
        // before it looks them up.
        note.GetNode().Destroy();
        if (c.parentTool == 12) tool.Destroy();
        item.Root().Destroy();
        stage.Step();
    }
}

TEST_F(SnapSave, BrokenReferencesAreLoggedAndKeepOnlyTheFlag) {
    Canvas(7, "Board | 7");
    Board(12);
    struct Case {
        Value reference;
        std::string error;
        int cachedParent;
    };
    // The rows differ in how far the reference gets. Tool 99 does not exist and 1.5 is no whole
    // number, so these log an error and leave the cached parent at -2. "x/Board | 7" also leaves
    // -2, but silently. "12", "12/Missing | 7" and "12/Board | 8" find the board and cache 12, yet
    // give no target, because no canvas item matches. Flag and axis are restored in all of them.
    const Case cases[] = {
        {Value("99/Board | 7"), "can't find parent for Board | 7", -2},
        {Value(99), "can't find parent with ToolInstanceID 99", -2},
        {Value(1.5), "failed to convert saveStateData[3] to int", -2},
        {Value("x/Board | 7"), "", -2},
        {Value("12"), "", 12},
        {Value("12/Missing | 7"), "", 12},
        {Value("12/Board | 8"), "", 12},
    };
    for (const Case& c : cases) {
        SnappableObject& note = Note(1);
        stage.Step();
        // Errors add up over the cases, so each one is measured against the count before its own
        // restore.
        const int before = int(stage.log.Errors().size());
        note.SetSaveState({Value(true), Value(3), Value(Vec3(0, 1, 0)), c.reference});
        const std::string label = WriteJson(c.reference);
        EXPECT_TRUE(note.IsSnapped) << label;
        EXPECT_EQ(note.snapAxis, AxisEnum::Up) << label;
        EXPECT_FALSE(note.SnapTarget()) << label;
        EXPECT_EQ(note.CachedParentToolInstanceId(), c.cachedParent) << label;
        const std::vector<std::string> errors = stage.log.Errors();
        if (c.error.empty()) {
            EXPECT_EQ(int(errors.size()), before) << label;
        } else {
            ASSERT_EQ(int(errors.size()), before + 1) << label;
            EXPECT_NE(errors.back().find("On Note "), std::string::npos) << errors.back();
            EXPECT_NE(errors.back().find(c.error), std::string::npos) << errors.back();
        }
        note.GetNode().Destroy();
        stage.Step();
    }
}

TEST_F(SnapSave, AParentingLeftFromTheRestoreBecomesASnapOntoTheParent) {
    Node& board = Board(10);
    SnappableObject& note = Note(1);
    stage.Step();
    note.RestoreParentedSnap(board);
    // The snap is not checked straight after the call: the restore is given 1.2 seconds of stage
    // time. It ends with the board as snap target and no parent on the note.
    stage.Run(std::chrono::milliseconds(1200));
    EXPECT_TRUE(note.IsSnapped);
    EXPECT_EQ(note.SnapTarget().Get(), &board);
    EXPECT_TRUE(board.Get<SnapSurface>()->ContainsSnappable(note));
    EXPECT_EQ(note.GetSaveState()[3].AsInt32(), 10);
    EXPECT_FALSE(note.GetNode().Parent());
}

TEST_F(SnapSave, ANoteParentedToACanvasItemLandsOnItsPageAndHidesWithIt) {
    Node& item = Canvas(7, "Board | 7");
    // The page is hidden and its item's collider is off before the restore starts. The snap has to
    // succeed all the same and must not leave the collider switched on.
    item.Get<Page>()->visible = false;
    physics::AddBoxCollider(item, {1, 1, 0.02f}).SetEnabled(false);
    // Moves the canvas from z 0.5 to 0, which brings the item to 0.1 in front of the note.
    item.Root().SetPosition({0, 1, 0});
    SnappableObject& note = Note(1);
    stage.Step();
    // Keep::World holds the note where it stands while it becomes a child of the item.
    note.GetNode().SetParent(Ref<Node>(item), scene::Keep::World);
    note.RestoreParentedSnap(item);
    stage.Step(2);
    auto* surface = item.Get<CanvasSnapSurface>().Get();
    EXPECT_TRUE(note.IsSnapped && note.IsSnappedToCanvas());
    EXPECT_TRUE(surface->ContainsSnappable(note));
    EXPECT_FALSE(item.Get<physics::Collider>()->IsEnabled());
    EXPECT_EQ(note.CachedParentToolInstanceId(), 7);
    // The note is snapped after two steps already, but its parent is checked only after these 3.1
    // seconds. By then its own collider is off too, since its page is hidden.
    stage.Run(std::chrono::milliseconds(3100));
    EXPECT_FALSE(note.GetNode().Parent());
    EXPECT_EQ(note.CachedCanvasItemName(), "Board | 7");
    EXPECT_FALSE(note.GetNode().Get<physics::Collider>()->IsEnabled());
    EXPECT_EQ(WriteJson(note.GetSaveState()[3]), WriteJson(Value("7/Board | 7")));
}

TEST_F(SnapSave, AParentedSnapThatEndsOnACanvasGivesBackOcclusionAndTheMediaCollider) {
    auto& occlusion = NodeAt({}, "Occlusion").Add<rendering::OcclusionSystem>();
    // A media object standing in a canvas item that has no snap surface: the restore ends there.
    Node& item = NodeAt({0, 1, 0.5f}, "Page | 7");
    item.Add<Page>();
    Node& media = item.AddChild("Media");
    media.Add<room::ToolInstance>([](room::ToolInstance& tool) {
        tool.toolInstanceId = 20;
        tool.toolType = room::ToolInstance::ToolTypeEnum::Media;
    });
    auto& box = physics::AddBoxCollider(media, {0.4f, 0.3f, 0.02f});
    SnappableObject& first = Note(1);
    SnappableObject& second = Note(2);
    stage.Step();

    // Both restores run at once on the same media object, so they share its collider and the
    // forceVisible flag.
    first.RestoreParentedSnap(media);
    second.RestoreParentedSnap(media);
    EXPECT_TRUE(occlusion.forceVisible);
    stage.Step(2);
    // The collider must have its starting size again after both restores; a changed size taken for
    // the original by the second one would show here.
    EXPECT_EQ(box.Size(), Vec3(0.4f, 0.3f, 0.02f));
    EXPECT_TRUE(first.IsSnappedToCanvas());
    // Occlusion is released later than the collider: forceVisible is expected to be off only once
    // this longer wait is over.
    stage.Run(std::chrono::milliseconds(3200));
    EXPECT_FALSE(occlusion.forceVisible);
}

}  // namespace
}  // namespace atrium::objects
