// The grid's geometry, settings and records, and the alignment of objects onto it, on one client.

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/camera/CameraTemplates.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/GridTool.h"
#include "tools/room_tools/grid/GridVisualizers.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "tools/room_tools/grid/SpaceGridControl.h"
#include "tools/timers/Register.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/room/tools/ToolInstance.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::test {
namespace {

using namespace room_tools;
using scene::Node;
namespace Utils = SpaceGridUtils;

TEST(GridGeometry, RoundsHalvesToTheEvenMultipleAndZeroStepsToZero) {
    const struct {
        float number, multiple, expected;
    } cases[] = {{0.125f, 0.05f, 0.1f}, {0.175f, 0.05f, 0.2f}, {0.75f, 0.5f, 1.0f}, {1.25f, 0.5f, 1.0f},
                 {-0.25f, 0.5f, 0.f},   {0.25f, 0.5f, 0.f},    {7.f, 0.f, 0.f},     {-3.f, -2.f, -4.f}};
    for (const auto& each : cases) {
        EXPECT_NEAR(Utils::RoundToNextMultiple(each.number, each.multiple), each.expected, 1e-6f)
            << each.number << " to " << each.multiple;
    }
    // Cells: halves go to the even index; an axis of size 0 has index 0.
    EXPECT_EQ(GridIndex(Vec3(0.75f, 1.25f, -0.25f), Vec3(0.5f)), GridIndex(2, 2, 0));
    // -0.075 / 0.05 is -1.5, whose even neighbour is -2. The z position of 3 is ignored because
    // that axis has no size.
    EXPECT_EQ(GridIndex(Vec3(-0.075f, 0, 3), Vec3(0.05f, 0.05f, 0)), GridIndex(-2, 0, 0));
    EXPECT_EQ(GridIndexComparer::Hash({0, 0, 0}), 0);
    // Multiplication binds tighter than ^, so this is (397 ^ 2) * 397 ^ 3: 399 * 397 is 158403,
    // and flipping its two lowest bits gives 158400.
    EXPECT_EQ(GridIndexComparer::Hash({1, 2, 3}), ((1 * 397) ^ 2) * 397 ^ 3);
    // Extreme indices must hash as well, though the products go far beyond the range of int.
    EXPECT_NO_THROW(GridIndexComparer::Hash({std::numeric_limits<int>::max(), -7, 1 << 30}));
    EXPECT_EQ(GridIndex(1, 2, 3).ToString(), "GridIndex: 1, 2, 3");
}

TEST(GridGeometry, TurnsOntoTheNearestStepsOfTheWorldAngles) {
    // The steps are 90 degrees about x and y but 45 about z, so an angle turns over at 45 on the
    // first two axes and at 22.5 on the third.
    const auto snapped = [](Vec3 angles) { return Utils::GetNearestRotation(Euler(angles), {90, 90, 45}); };
    // 44 falls back to 0, 136 is past the middle between 90 and 180 and goes up to 180, and 22 is
    // just short of 22.5.
    EXPECT_TRUE(Near(snapped({44, 136, 22}), Euler(0, 180, 0)));
    EXPECT_TRUE(Near(snapped({46, 0, 23}), Euler(90, 0, 45)));
    EXPECT_TRUE(Near(snapped({-10, 95, 0}), Euler(0, 90, 0)));
}

TEST(GridGeometry, CoordinatesTravelInFortyBigEndianBytesWithTheExtentsBeforeTheRotation) {
    const AlignmentCoordinate coordinate{{1, -2, 3.5f}, Normalized(Quat(0.5f, 0.1f, 0.2f, 0.3f)), {0.1f, 0.2f, 0.3f}};
    // Ten floats of four bytes: position in bytes 0 to 11, extents in 12 to 23, rotation in 24 to
    // 39. Reader and writer must agree on this order, since nothing in the bytes marks the fields.
    const Bytes bytes = SerializeAlignmentCoordinate(coordinate);
    ASSERT_EQ(bytes.size(), 40u);
    // 0.1f is 0x3DCCCCCD.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16)),
              (std::vector<uint8_t>{0x3D, 0xCC, 0xCC, 0xCD}));
    const AlignmentCoordinate back = DeserializeAlignmentCoordinate(bytes);
    EXPECT_EQ(back.Position, coordinate.Position);
    EXPECT_EQ(back.BoundExtents, coordinate.BoundExtents);
    // Compared exactly, because the floats must come back bit for bit, with no rounding or second
    // normalisation on the way.
    EXPECT_EQ(back.Rotation, coordinate.Rotation);
    // One byte short is refused as a whole rather than read into a half-filled coordinate.
    EXPECT_THROW(DeserializeAlignmentCoordinate(ByteView(bytes).first(39)), ValueError);
    // Equal by position alone.
    EXPECT_TRUE(coordinate.Equals({coordinate.Position, Quat(), {}}));
}

/// A grid tool without its menu: a tray of that size on a tool of that id.
struct GridFixture {
    // Declared first so that it is built before the nodes made in the constructor and destroyed
    // after the grid reference is let go.
    Stage stage;
    Ref<SpaceGrid> grid;

