/*
 * Plays a user's hands against a carousel with a touch bar and a scroll bar, and checks the list's
 * value after each move. The fixture builds the carousel and then the rig, and `Reach` puts a
 * fingertip on a control before a test presses or drags. The tests cover throwing and snapping,
 * which of two controls holds the list, and the plain touch bar that needs no press.
 */
#include <gmock/gmock.h>

#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "world/widgets/carousel/Carousel.h"

namespace atrium::widgets {

namespace {

using namespace test;
using scene::Node;

void BuildCarousel(Node& root) {
    root.SetLocalPosition({0, 1.4f, 0.6f});
    root.Add<core::FlowList>();
    // 21 elements make 20 steps, so one step is 0.05 of the list's value, and the whole run is 6
    // long.
    root.Add<core::FlowListViewAbstract>().templates.assign(
        21, {"Card", [](Node& card) { graphics::theme::AddCard(card, "Face", {0.2f, 0.2f}); }});
    AddCarouselControls(root, {.handTag = toolkit::kFingertipTag});
}

/// 21 elements, 0.3 apart.
struct CarouselTest : testing::Test {
    // Runs after the members below are set up, so the carousel is there before the rig.
    CarouselTest() {
        scene::Build("Rig", toolkit::BuildBasicRig);
        user.Step(2);
    }

    void Reach(Node& control, float x, Side side = Side::Right) {
        user.MoveFingertipTo(control.Position() + kRight * x, side, 0);
        user.Step(3);
    }

    /// A debug build, which logs a scroll bar's press.
    Stage stage{{.isDebugBuild = true}};
    Puppet user{[this] { stage.Step(); }};
    Node& root = scene::Build("Carousel", BuildCarousel);
    Node &touchBar = *root.Find("TouchBar"), &scrollbar = *root.Find("Scrollbar");
    core::FlowList& list = *root.Get<core::FlowList>();
    core::FlowListViewAbstract& view = *root.Get<core::FlowListViewAbstract>();
};

TEST_F(CarouselTest, ThrownListGlidesAndSnapsWhileASecondHandWaits) {
    Reach(touchBar, 0.5f);
    user.MoveHandBy(kRight * -0.1f);
    EXPECT_EQ(list.GetValue(), 0) << "touching alone does nothing";

    user.Press(Button::Trigger);
    user.MoveHandBy({-0.6f, 0.5f, 0});
    // 0.6 of a run of 6 is 0.1. The 0.5 upwards counts for nothing.
    EXPECT_NEAR(list.GetValue(), 0.1, 1e-3);
    EXPECT_FALSE(view.IsInteractable());

    Reach(scrollbar, 0.8f, Side::Left);
    user.Press(Button::Trigger, Side::Left);
    user.MoveHandBy(kRight * -0.2f, Side::Left);
    EXPECT_NEAR(list.GetValue(), 0.1, 1e-3);
    EXPECT_FALSE(stage.log.Has("SCrollBar INDEX PRESSED"));

    // 20 times a last move of 0.04 is 0.8 further, and the nearest element to that is the sixth.
    user.Headset().state.controllers.right.aimPose.position.x -= 0.04f;
    user.Headset().state.controllers.right.gripPose.position.x -= 0.04f;
    // The poses are shifted and the trigger let go before a single step, so the last move and the
    // release fall into the same frame.
    user.Headset().SetButton(Side::Right, Button::Trigger, false);
    user.Step();
    // 0.6 and 0.8 make 1.4, or 4.67 elements, which rounds to index 5 at a value of 0.25. The
    // first step covers 0.075 of the 0.15 in between.
    EXPECT_NEAR(list.GetValue(), 0.1 + 0.15 * 0.075, 1e-3);
    user.Wait(3);
    EXPECT_EQ(list.GetValue(), list.GetNormalizedValueForIndex(5));
    EXPECT_TRUE(view.IsInteractable());
    // At a value of 0.25 the knob stands a quarter of its 1.88 travel left of the middle.
    EXPECT_NEAR(scrollbar.Find("Knob")->Position().x, -0.25 * (2 - 0.12), 1e-4);
}

TEST_F(CarouselTest, OnlyTheHolderGivesUpControlAlsoWhenDisabled) {
    FlowListUi& arbiter = *root.Get<FlowListUi>();
    Reach(touchBar, -0.5f, Side::Left);
    Reach(scrollbar, 0);
    user.Press(Button::Trigger);
    EXPECT_NEAR(list.GetValue(), 0.5, 1e-3);
    EXPECT_EQ(stage.log.Count("**** SCrollBar INDEX PRESSED: False"), 1);

    // The left hand only touched its bar, so its leaving must not free the list that the right
    // hand holds.
    user.RestHand(Side::Left);
    user.Step(3);
    EXPECT_TRUE(arbiter.HasActiveScroll());

    // Checked without a step in between: switching the holder off must itself give up control.
    scrollbar.SetActive(false);
    EXPECT_FALSE(arbiter.HasActiveScroll());
    EXPECT_TRUE(view.IsInteractable());
}

TEST_F(CarouselTest, PlainControlsFollowTheZonesAndNeedNoPress) {
    ASSERT_TRUE(touchBar.GetInChildren<graphics::LineRenderer>(scene::Search::All));
    touchBar.Get<FlowListUiOVRTouchBar>()->DestroyNow();
    user.Step();
    EXPECT_FALSE(touchBar.GetInChildren<graphics::LineRenderer>(scene::Search::All)) << "the hand's line goes with it";
    touchBar.Add<FlowListUiTouchBar>().TriggerTag = toolkit::kFingertipTag;
    list.SetOutLeft(-0.8f);
    EXPECT_FLOAT_EQ(touchBar.LocalScale().x, 1.6f);
    EXPECT_FLOAT_EQ(root.Find("Scaler/RightHandle")->LocalPosition().x, 0.8f);

    Reach(touchBar, 0.3f);
    // 0.33 of 6 is 1.1 elements. Once the finger is drawn back out of the bar, the list settles on
    // index 1.
    user.MoveHandBy(kRight * -0.33f);
    user.MoveHandBy(kForward * -0.3f);
    user.Wait(3);
    EXPECT_EQ(list.GetValue(), list.GetNormalizedValueForIndex(1));
}

}  // namespace

}  // namespace atrium::widgets
