/*
 * Checks how objects choose the face they snap with and where the ray for that face starts. An
 * axis can come from the object's setting, from a suffix in a name or from a dynamic change, and
 * locks by other objects can forbid some axes. The tests build crates or a model, let the stage
 * run for half a second so that bounds are measured and axes resolved, and then read the axis and
 * the ray origin's position. The snapping mode and the restore state are global, so the fixture
 * sets them up and cleans up the mode.
 */
#include "foundation/session/RestoreState.h"
#include "platform/graphics/Shapes.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/presets/SuffixNameParser.h"
#include "world/objects/snapping/DynamicSnappableObject.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/ThreeDSnappableObject.h"
#include "world/objects/tests/Support.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {
namespace {

using model::AxisEnum;
using namespace std::chrono_literals;

struct DynamicSnapping : PhysicsStage {
    DynamicSnapping() {
        // Both are shared by the whole process and must be in place before a crate is created: the
        // spawning flag and the parser that reads axes from names.
        session::RestoreState::Current().isSpawningFinished = true;
        SuffixNameParser::Initialize();
    }
    ~DynamicSnapping() override {
        // The mode is a global toggle. If a test ends with it on, the next one would start with
        // dynamic snapping enabled, so it is switched back only when it is on.
        if (DynamicSnapManager::GetCurrentSnappingMode()) DynamicSnapManager::ToggleDynamicSnap();
    }