    // The id sits on the root and the grid on a child, as tests rely on when they move, scale or
    // destroy the tool through the grid's parent. The default tray reaches 0.44 along x and 0.33
    // along z, and 0.25 in height.
    explicit GridFixture(Vec3 tray = {0.8f, 0.03f, 0.6f}, Pose pose = {}, int toolId = 41) {
        RegisterGrids();
        Node& root = Node::Create("Grid Tool");
        root.SetWorldPose(pose);
        root.Add<room::ToolInstance>().toolInstanceId = toolId;
        Node& node = root.AddChild("Grid");
        graphics::AddMesh(node, graphics::shapes::Box(tray), graphics::theme::Matte(graphics::theme::kCharcoal));
        grid = node.Add<SpaceGrid>();
        stage.Step(2);
    }

    SpaceGridConfig& Config() { return grid->Config(); }

    /// A block whose pivot is its foot, `size` high.
    Ref<VRTKAlignable> Block(int id, Vec3 at, float size = 0.1f) {
        Node& node = Node::Create("Block " + std::to_string(id));
        node.SetPosition(at);
        node.Add<room::ToolInstance>().toolInstanceId = id;
        // The bounds are fixed by hand, with their centre half the size above the pivot: 0.05 for
        // the default 0.1. That gap lets a test tell whether the centre or the pivot was put on a
        // cell.
        node.Add<objects::DynamicBounds>([&](objects::DynamicBounds& bounds) {
            bounds.dynamicBoundsData.overrideBounds = true;
            bounds.dynamicBoundsData.bounds = {{0, size / 2, 0}, Vec3(size)};
        });
        auto& alignable = node.Add<VRTKAlignable>();
        alignable.dynamicBounds = node.Get<objects::DynamicBounds>();
        stage.Step();
        return alignable;
    }

    /// As a hand would: taken in snap-on-release mode, carried, let go.
    void Release(VRTKAlignable& block, Vec3 at, Quat turn = {}) {
        // The order matters: the pose is set between grab and release, because the release aligns
        // the object from where it lies at that moment. The run afterwards gives the alignment
        // time to finish before a test reads the result.
        block.OnGrabbed();
        block.GetNode().SetWorldPose({at, turn});
        block.OnUnGrabbed();
        stage.Run(0.3s);
    }
};

TEST(GridConfig, ReachesATenthBeyondTheToolAndScalesItsCellsWithIt) {
    GridFixture fixture({1.0f, 0.6f, 0.02f});
    SpaceGridConfig& config = fixture.Config();
    // Half of each side plus a tenth: 0.5 becomes 0.55 and 0.3 becomes 0.33. The thin side would
    // give only 0.011, so it gets the least reach of 0.25.
    EXPECT_NEAR(config.maxDistance.x, 0.55f, 1e-5f);
    EXPECT_NEAR(config.maxDistance.y, 0.33f, 1e-5f);
    EXPECT_NEAR(config.maxDistance.z, 0.25f, 1e-5f);

    // Each change once, however often the grid has bound its origin.
    int changes = 0;
    config.OnChanged.Add([&] { ++changes; });
    // A null config binds the grid again but must keep the same config object, since the reference
    // taken above and the listener just added are used on.
    fixture.grid->SetConfig(nullptr);
    fixture.grid->SetConfig(nullptr);
    Node& tool = *fixture.grid->GetNode().Parent();
    tool.SetLocalScale(Vec3(2));
    fixture.stage.Run(0.5s);
    EXPECT_NEAR(config.snapDistance.x, 0.1f, 1e-5f) << "twice the size, the same number of cells";
    // The reach is measured again from the scaled tool, so 0.55 doubles along with the cells.
    EXPECT_NEAR(config.maxDistance.x, 1.1f, 1e-4f);
    tool.SetPosition({1, 0, 0});
    // Scaling has already raised changes, so the count starts afresh here. It can be cleared after
    // SetPosition because the move is noticed only during the run that follows.
    changes = 0;
    fixture.stage.Run(0.5s);
    EXPECT_EQ(changes, 1) << "a move is one change";

    // The snap-outside layout: cells one and a half times the tool's largest side.
    config.snapOutside = true;
    tool.SetLocalScale(Vec3(1));
    // The config has to see the tool back at scale 1 before the outside distances are worked out;
    // its largest side is then 1.0 again, which gives cells of 1.5.
    fixture.stage.Run(0.5s);
    config.CalculateOutsideSnapDistances();
    EXPECT_NEAR(config.snapDistance.x, 1.5f, 1e-5f);
}

