/*
 * Tests lists that lay out elements along an axis and let them shrink, turn and vanish in a zone
 * at either end, both by their numbers and through a view that moves nodes. `FlowList` is driven
 * by a value that runs from 0 to 1 over the whole length, `FlowListOld` by positions with an aim
 * that can snap or be thrown. With elements 0.2 wide, `FlowList` has a pitch of 0.3, from which
 * the expected positions follow.
 */
#include <gmock/gmock.h>

#include "foundation/core/flow_list/FlowListOld.h"
#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;
using scene::Node;

template <class List>
List& MakeList(int count, FlowListDirection direction = FlowListDirection::X) {
    Node& node = Node::Create("List");
    auto& list = node.Add<List>();
    list.SetDirection(direction);
    for (int i = 0; i < count; ++i) node.AddChild("Element");
    list.Init(node.Children(), std::vector(count, Vec3(0.2f)));
    return list;
}

TEST(FlowList, ElementsShrinkTurnAndVanishInTheZones) {
    Stage stage;
    auto& list = MakeList<FlowList>(11);
    EXPECT_NEAR(list.PositionMax(), 3, 1e-5);
    // Eleven elements have a length of ten pitches, 3. This value moves the list by 1.25, so
    // element 0 lies at -1.25, halfway through the left zone: half its size and turned by 45
    // degrees.
    list.SetValue(1.25f / 3);
    EXPECT_LT(Distance(list.Positions()[0], {-1.25f, 0, 0.005f}), 1e-5);
    EXPECT_NEAR(list.Scales()[0].x, 0.5, 1e-5);
    EXPECT_NEAR(list.Rotations()[0].y, -45, 1e-3);

    // At -1.6 element 0 is past the zone and has no size, so the visible ones begin with 1, at
    // -1.3; the range to visit still begins at 0.
    list.SetValue(1.6f / 3);
    EXPECT_EQ(list.Scales()[0], Vec3());
    EXPECT_EQ(std::pair(list.IndexMin(), list.IndexRangeMin()), std::pair(1, 0));
    // Far out of reach nothing is visible, hence -1, while the range to visit extends to the last
    // index, 10.
    list.SetValue(-100);
    EXPECT_EQ(std::pair(list.IndexMax(), list.IndexRangeMax()), std::pair(-1, 10));

    // Along y the elements move up as the value rises, so the first is at 1.6 and not at -1.6.
    auto& upright = MakeList<FlowList>(11, FlowListDirection::Y);
    upright.SetValue(1.6f / 3);
    EXPECT_NEAR(upright.Positions()[0].y, 1.6, 1e-5);
    EXPECT_EQ(upright.IndexMin(), 0);
}

TEST(FlowList, SnapsAndLinksItsZones) {
    Stage stage;
    auto& list = MakeList<FlowList>(3);
    // Three elements snap to 0, 0.5 and 1. The middle between two, 0.25, goes up, and values
    // outside end at the nearer end.
    for (auto [value, snapped] : {std::pair{0.2f, 0.f}, {0.25f, 0.5f}, {0.9f, 1.f}, {-0.1f, 0.f}, {1.5f, 1.f}}) {
        EXPECT_FLOAT_EQ(list.GetSnapValue(value), snapped) << value;
    }

    std::string story;
    list.OnValueChanged().Add([&] { story += "pass "; });
    list.OnOutLeftChanged().Add([&](float start) { story += fmt::format("left {} ", start); });
    list.OnOutRightChanged().Add([&](float start) { story += fmt::format("right {} ", start); });
    list.SetValue(0.0000005f);
    // Setting the left zone also sets the right one, mirrored to 0.8; the multiplier is carried
    // over unchanged.
    list.SetOutLeft(-0.8f);
    list.SetOutLeftMultiplier(0.2f);
    EXPECT_EQ(story, "pass left -0.8 pass right 0.8 pass ");
    EXPECT_EQ(list.OutRightMultiplier(), 0.2f);
}

/// A view that notes what it is told of the elements' interactivity.
struct NotingView : FlowListViewAbstract {
    std::vector<bool> told;
    void _setInteractable(bool interactable) override { told.push_back(interactable); }
};

