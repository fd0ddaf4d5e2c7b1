/*
 * Checks the room tools' small helpers and scenery props one at a time on a local stage, without
 * the simulation of several users. The tests build their nodes in code, set fields in the callback
 * given to Add, and step or run the stage where a component needs frames to act. They then compare
 * public state, log entries or shader globals with numbers worked out by hand. Order matters
 * within a test, since later checks often build on the state that earlier calls left behind.
 */
#include <gtest/gtest.h>

#include "platform/graphics/PropertyBlock.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/LogWatch.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/developer/DeveloperScripts.h"
#include "tools/room_tools/helpers/SceneHelpers.h"
#include "tools/room_tools/helpers/Water.h"
#include "tools/room_tools/scenery/SceneProps.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/widgets/status/Indicators.h"

namespace atrium::test {
namespace {

using namespace room_tools;
using scene::Node;

TEST(Helpers, AnOceanKeepsToTheMostVerticesAMeshHoldsAndItsRingsSpreadByTheBias) {
    Stage stage;
    LogWatch log;
    log.Watch("sea");
    // Both cases must end at 254 vertices a side, 64516 in all. 300 asked for outright is cut down
    // with a warning; 200 with the flag is raised to the same size without one.
    for (const auto& [resolution, useMax, warned] : {std::tuple(300, false, true), std::tuple(200, true, false)}) {
        Node& node = Node::Create("Sea");
        auto& ocean = node.Add<Ocean>([&](Ocean& each) {
            each.m_resolution = resolution;
            each.m_useMaxResolution = useMax;
            each.m_bias = 0.5f;
        });
        stage.Step();
        ASSERT_TRUE(ocean.Grid());
        EXPECT_EQ(ocean.Grid()->name, "Ocean Grid");
        const auto mesh = ocean.Grid()->Get<graphics::MeshRenderer>()->mesh;
        EXPECT_EQ(mesh->VertexCount(), 254 * 254) << resolution;
        EXPECT_EQ(log.Has("Grid resolution set to high"), warned);
        EXPECT_TRUE(log.Has("bias must not be less than 1, changing to 1"));
        EXPECT_EQ(ocean.m_bias, 1) << "and the rings are even";
        // 254 vertices a side leave 253 gaps, so with the bias corrected from 0.5 to 1 vertex 127
        // lies 127/253, about 0.502, from the origin. A bias still in effect would shift it.
        EXPECT_NEAR(Length(mesh->positions[127]), 127.f / 253, 1e-5f);
        // Without this the second case would find the first one's warning and fail.
        log.entries.clear();
        node.DestroyNow();
    }
}

TEST(Helpers, RoundsToTheEvenStepAndFlipsThroughItsFramesInTurn) {
    // Both values are ties: 22.5/15 is 1.5 and goes up to 2, while 37.5/15 is 2.5 and goes down to
    // 2, so both give 30. Rounding halves up would give 45 for the second.
    EXPECT_EQ(AlignOjectToWorld::Round({22.5f, 37.5f, 0}, 15), Vec3(30, 30, 0));
    // 0.12/0.05 is 2.4, which rounds to 2 steps, or 0.1. The tolerance is for the float product.
    EXPECT_NEAR(AlignOjectToWorld::Round({0.12f, 0, 0}, 0.05f).x, 0.1f, 1e-6f);

    Stage stage;
    Node& node = Node::Create("Book");
    auto& book = node.Add<widgets::LoadingIndicator>([](widgets::LoadingIndicator& each) {
        for (int i = 0; i < 4; ++i) each.loadingTextures.push_back(graphics::Texture::White());
        each.material = std::make_shared<graphics::Material>();
    });
    std::vector<size_t> shown;
    // Five runs over four textures: each run moves on by one frame, and the fourth wraps from 3 to
    // 0.
    for (int i = 0; i < 5; ++i) {
        stage.Run(0.12s);
        shown.push_back(book.Frame());
    }
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 0, 1}));
}

TEST(Helpers, ProximitySlotsCountUpToTheHighestInUse) {
    Stage stage;
    Node::Create("Tracker").Add<interaction::ProximityTracker>();
    // Gives -1 when the global is missing or not a float, so that "never written" can be told from
    // a count of 0.
    const auto count = [] {
        const auto* value = std::get_if<float>(graphics::ShaderGlobals().Find("_ProximityCount"));
        return value ? int(*value) : -1;
    };
    interaction::ProximityTracker::UpdateProximityPoint(0, {1, 0, 0}, kForward, 0.1f);
    interaction::ProximityTracker::UpdateProximityPoint(3, {2, 0, 0}, kForward, 0.1f);
    // Slot 10 is ignored. The count is the highest used index plus one, so slot 3 makes it 4 even
    // though 1 and 2 are empty.
    interaction::ProximityTracker::UpdateProximityPoint(10, {2, 0, 0}, kForward, 0.1f);
    EXPECT_EQ(count(), 4);
    // Removal counts again from the contents: slots 1 and 2 are empty, so the count falls from 4
    // straight to 1.
    interaction::ProximityTracker::RemoveProximityPoint(3);
    EXPECT_EQ(count(), 1);
    // An update raises the count by index alone, without looking at the values: slot 2 gives 3
    // although all it holds is zeros.
    interaction::ProximityTracker::UpdateProximityPoint(2, {}, {}, 0);
    EXPECT_EQ(count(), 3) << "written, it counts";
    interaction::ProximityTracker::RemoveProximityPoint(0);
    EXPECT_EQ(count(), 0) << "recounted, a point at the origin without a radius is empty";
}