TEST(GridConfig, StepsStopAtTheLimitsAndPlaneSnappingKeepsTheStoredDepth) {
    GridFixture fixture;
    SpaceGridConfig& config = fixture.Config();
    config.SetSnapDistances(1.45f, 1.45f, 1.45f);
    config.SetSnapDistances(1.5f, 1.5f, 1.6f);
    // Each axis is limited on its own: 1.6 is cut to 1.5 while the two values already at the limit
    // stay. Below, 0, 0.04 and -1 are all raised to 0.05.
    EXPECT_EQ(config.snapDistance, Vec3(1.5f));
    config.SetSnapDistances(0, 0.04f, -1);
    EXPECT_EQ(config.snapDistance, Vec3(0.05f));

    config.SetSnapDistances(0.1f, 0.1f, 0.2f);
    config.ToggleSnapPlane();
    // Plane snapping is expressed as a depth step of 0, and rounding to a step of 0 gives 0, which
    // puts positions on the plane. The stored 0.2 is left alone so that switching back finds it
    // again.
    EXPECT_EQ(config.GetSnapDistance(), Vec3(0.1f, 0.1f, 0));
    EXPECT_EQ(config.snapDistance.z, 0.2f);
    config.ToggleSnapPlane();
    EXPECT_EQ(config.GetSnapDistance().z, 0.2f);
}

TEST(GridConfig, TheWorldGridMeasuresNothingAndKeepsFiniteCells) {
    Stage stage;
    AlignmentManager& manager = AlignmentManager::Instance();
    // A second call has to find the manager of the first one; two managers would each hold their
    // own idea of the active grid.
    EXPECT_EQ(&AlignmentManager::Instance(), &manager);
    EXPECT_EQ(scene::FindAll<AlignmentManager>().size(), 1u);
    stage.Step(3);
    const Ref<ICoordinateProvider> world = AlignmentManager::GetDefaultProvider();
    ASSERT_TRUE(world);
    // With no activation requested, the world grid is the active one.
    EXPECT_EQ(world, AlignmentManager::GetActiveProvider());
    EXPECT_EQ(world->GetProviderId(), AlignmentManager::kWorldGridId);
    EXPECT_TRUE(AlignmentManager::HasProvider(1337));
    auto& grid = dynamic_cast<SpaceGrid&>(*world);
    EXPECT_EQ(grid.GetNode().name, "WorldGrid");
    EXPECT_EQ(room::ToolInstance::BaseName(grid.GetNode().Parent()->name), "VRAlignmentManager");
    // There is no tool mesh to measure here, so the reach stays at its least value on all three
    // axes.
    EXPECT_EQ(grid.Config().maxDistance, Vec3(0.25f));
    manager.GetNode().SetPosition({3, 1, 2});
    stage.Run(0.5s);
    // The move makes the grid follow its origin, and that update must not scale the cells by a
    // size of zero, which would leave them infinite or not a number.
    EXPECT_EQ(grid.Config().snapDistance, Vec3(0.05f));
    EXPECT_EQ(grid.Origin()->GetPosition(), Vec3(3, 1, 2));
}

TEST(SpaceGrid, SnapsWithinItsReachAndLeavesWhatIsBeyondIt) {
    // Turned 30 degrees, a little off the world's cells.
    GridFixture fixture({0.8f, 0.03f, 0.6f}, {{0.013f, 1, 0.021f}, Euler(0, 30, 0)});
    SpaceGrid& grid = *fixture.grid;
    const Node& frame = grid.Origin()->GetNode();
    // Given in the grid's own frame and counted in cells of 0.05, this is 2.36, 1.4 and -1.22, so
    // the nearest cell is (2, 1, -1), at (0.1, 0.05, -0.05).
    const AlignmentCoordinate near{frame.PointToWorld({0.118f, 0.07f, -0.061f}), Euler(3, 50, 10), {0.1f, 0.1f, 0.1f}};
    const AlignmentCoordinate snapped = grid.GetNearestCoordinate(near);
    EXPECT_LT(Distance(Utils::InverseTransformPointUnscaled(frame, snapped.Position), {0.1f, 0.05f, -0.05f}), 1e-5f);
    // Rotation snaps to the world's steps, not the grid's: 50 goes to 90. Counted from the grid's
    // 30 degrees, the remaining 20 would have gone to 0 and left the object at 30.
    EXPECT_TRUE(Near(snapped.Rotation, Euler(0, 90, 0)));
    EXPECT_EQ(snapped.BoundExtents, near.BoundExtents);

    // 0.3 m above a tray whose reach is 0.25 m there.
    const AlignmentCoordinate far{frame.Position() + Vec3(0, 0.3f, 0), Euler(3, 50, 10), {}};
    // Beyond the reach the coordinate comes back untouched, so position and rotation are compared
    // without a tolerance.
    EXPECT_EQ(grid.GetNearestCoordinate(far).Position, far.Position);
    EXPECT_EQ(grid.GetNearestCoordinate(far).Rotation, far.Rotation);

    // Matching the grid's rotation, or lying on its plane.
    grid.Config().matchRotation = true;
    // Matching takes the place of the 90-degree steps: the result is the grid's own 30 degrees.
    EXPECT_TRUE(Near(grid.GetNearestCoordinate(near).Rotation, frame.Rotation()));
    grid.Config().ToggleSnapPlane();
    const Vec3 flat = Utils::InverseTransformPointUnscaled(frame, grid.GetNearestCoordinate(near).Position);
    EXPECT_NEAR(flat.z, 0, 1e-6f);
    // Without plane snapping the same point has z index -1.
    EXPECT_EQ(grid.CellOf(near.Position).IndexZ, 0);
}