TEST(FlowListView, AppliesPassesToTheVisibleElementsOnly) {
    Stage stage;
    Node& node = Node::Create("List");
    node.SetRotation(Euler(0, 90, 0));
    auto& list = node.Add<FlowList>();
    auto& view = node.Add<NotingView>();
    view.container = node;
    view.templates.assign(30,
                          {"Card", [](Node& card) { AddMesh(card, graphics::shapes::Quad({0.2f, 0.2f}), nullptr); }});
    // A template without a mesh adds no element: the count stays at 30.
    view.templates.push_back({"Meshless", [](Node&) {}});
    stage.Step();
    ASSERT_EQ(list.Count(), 30);
    const auto& elements = view.Elements();
    EXPECT_NEAR(elements[1]->LocalPosition().x, 0.3, 1e-5);
    EXPECT_FALSE(elements[10]->IsActive());

    // Element 29 is out of view before and after the jump, so it must not be moved at all.
    uint32_t moves = elements[29]->MoveCount();
    list.SetIndex(10);
    EXPECT_FALSE(elements[0]->IsActive());
    EXPECT_TRUE(elements[10]->IsActive());
    EXPECT_EQ(elements[29]->MoveCount(), moves);

    // In the left zone, shrunk and turned away; without scaling and turning, an element there only moves.
    EXPECT_LT(elements[6]->LocalScale().x, 1);
    EXPECT_NE(elements[6]->LocalRotation(), Quat());
    view.doScale = view.doRotate = false;
    // Centres element 11, which puts element 7 four pitches to the left, at -1.2.
    list.SetIndex(11);
    EXPECT_NEAR(elements[7]->LocalPosition().x, -1.2, 1e-5);
    EXPECT_EQ(elements[7]->LocalScale(), Vec3(1));
    EXPECT_EQ(elements[7]->LocalRotation(), Quat());

    // The list's start makes the elements interactable without telling them; a write tells them.
    EXPECT_TRUE(view.IsInteractable());
    EXPECT_TRUE(view.told.empty());
    view.SetInteractable(false);
    EXPECT_EQ(view.told, std::vector{false});

    // The zone now starts so near the centre that element 10, at -0.3, is hidden.
    list.SetOutLeft(-0.04f);
    EXPECT_FALSE(elements[10]->IsActive());
}

TEST(FlowListOld, ThrowsTwentyTimesTheLastStep) {
    Stage stage;
    auto& list = MakeList<FlowListOld>(5);
    EXPECT_FLOAT_EQ(list.Positions()[1].x, 0.5f);
    list.StartDrag();
    // The step of 0.01 is thrown twenty times as far, 0.2, and added to the position: 0.21.
    list.SetPosition(0.01f);
    list.StopDrag();
    EXPECT_FLOAT_EQ(list.Aim(), 0.21f);

    list._snap = true;
    // Five elements lie 0.25 apart on this scale, so 0.7 snaps to 0.75, the element with index 3.
    list.SetPosition(0.7f);
    EXPECT_EQ(std::pair(list.Aim(), list.AimIndex()), std::pair(0.75f, 3));
    std::pair<float, int> reported;
    list.OnAimChanged.Add([&](float aim, int index) { reported = {aim, index}; });
    list.SetPosition(1.3f);
    EXPECT_EQ(reported, std::pair(1.f, 4));
    EXPECT_EQ(list.Aim(), 1.3f) << "the aim beyond the end stays, to be pulled back by the steps";
    list.SetOutLeft(-2);
    EXPECT_EQ(list.Aim(), 1);

    // Its range of indexes to visit changes only with a pass that changes what is visible.
    list.SetValueNormalized(-1.5f);
    EXPECT_EQ(std::pair(list.IndexMax(), list.IndexRangeMax()), std::pair(2, 4));
    list.SetValueNormalized(-1.4f);
    EXPECT_EQ(std::pair(list.IndexMax(), list.IndexRangeMax()), std::pair(2, 4));
}

}  // namespace

}  // namespace atrium::core