    /// A 0.4 m crate, measured by its box, its axis configured or in its name.
    DynamicSnappableObject& Crate(Vec3 position, std::string name, AxisEnum configured = AxisEnum::None,
                                  bool measured = true) {
        Node& crate = NodeAt(position, std::move(name));
        Node& look = crate.AddChild("Look");
        graphics::AddMesh(look, graphics::shapes::Box(Vec3(0.4f)), graphics::Material::Create(graphics::shader::kLit));
        physics::AddBoxCollider(crate, Vec3(0.4f));
        crate.Add<physics::Body>().SetKinematic(true);
        if (measured) crate.Add<DynamicBounds>();
        Node& origin = crate.AddChild("RayOrigin");
        // The ray origin and the axis are handed over while the component is being added, so they
        // are set before the stage runs it for the first time.
        return crate.Add<DynamicSnappableObject>([&](DynamicSnappableObject& s) {
            s.rayOrigin = origin;
            s.staticSnapAxis = configured;
        });
    }
};

// With a 0.4 m crate the origin lies 0.2 m from the centre: Down gives 1 - 0.2 = 0.8 in height,
// Right gives 2 + 0.2 = 2.2 along x. The setting wins over the name, and without measured bounds
// the name gives no axis at all.
TEST_F(DynamicSnapping, TheStaticAxisComesFromTheSettingOrTheNameAndTheRayStartsOnThatFace) {
    DynamicSnappableObject& named = Crate({0, 1, 0}, "Crate_SNAP-Y");
    DynamicSnappableObject& configured = Crate({2, 1, 0}, "Crate_SNAP-Y", AxisEnum::Right);
    DynamicSnappableObject& unmeasured = Crate({4, 1, 0}, "Crate_SNAP-Y", AxisEnum::None, false);
    // The room puts a tool's id into its name; the axis stays.
    DynamicSnappableObject& tool = Crate({8, 1, 0}, "Crate_SNAP-Y");
    tool.GetNode().Add<room::ToolInstance>().toolInstanceId = 9;
    stage.Run(0.5s);
    EXPECT_EQ(tool.GetNode().name, "Crate_SNAP-Y || 9");
    EXPECT_EQ(tool.StaticSnapAxis, AxisEnum::Down);
    EXPECT_EQ(SnapAxisOfName("Crate_SNAP-Y"), AxisEnum::Down)
        << named.GetNode().name << named.HasStarted() << !!named.Bounds;
    EXPECT_EQ(named.StaticSnapAxis, AxisEnum::Down);
    EXPECT_EQ(named.GetCurrentSnapAxis(), AxisEnum::Down);
    EXPECT_CLOSE(named.rayOrigin->Position(), Vec3(0, 0.8f, 0), 1e-3f);
    EXPECT_EQ(configured.StaticSnapAxis, AxisEnum::Right);
    EXPECT_CLOSE(configured.rayOrigin->Position(), Vec3(2.2f, 1, 0), 1e-3f);
    EXPECT_EQ(unmeasured.StaticSnapAxis, AxisEnum::None);

    // A box collider that stands for the shape places the origin on its own faces.
    DynamicSnappableObject& boxed = Crate({6, 1, 0}, "Crate", AxisEnum::Up);
    Node& shape = boxed.GetNode().AddChild("Shape");
    // The shape is 1 m wide, so its top face is at 1 + 0.5 = 1.5; the crate's own box would give
    // 1.2. The object is disabled and enabled after the collider is assigned, and only then is the
    // axis changed.
    boxed.convexCollider = &physics::AddBoxCollider(shape, Vec3(1));
    boxed.SetEnabled(false);
    boxed.SetEnabled(true);
    boxed.ChangeSnapAxis(AxisEnum::Up, true);
    EXPECT_CLOSE(boxed.rayOrigin->Position(), Vec3(6, 1.5f, 0), 1e-3f);
}

TEST_F(DynamicSnapping, OneSwitchReachesEveryObjectAndHeldOnesWithoutAStaticAxisLetGo) {
    DynamicSnappableObject& first = Crate({0, 1, 0}, "Crate");
    DynamicSnappableObject& second = Crate({2, 1, 0}, "Crate_SNAP-Y", AxisEnum::None);
    stage.Run(0.5s);
    EXPECT_FALSE(first.DynamicSnappingEnabled || second.DynamicSnappingEnabled);
    Node& hand = NodeAt({0, 1.3f, 0}, "Hand");
    // The first crate is held and has no static axis, so once the mode is off again it has nothing
    // to fall back on and ends with None.
    first.OnGrabbedCallback(hand);

    // The toggle is called on the class with no object named, yet both crates must change.
    DynamicSnappableObject::ToggleDynamicSnap();
    EXPECT_TRUE(first.DynamicSnappingEnabled && second.DynamicSnappingEnabled);
    DynamicSnappableObject::ToggleDynamicSnap();
    EXPECT_FALSE(first.DynamicSnappingEnabled);
    EXPECT_EQ(first.GetCurrentSnapAxis(), AxisEnum::None);
    // Off again, the other falls back to the axis its name gives.
    EXPECT_EQ(second.GetCurrentSnapAxis(), AxisEnum::Down);
}

TEST_F(DynamicSnapping, AnObjectOnTopLocksThatFaceUntilItLeaves) {
    DynamicSnappableObject& box = Crate({0, 0.2f, 0}, "Crate");
    // The crate's top is at 0.4 and the note's underside at 0.405, so the note lies just above
    // that face.
    Node& note = NodeAt({0, 0.41f, 0}, "Note");
    physics::AddBoxCollider(note, {0.1f, 0.01f, 0.1f});
    note.Add<room::ToolInstance>().toolInstanceId = 7;
    note.AddChild("RayOrigin");
    note.Add<SnappableObject>([&](SnappableObject& s) {
        s.rayOrigin = note.Find("RayOrigin");
        s.snapAxis = AxisEnum::Down;
    });
    stage.Run(0.5s);
    box.IgnoreCollider = box.GetNode().Get<physics::Collider>();

    // The direction is right but the id is not: the note carries 7, so neither -1 nor 8 may lock
    // anything.
    box.LockAxisIfBlocked(note.DirectionToWorld(SnapUtils::AxisToVector(AxisEnum::Down)), -1);
    EXPECT_FALSE(box.DynamicAxesLock.IsAnyAxisLocked());
    box.LockAxisIfBlocked(note.DirectionToWorld(SnapUtils::AxisToVector(AxisEnum::Down)), 8);
    EXPECT_FALSE(box.DynamicAxesLock.IsAnyAxisLocked());
    // The axis is set to the face about to be covered, to show that locking also clears it. The
    // note points down, so the face that meets it is the opposite one, Up, stored under id 7.
    box.DynamicSnapAxis = AxisEnum::Up;
    box.LockAxisIfBlocked(note.DirectionToWorld(SnapUtils::AxisToVector(AxisEnum::Down)), 7);
    EXPECT_EQ(box.DynamicAxesLock.GetLockedAxes(), (std::map<int, AxisEnum>{{7, AxisEnum::Up}}));
    EXPECT_EQ(box.DynamicSnapAxis, AxisEnum::None);

    box.ChangeSnapAxis(AxisEnum::Left, true);
    // A change to a locked axis is refused and the previous one, Left, stays. After the unlock
    // with the same id the same call succeeds.
    box.ChangeSnapAxis(AxisEnum::Up, true);
    EXPECT_EQ(box.GetCurrentSnapAxis(), AxisEnum::Left);
    box.UnlockAxisIfBlocked(7);
    box.ChangeSnapAxis(AxisEnum::Up, true);
    EXPECT_EQ(box.GetCurrentSnapAxis(), AxisEnum::Up);
}

TEST_F(DynamicSnapping, AModelTakesItsAxisFromItsAssetOnceLoadedAndKeepsItsContactPointWhenRescaled) {
    Node& root = NodeAt({0, 1, 0}, "Item");
    // The root's own box is only 1 cm and a trigger, so an origin at 0.8 can come only from the
    // 0.4 m high model. The suffix too stands on the model's name and not on the root's.
    physics::AddBoxCollider(root, Vec3(0.01f)).SetTrigger();
    root.Add<room::ToolInstance>().toolInstanceId = 30;
    Node& model = root.AddChild("Vase_SNAP-Y");
    graphics::AddMesh(model, graphics::shapes::Box({0.2f, 0.4f, 0.2f}),
                      graphics::Material::Create(graphics::shader::kLit));
    root.Add<BuiltInModel>().model = model;
    auto& scale = root.Add<toolkit::TwoHandScale>();
    root.Add<DynamicBounds>();
    Node& origin = root.AddChild("RayOrigin");
    auto& vase = root.Add<ThreeDSnappableObject>([&](ThreeDSnappableObject& s) { s.rayOrigin = origin; });
    // Setup is not finished when the component has just been added; the axis can be read only
    // after the stage has run.
    EXPECT_FALSE(vase.IsInitialized());
    stage.Run(0.5s);
    ASSERT_TRUE(vase.IsInitialized());
    EXPECT_EQ(vase.StaticSnapAxis, AxisEnum::Down);
    EXPECT_EQ(vase.CurrentSnapAxis(), AxisEnum::Down);
    EXPECT_CLOSE(origin.Position(), Vec3(0, 0.8f, 0), 1e-3f);

    // Standing on a plain surface, a rescale by a second hand keeps the bottom face where it touched: the model
    // tells the snapping before and after.
    vase.IsSnapped = true;
    Node& hand = NodeAt({0.2f, 1, 0}, "Second Hand");
    scale.Begin(root, hand);
    // The hand goes from 0.2 m to 0.4 m away, which doubles the size. Half the height is now 0.4,
    // so the root must rise from 1 to 1.2 for the bottom to stay at 0.8.
    hand.SetPosition({0.4f, 1, 0});
    scale.Follow();
    EXPECT_CLOSE(root.LocalScale(), Vec3(2), 1e-4f);
    scale.End();
    EXPECT_CLOSE(origin.Position(), Vec3(0, 0.8f, 0), 1e-3f);
    EXPECT_CLOSE(root.Position(), Vec3(0, 1.2f, 0), 1e-3f);
}

}  // namespace
}  // namespace atrium::objects