TEST(SpaceGrid, RecordsTheCellOfEachReleasedObjectAndCarriesThemAlong) {
    GridFixture fixture;
    SpaceGrid& grid = *fixture.grid;
    AlignmentManager::RequestActivation(grid);
    const Ref<VRTKAlignable> a = fixture.Block(7, {});
    const Ref<VRTKAlignable> b = fixture.Block(8, {});
    // The room's switch, which the grab takes.
    AlignmentManager::Instance().ToggleAlignmentMode(*a);

    // The bounds centre lands on a cell; the foot, 0.05 m below it, comes along.
    fixture.Release(*a, {0.112f, 0.02f, 0.033f}, Euler(0, 80, 0));
    // The centre is let go at (0.112, 0.07, 0.033), which is 2.24, 1.4 and 0.66 cells, so it goes
    // to cell (2, 1, 1). Turning about y does not shift the centre, as it lies straight above the
    // pivot.
    EXPECT_LT(Distance(a->GetBoundCenter(), {0.1f, 0.05f, 0.05f}), 1e-4f);
    EXPECT_TRUE(Near(a->GetNode().Rotation(), Euler(0, 90, 0)));
    EXPECT_TRUE(a->IsAligned);
    EXPECT_EQ(grid.AlignedObjects().at(7).Index, GridIndex(2, 1, 1));
    // The centre is at (-0.1, 0.09, 0), or 1.8 cells up, which makes the cell (-2, 2, 0).
    fixture.Release(*b, {-0.1f, 0.04f, 0});
    EXPECT_EQ(grid.TakenSpaces().size(), 2u);

    // Aligned again, the first cell is free; let go where it already is, nothing changes.
    fixture.Release(*a, {0.21f, -0.05f, 0.1f});
    EXPECT_EQ(grid.AlignedObjects().at(7).Index, GridIndex(4, 0, 2));
    // Still two: the old cell has to be given up when the object takes a new one, or this would be
    // three and the cell would look taken for good.
    EXPECT_EQ(grid.TakenSpaces().size(), 2u);
    EXPECT_FALSE(grid.TakenSpaces().contains({2, 1, 1}));

    // Twice the cell size doubles every offset; moving the tool carries them after the next check.
    grid.Config().SetSnapDistances(0.1f, 0.1f, 0.1f);
    fixture.stage.Run(0.3s);
    // The recorded index stays and the position is worked out from it anew: (4, 0, 2) times 0.1.
    EXPECT_LT(Distance(a->GetBoundCenter(), {0.4f, 0, 0.2f}), 1e-4f);
    grid.GetNode().Parent()->SetPosition({0, 0, 1});
    fixture.stage.Run(0.6s);
    EXPECT_LT(Distance(a->GetBoundCenter(), {0.4f, 0, 1.2f}), 1e-4f);
    // Cell (-2, 2, 0) times 0.1, plus the tool's move of 1 along z.
    EXPECT_LT(Distance(b->GetBoundCenter(), {-0.2f, 0.2f, 1}), 1e-4f);

    // Taken again, it is unaligned and frees its cell; released out of reach, it stays where it is.
    a->OnGrabbed();
    // Holds straight after the grab, before another frame has run.
    EXPECT_FALSE(a->IsAligned);
    EXPECT_EQ(grid.TakenSpaces().size(), 1u);
    a->GetNode().SetPosition({2, 0, 0});
    a->OnUnGrabbed();
    fixture.stage.Run(0.3s);
    EXPECT_FALSE(a->IsAligned);
    EXPECT_EQ(a->GetNode().Position(), Vec3(2, 0, 0));

    // Gone, the grid lets its objects go, and the world grid is active again.
    grid.GetNode().Parent()->Destroy();
    fixture.stage.Step(2);
    EXPECT_FALSE(b->IsAligned);
    // The object must not keep pointing to a grid that no longer exists, or its next grab or
    // release would reach for it.
    EXPECT_FALSE(b->CoordinateProvider);
    EXPECT_EQ(AlignmentManager::GetActiveProvider(), AlignmentManager::GetDefaultProvider());
}