TEST(Props, TheRangerMovesOnlyTheIdsOutsideItsRange) {
    Stage stage;
    Node& root = Node::Create("Props");
    std::vector<Ref<relay::View>> views;
    // 600 and 1000 lie inside the range, 1000 included, and stay. 3 and 1200 are renumbered in
    // order from 500 up, to 500 and 501.
    for (const int id : {3, 600, 1200, 1000}) {
        views.push_back(
            root.AddChild(fmt::format("View {}", id)).Add<relay::View>([id](relay::View& view) { view.sceneId = id; }));
    }
    auto& ranger = root.Add<PhotonViewRanger>();
    ranger.UpdateValues();
    std::vector<int> ids;
    for (const auto& view : views) ids.push_back(view->sceneId);
    EXPECT_EQ(ids, (std::vector<int>{500, 600, 501, 1000}));
}

TEST(Props, AProductOutsideTheListShowsNoneAndATreeBeyondItsLooksShowsTheLast) {
    Stage stage;
    Node& counter = Node::Create("Counter");
    counter.Add<relay::View>();
    auto& switcher = counter.Add<ProductSwitcher>();
    for (int i = 0; i < 3; ++i) switcher.objectList.push_back(counter.AddChild(fmt::format("Product {}", i)));
    stage.Step();
    switcher.SetProduct(1);
    EXPECT_TRUE(switcher.objectList[1]->IsActiveSelf());
    // 7 is past the end and -1 before the start. The first comes while product 1 is showing, so it
    // must hide that one and not merely ignore the call.
    for (const int index : {7, -1}) {
        switcher.SetProduct(index);
        EXPECT_TRUE(
            std::ranges::none_of(switcher.objectList, [](const Ref<Node>& each) { return each->IsActiveSelf(); }));
    }
    switcher.SwitchProduct(Node::Create("Stranger"));
    EXPECT_TRUE(std::ranges::none_of(switcher.objectList, [](const Ref<Node>& each) { return each->IsActiveSelf(); }));

    Node& tree = Node::Create("Tree");
    tree.Add<relay::View>();
    auto& props = tree.Add<ChristmasTree>([](ChristmasTree& each) {
        each.lightTextures = {graphics::Texture::White(), graphics::Texture::Black()};
        each.colors = {kWhite, kBlack};
    });
    stage.Step();
    // With two textures the last index is 1, so 9 is clamped to it instead of wrapping or reading
    // past the list.
    props.CycleTexture(9);
    EXPECT_EQ(props.textureIndex, 1);
    EXPECT_GE(props.switchRate, 0.2f);
    EXPECT_LE(props.switchRate, 0.45f);
}

}  // namespace
}  // namespace atrium::test

namespace atrium::test {
namespace {

TEST(DeveloperScripts, TheSpawnerWaitsForADriverThenFillsItsGridFourFramesApart) {
    Stage stage;
    // An empty template is enough, because the spawner finds its figure by this name and the test
    // only counts.
    scene::RegisterTemplate("Test/Figure", [](scene::Node&) {});
    scene::Node& place = scene::Node::Create("Spawner");
    auto& spawner =
        place.Add<room_tools::Spawner>([](room_tools::Spawner& each) { each.avatarPrefab = "Test/Figure"; });
    stage.Run(3s);
    EXPECT_EQ(spawner.Spawned(), 0) << "No driver yet";
    scene::Node::Create("Driver").Add<room_tools::AvatarDriverStandIn>();
    EXPECT_TRUE(stage.RunUntil([&] { return spawner.Spawned() > 0; }, 3s));
    // The wait above ends once the first figure is there. The other 24 of the 25 come four frames
    // apart, which takes 4 * 24 = 96 frames.
    stage.Step(4 * 24);
    EXPECT_EQ(spawner.Spawned(), 25);

    auto& points = scene::Node::Create("Points").Add<room_tools::ByteArrayTest>();
    stage.Run(1.5s);
    EXPECT_GE(points.Writes(), 20);
    EXPECT_EQ(points.stream.size(), 80 * sizeof(drawing::HitDataPoint));
    // The stream holds the 80 points at their full size; with true as the last argument ToArray
    // must return fewer bytes than that.
    const Bytes packed = room_tools::ByteArrayTest::ToArray(points.list, points.stream, true);
    EXPECT_LT(packed.size(), points.stream.size());
}

}  // namespace
}  // namespace atrium::test