TEST(SpaceGrid, OnlyTheManagersChoiceIsActiveAndTheModeIsTheRooms) {
    GridFixture fixture;
    Node& other = Node::Create("Other");
    other.Add<room::ToolInstance>().toolInstanceId = 42;
    graphics::AddMesh(other, graphics::shapes::Box(Vec3(0.2f)), graphics::theme::Matte(graphics::theme::kStone));
    const Ref<SpaceGrid> grid2 = other.Add<SpaceGrid>();
    fixture.stage.Step(2);
    int deactivations = 0;
    fixture.grid->OnDeactivated().Add([&] { ++deactivations; });
    AlignmentManager::RequestActivation(*fixture.grid);
    AlignmentManager::RequestActivation(*fixture.grid);
    // Asking again for the grid that is already active must not switch it off and on, which
    // listeners would see as a deactivation.
    EXPECT_EQ(deactivations, 0);
    AlignmentManager::RequestActivation(*grid2);
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(fixture.grid->IsActive());
    // The grid named here is no longer active, yet the call still falls back to the world grid.
    // Deactivating therefore also ends the choice of another grid, which is why grid2 is requested
    // again below.
    AlignmentManager::DeactivateProvider(*fixture.grid);
    EXPECT_EQ(AlignmentManager::GetActiveProvider(), AlignmentManager::GetDefaultProvider());
    AlignmentManager::RequestActivation(*grid2);
    // Unlike deactivating, removing a grid that is not active leaves the current choice alone.
    AlignmentManager::RemoveProvider(*fixture.grid);
    EXPECT_EQ(AlignmentManager::GetActiveProvider().Get(), grid2.Get());

    const Ref<VRTKAlignable> a = fixture.Block(7, {});
    const Ref<VRTKAlignable> b = fixture.Block(8, {});
    AlignmentManager::Instance().ToggleAlignmentMode(*a);
    // The toggle was made through one block, but the mode is shared: both change from OFF to
    // ONRELEASE, and a toggle through the other block turns both back.
    EXPECT_EQ(b->alignmentMode, AlignmentMode::ONRELEASE);
    AlignmentManager::Instance().ToggleAlignmentMode(*b);
    EXPECT_EQ(a->alignmentMode, AlignmentMode::OFF);
    EXPECT_EQ(AlignmentManager::GetCurrentAlignmentMode(), AlignmentMode::OFF);
    // A forced mode holds against the room's until it ends.
    a->ForceAlignmentMode(AlignmentMode::OFF);
    AlignmentManager::Instance().ToggleAlignmentMode(*b);
    EXPECT_EQ(a->alignmentMode, AlignmentMode::OFF);
    a->DisableForcedMode();
    // Ending the forced mode takes up the room's present mode, which was toggled to ONRELEASE in
    // the meantime, rather than the one in force when it began.
    EXPECT_EQ(a->alignmentMode, AlignmentMode::ONRELEASE);
}

TEST(SpaceGrid, ShowsOnePointCloudForEachHeldObjectWithTheLandingPointLit) {
    GridFixture fixture;
    SpaceGrid& grid = *fixture.grid;
    auto& points = dynamic_cast<GridPointsVisualizer&>(*grid.Visualizer());
    // Five points along each of three axes.
    EXPECT_EQ(points.InstanceCount(), 125);

    const AlignmentCoordinate held{{0.11f, 0.06f, 0.02f}, Quat(), Vec3(0.05f)};
    // The grid's own visualizer serves the first coordinate and another is added for the second,
    // so the first cloud can be examined through the reference taken above.
    grid.ShowVisuals({held, {{-0.1f, 0.05f, 0}, Quat(), Vec3(0.05f)}});
    ASSERT_EQ(grid.Visualizers().size(), 2u);
    // Returns the lit points first and the shown points second. A point counts as lit only while
    // it is active, so an amber one that is hidden does not count.
    const auto lit = [&](const GridPointsVisualizer& cloud) {
        int count = 0, shown = 0;
        for (const auto& [point, material] : cloud.Instances()) {
            shown += point->IsActiveSelf();
            count += point->IsActiveSelf() && material->MainColor() == graphics::theme::kAmber;
        }
        return std::pair(count, shown);
    };
    EXPECT_EQ(lit(points), std::pair(1, 125));
    const Node* landing = nullptr;
    for (const auto& [point, material] : points.Instances())
        if (material->MainColor() == graphics::theme::kAmber) landing = point.Get();
    ASSERT_TRUE(landing);
    // The held position is 2.2, 1.2 and 0.4 cells out, so it would land on cell (2, 1, 0).
    EXPECT_LT(Distance(landing->Position(), {0.1f, 0.05f, 0}), 1e-5f);
    // The size falls with the distance to the held position. Here that is about 0.0245, which
    // leaves 1 - 0.0245 / 0.15, or 0.837; enlarged twice by 1.65 this makes about 2.28 times
    // pointSize.
    EXPECT_NEAR(landing->LocalScale().x,
                points.pointSize * (1 - Distance(landing->Position(), held.Position) / 0.15f) * 1.65f * 1.65f, 1e-5f);

    // On its plane, a cloud has 25 points; out of reach, none is lit.
    grid.DisableVisuals();
    // Switched while nothing is shown, so the next ShowVisuals has to lay the cloud out anew: five
    // by five points in a single layer.
    grid.Config().ToggleSnapPlane();
    grid.ShowVisuals({held});
    EXPECT_EQ(lit(points).second, 25);
    grid.DisableVisuals();
    grid.ShowVisuals({{{0.013f, 0.9f, 0.021f}, Quat(), Vec3(0.05f)}});
    // 0.9 above the tray is well past the reach of 0.25, so there is no landing point to mark.
    EXPECT_EQ(lit(points).first, 0);
}

TEST(SpaceGrid, SavesItsSettingsAndObjectsAndRestoresThemInTheirCells) {
    std::string saved;
    {
        // This fixture ends with the block, taking its room along; the text is all that passes to
        // the second half of the test.
        GridFixture fixture;
        SpaceGrid& grid = *fixture.grid;
        // With nothing aligned the list is still written, as an empty array.
        EXPECT_EQ(ParseJson(grid.Serialize())["alignableIDList"].Size(), 0u);
        AlignmentManager::RequestActivation(grid);
        const Ref<VRTKAlignable> a = fixture.Block(7, {});
        AlignmentManager::Instance().ToggleAlignmentMode(*a);
        fixture.Release(*a, {0.11f, 0.02f, 0.03f});
        grid.Config().SetSnapDistances(0.1f, 0.1f, 0.1f);
        grid.Config().matchRotation = true;
        saved = grid.Serialize();
    }
    const Value json = ParseJson(saved);
    // The list holds ids only, not cells. On restoring, an object's cell therefore has to come
    // from where the object lies.
    EXPECT_EQ(json["alignableIDList"].At(0).ToInt32(), 7);
    const Value& config = json["config"];
    const std::vector<std::string> keys = {"snapDistance",
                                           "rotationSnapValues",
                                           "maxDistance",
                                           "minSnapDistance",
                                           "maxSnapDistance",
                                           "overlapThreshold",
                                           "originIsChangeable",
                                           "changeSnapDistOnResize",
                                           "matchRotation",
                                           "snapPlane",
                                           "autoCalculateDistances",
                                           "minDistance",
                                           "colliderForMaxDistance",
                                           "snapOutside",
                                           "numObjPerDirection"};
    std::vector<std::string> written;
    for (const auto& [key, value] : config.AsMap()) written.push_back(key);
    // Checks the order as well as the names, so a key that is added, dropped or moved shows up
    // here.
    EXPECT_EQ(written, keys);
    EXPECT_EQ(config["snapDistance"]["x"].ToFloat(), 0.1f);

    // The object comes after the grid, off its cell: it is put back into the cell of its bounds centre, and its
    // pivot, 0.05 m below, does not shift it.
    GridFixture fixture;
    SpaceGrid& grid = *fixture.grid;
    grid.Config().minSnapDistance = Vec3(0.02f);
    std::string older = saved;
    // 15 is the length of the replaced key. A record that names its list "idList" must be read
    // just the same.
    older.replace(older.find("alignableIDList"), 15, "idList");
    grid.Deserialize(older);
    EXPECT_TRUE(grid.Config().matchRotation);
    EXPECT_EQ(grid.Config().minSnapDistance, Vec3(0.02f)) << "the limits stay the live grid's";
    // The block is still absent during this second, so the grid has to go on searching and not
    // give up after its first look.
    fixture.stage.Run(1s);
    const Ref<VRTKAlignable> a = fixture.Block(7, {0.09f, 0.01f, -0.01f});
    ASSERT_TRUE(fixture.stage.RunUntil([&] { return !grid.IsRestoring(); }, 3s));
    fixture.stage.Run(0.4s);
    EXPECT_TRUE(a->IsAligned);
    // The centre arrives at (0.09, 0.06, -0.01), which in cells of 0.1 is 0.9, 0.6 and -0.1 and
    // goes to (1, 1, 0). Rounding the pivot's height of 0.01 instead would have chosen the layer
    // below.
    EXPECT_LT(Distance(a->GetBoundCenter(), {0.1f, 0.1f, 0}), 1e-4f);
    // Saves and restores twice, because an error of half a block in each pass could add up and
    // move the object a cell further every time.
    for (int entry = 0; entry < 2; ++entry) {
        grid.Deserialize(grid.Serialize());
        fixture.stage.Run(0.6s);
    }
    EXPECT_LT(Distance(a->GetBoundCenter(), {0.1f, 0.1f, 0}), 1e-4f) << "the same cell on every entry";

    // One that never comes: 30 tries, then a line.
    grid.Deserialize(R"({"alignableIDList":[7,99],"config":{"snapDistance":{"x":0.1,"y":0.1,"z":0.1}}})");
    // Long enough for the tries to run out. Object 7 is found, so only 99 is counted in the line.
    fixture.stage.Run(7s);
    EXPECT_TRUE(fixture.stage.log.Has("Restore Alignables not successful, still searching for 1 alignables."));
    EXPECT_TRUE(a->IsAligned);
    // What cannot be read changes nothing.
    grid.Deserialize(R"({"alignableIDList":"seven")");
    // The text breaks off before its closing brace and has a string where a list belongs; the
    // settings from the last readable record must stay in force.
    EXPECT_EQ(grid.Config().snapDistance, Vec3(0.1f));
    // Restored, it still lets go of a grid that goes.
    grid.GetNode().Parent()->Destroy();
    fixture.stage.Step(2);
    EXPECT_FALSE(a->IsAligned);
}

TEST(SpaceGrid, AnAlignmentBeforeTheObjectHasItsIdIsRecordedOnceItHasOne) {
    GridFixture fixture;
    SpaceGrid& grid = *fixture.grid;
    AlignmentManager::RequestActivation(grid);
    const Ref<VRTKAlignable> a = fixture.Block(7, {});
    const Ref<VRTKAlignable> b = fixture.Block(8, {});
    AlignmentManager::Instance().ToggleAlignmentMode(*a);
    // As a spawned object is before the master has named it.
    a->Get<room::ToolInstance>()->toolInstanceId = 0;
    // The two blocks get different placeholder ids, so that both 0 and -1 are shown to be kept out
    // of the records.
    b->Get<room::ToolInstance>()->toolInstanceId = -1;
    fixture.Release(*a, {0.1f, 0.02f, 0});
    fixture.Release(*b, {-0.1f, 0.02f, 0});
    // Aligning itself needs no id; only the record waits for one.
    EXPECT_TRUE(a->IsAligned);
    EXPECT_TRUE(grid.AlignedObjects().empty()) << "nothing under a shared id 0 or -1";
    a->Get<room::ToolInstance>()->toolInstanceId = 55;
    b->Get<room::ToolInstance>()->toolInstanceId = 56;
    // The ids are written straight into the field, so the grid has to look again by itself and
    // finds them within two frames.
    fixture.stage.Step(2);
    EXPECT_EQ(grid.AlignedObjects().size(), 2u);
    EXPECT_EQ(grid.AlignedObjects().at(55).Index, GridIndex(2, 1, 0));
    // Both objects must also reach the saved list, or they would be left out when the grid is
    // restored.
    EXPECT_EQ(ParseJson(grid.Serialize())["alignableIDList"].Size(), 2u);
}

TEST(SpaceGridControl, StepsAndFlipsLocallyWithoutAViewAndShowsThemOnItsMenu) {
    Stage stage;
    RegisterGrids();
    Node& tool = scene::Instantiate(scene::FindTemplate(kSpaceGridToolTemplate));
    // Set before the first frame runs, so the tool starts with its id in place.
    tool.Get<room::ToolInstance>()->toolInstanceId = 77;
    stage.Step(3);
    const Ref<SpaceGridControl> control = tool.GetInChildren<SpaceGridControl>();
    const Ref<SpaceGridMenu> menu = tool.GetInChildren<SpaceGridMenu>();
    SpaceGridConfig& config = control->Grid()->Config();
    using State = widgets::MenuViewItemAbstract::StateEnum;

    for (int i = 0; i < 3; ++i) menu->plusSnapDistanceButton->OnClick();
    // From 0.05, three steps of 0.05.
    EXPECT_NEAR(config.snapDistance.x, 0.2f, 1e-5f);
    menu->minusSnapDistanceButton->OnClick();
    // Minus lowers all three axes together, depth included.
    EXPECT_NEAR(config.snapDistance.z, 0.15f, 1e-5f);
    menu->togglePlaneSnapping->OnClick();
    EXPECT_TRUE(config.snapPlane);
    EXPECT_EQ(menu->planeSnapButtonAbstract->CurrentState(), State::Selected);
    menu->plusSnapDistanceButton->OnClick();
    menu->togglePlaneSnapping->OnClick();
    // While the plane was on, GetSnapDistance gave a depth of 0, so the step from 0.15 to 0.2 can
    // be seen only after switching back.
    EXPECT_NEAR(config.GetSnapDistance().z, 0.2f, 1e-5f) << "plus raised the stored depth too";
    menu->toggleActivationButton->OnClick();
    EXPECT_TRUE(control->Grid()->IsActive());
    EXPECT_EQ(menu->activationButtonAbstract->CurrentState(), State::Selected);

    // A second tool takes over: the first one's button shows it.
    Node& second = scene::Instantiate(scene::FindTemplate(kSpaceGridToolTemplate));
    second.Get<room::ToolInstance>()->toolInstanceId = 78;
    stage.Step(3);
    second.GetInChildren<SpaceGridMenu>()->toggleActivationButton->OnClick();
    // This button was not clicked: it follows the deactivation of its grid, which the other tool's
    // activation brought about.
    EXPECT_EQ(menu->activationButtonAbstract->CurrentState(), State::Normal);
    EXPECT_FALSE(control->Grid()->IsActive());

    // Disabled and enabled, the menu and the control hear each change once.
    menu->SetEnabled(false);
    menu->SetEnabled(true);
    control->SetEnabled(false);
    control->SetEnabled(true);
    int shown = 0;
    control->OnToggleMatchRotation.Add([&](bool) { ++shown; });
    menu->toggleRotationButton->OnClick();
    // Listeners added on enabling must be removed on disabling. A leftover one would handle the
    // click twice, and the two flips would cancel out and leave the button at Normal.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(menu->rotationButtonAbstract->CurrentState(), State::Selected);
    control->Grid()->SetConfig(nullptr);
    // Binding the config again announces the switches though none has changed, so a menu picks up
    // restored values without a click.
    EXPECT_EQ(shown, 2) << "a restore shows the switches again";
}

TEST(SpaceGrid, ABoxVisualiserShowsTheObjectsSizeAtItsLandingPose) {
    GridFixture fixture;
    auto& box = fixture.grid->GetNode().Add<GridBoundingBoxVisualizer>();
    // A visualiser added by hand has no template yet; the unit box can be found because the
    // fixture has registered the grids.
    box.visualizerPrefab = scene::FindTemplate(kUnitBoxTemplate);
    fixture.stage.Step();
    const AlignmentCoordinate landing{{0.1f, 0.05f, 0}, Euler(0, 90, 0), {0.1f, 0.2f, 0.3f}};
    box.Visualize(*fixture.grid, landing, landing);
    ASSERT_TRUE(box.Box());
    EXPECT_TRUE(box.Box()->IsActiveSelf());
    // Extents are half sizes, so a box of unit size has to be scaled by twice the extents.
    EXPECT_LT(Distance(box.Box()->LocalScale(), {0.2f, 0.4f, 0.6f}), 1e-6f);
    EXPECT_TRUE(Near(box.Box()->Rotation(), landing.Rotation));
    box.DisableVisuals();
    // Hidden rather than destroyed: the box must still be there to be shown again.
    EXPECT_FALSE(box.Box()->IsActiveSelf());
}

TEST(VRTKAlignable, ABlockWhoseAlignmentIsTurnedOffKeepsItsButtonDeactivated) {
    Stage stage;
    RegisterGrids();
    Node& block = scene::Instantiate(scene::FindTemplate(kAlignableBlockTemplate));
    block.Get<room::ToolInstance>()->toolInstanceId = 12;
    stage.Step(3);
    const Ref<VRTKAlignable> alignable = block.Get<VRTKAlignable>();
    const Ref<widgets::MenuViewItemAbstract> item =
        alignable->toggleButton->GetNode().GetInParents<widgets::MenuViewItemAbstract>();
    using State = widgets::MenuViewItemAbstract::StateEnum;
    // The button shows the room's mode.
    alignable->toggleButton->OnClick();
    // The click moved the room from OFF to ONRELEASE, and the item shows that as Selected.
    EXPECT_EQ(item->CurrentState(), State::Selected);
    alignable->DisableAlignment();
    EXPECT_FALSE(alignable->IsEnabled());
    EXPECT_EQ(item->CurrentState(), State::Deactivated);
    // Initialising the item again must not bring it back to its normal look while alignment is
    // turned off.
    item->OnInitialized();
    EXPECT_EQ(item->CurrentState(), State::Deactivated);
    alignable->toggleButton->OnClick();
    // A click that still worked would have toggled the room back to OFF.
    EXPECT_EQ(AlignmentManager::GetCurrentAlignmentMode(), AlignmentMode::ONRELEASE) << "its button does nothing";
}

TEST(VRTKAlignable, TheCameraTheSlotCanvasAndABroughtTimerLineUpOnAGrid) {
    GridFixture fixture;
    // Templates have to be registered before FindTemplate can look them up by name below.
    timers::Register();
    RegisterCamera();
    RegisterCanvas();
    RegisterGrids();
    AlignmentManager::RequestActivation(*fixture.grid);
    const Node& frame = fixture.grid->Origin()->GetNode();
    int id = 70;
    float x = -0.3f;
    for (const char* name : {kVirtualCameraTemplate, kCanvasToolTemplate, timers::kTimerToolTemplate}) {
        SCOPED_TRACE(name);
        Node& tool = scene::Instantiate(scene::FindTemplate(name));
        // The ids run from 71 to 73; distinct ones are needed because the grid records its objects
        // by id.
        tool.Get<room::ToolInstance>()->toolInstanceId = ++id;
        fixture.stage.Step(2);
        const Ref<VRTKAlignable> alignable = tool.Get<VRTKAlignable>();
        ASSERT_TRUE(alignable);
        // A second alignable on the same tool would answer the same grab and release.
        EXPECT_EQ(tool.GetAll<VRTKAlignable>().size(), 1u);
        // A slot's canvas stays in its slot; what hands carry has its toggle.
        EXPECT_EQ(bool(alignable->toggleButton), name != std::string(kCanvasToolTemplate));
        // Once only, for the first tool: the mode is shared, so toggling for the second as well
        // would turn alignment off again.
        if (id == 71) AlignmentManager::Instance().ToggleAlignmentMode(*alignable);

        // Let go with its box's centre a little off a cell and turned a little off a step.
        const Quat turn = Euler(0, 83, 0);
        // The tool is turned before the offset is measured, since the offset from pivot to centre
        // turns with it. Taking it off below puts the box's centre, and not the pivot, 0.012 from
        // a cell.
        tool.SetWorldPose({{}, turn});
        const Vec3 offset = alignable->GetBoundCenter() - tool.Position();
        fixture.Release(*alignable, Vec3(x + 0.012f, 0.04f, -0.021f) - offset, turn);
        EXPECT_TRUE(alignable->IsAligned);
        EXPECT_TRUE(fixture.grid->AlignedObjects().contains(id));
        const Vec3 centre = Utils::InverseTransformPointUnscaled(frame, alignable->GetBoundCenter());
        for (int axis = 0; axis < 3; ++axis) {
            // A centre on a cell is a whole number of steps from the origin; the tolerance of
            // 0.002 steps is 0.0001 in length.
            EXPECT_NEAR(centre[axis] / 0.05f, std::round(centre[axis] / 0.05f), 2e-3f) << "axis " << axis;
        }
        EXPECT_TRUE(Near(tool.Rotation(), Euler(0, 90, 0)));
        x += 0.3f;
    }
    // The tools were let go 0.3 apart, six cells from one to the next, so none may take over
    // another's place.
    EXPECT_EQ(fixture.grid->TakenSpaces().size(), 3u);
}

}  // namespace
}  // namespace atrium::test
