/*
 * Sends a controller's ray from the origin along z at a panel two metres away and records which
 * canvas events arrive there. The fixture's constructor takes the first step, so the panel has
 * been entered before a test body starts. After that a test changes the trigger, the stick or the
 * ray's rotation, steps the stage, and takes the events recorded since it last asked. A separate
 * test at the end checks which camera a canvas and the canvases below it are given.
 */
#include <gtest/gtest.h>

#include "foundation/view/camera/CaptureCamera.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/pointer/AttachCameraToCanvas.h"
#include "world/interaction/pointer/XRPointerInputModule.h"

namespace atrium::interaction {
namespace {

/// Writes down each pointer event that reaches its node.
class Recorder : public scene::Component,
                 public canvas::IHoverHandler,
                 public canvas::IPressHandler,
                 public canvas::IDragHandler,
                 public canvas::IScrollHandler {
public:
    std::vector<std::string> events;
    Vec2 lastScroll;

    void OnPointerEnter(const canvas::PointerEvent&) override { events.push_back("enter"); }
    void OnPointerExit(const canvas::PointerEvent&) override { events.push_back("exit"); }
    void OnPointerDown(const canvas::PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(const canvas::PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(const canvas::PointerEvent&) override { events.push_back("click"); }
    void OnBeginDrag(const canvas::PointerEvent&) override { events.push_back("begin-drag"); }
    void OnDrag(const canvas::PointerEvent&) override { events.push_back("drag"); }
    void OnScroll(const canvas::PointerEvent& event) override {
        events.push_back("scroll");
        lastScroll = event.scrollDelta;
    }
    // Hands over the events so far and leaves the list empty, so each check sees only what
    // happened since the one before.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class ThePointer : public testing::Test {
protected:
    ThePointer() {
        xr::PlugIn(headset);
        scene::Node::Create("Input").Add<XRInputManager>();
        scene::Node& panel = scene::Node::Create("Panel");
        panel.SetPosition({0, 0, 2});
        // The box is 0.02 thick around z = 2, so the ray meets its front at 2 - 0.01 = 1.99, the
        // line length expected when nothing is in between.
        physics::AddBoxCollider(panel, {2, 2, 0.02f});
        recorder = &panel.Add<Recorder>();
        scene::Node& ray = scene::Node::Create("Ray");
        line = &ray.Add<graphics::LineRenderer>();
        // The cursor comes before the module, whose set-up function below looks it up on the same
        // node.
        ray.Add<XRPointerLineCursor>();
        module = &ray.Add<XRPointerInputModule>([&](XRPointerInputModule& module) {
            module.cursor = ray.Get<XRPointerLineCursor>();
            module.mainCamera = &scene::Node::Create("Camera");
        });
        headset->OnVibrated.Add([this](const xr::SimulatedHeadset::Vibration& pulse) { pulses.push_back(pulse); });
        stage.Step();
    }

    // One step per call, so each call is a single frame of input.
    void Pull(float trigger) {
        headset->state.controllers.right.trigger = trigger;
        stage.Step();
    }

    float LineLength() const { return glm::distance(line->points[0], line->points[1]); }

    // Members are built in this order and destroyed in reverse: the stage is there before any node
    // is made and outlasts the references below.
    test::Stage stage;
    std::shared_ptr<xr::SimulatedHeadset> headset = std::make_shared<xr::SimulatedHeadset>();
    Ref<Recorder> recorder;
    Ref<graphics::LineRenderer> line;
    Ref<XRPointerInputModule> module;
    std::vector<xr::SimulatedHeadset::Vibration> pulses;
};

TEST_F(ThePointer, APressSendsDownAndItsReleaseUpClickAndMoveWithAPulseAndAQuietAfter) {
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{"enter"});
    EXPECT_NEAR(LineLength(), 1.99f, 1e-3f);

    Pull(0.5f);
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{"down"});
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].side, xr::Side::Right);
    EXPECT_FLOAT_EQ(pulses[0].amplitude, 1);
    EXPECT_FLOAT_EQ(pulses[0].seconds, 0.05f);
    // The trigger moves while it stays pressed. That is still the same press, so no second pulse
    // may follow.
    Pull(0.6f);
    EXPECT_EQ(pulses.size(), 1u);

    Pull(0);
    EXPECT_EQ(recorder->Take(), (std::vector<std::string>{"up", "click"}));
    // Right after a release, pulses for this controller are swallowed: this one doesn't reach the
    // device, while the same call 0.2 seconds later does.
    XRInput::SendHapticsPulse(1, XRInput::Controller::RController);
    EXPECT_EQ(pulses.size(), 1u);
    stage.Run(test::Duration(0.2));
    XRInput::SendHapticsPulse(1, XRInput::Controller::RController);
    EXPECT_EQ(pulses.size(), 2u);
}

TEST_F(ThePointer, ADragStartsOnceTheRayTurnsBeyondItsThresholdAndTheStickScrollsOnlyUpAndDown) {
    recorder->Take();
    Pull(1);
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{"down"});
    // A turn of exactly 2 degrees is still no drag, and 2.1 begins one. The last row repeats the
    // angle to show that a drag, once begun, is reported on each step even while the ray rests.
    for (auto [yaw, expected] : {std::pair{2.f, std::vector<std::string>{}},
                                 {2.1f, std::vector<std::string>{"begin-drag", "drag"}},
                                 {2.1f, std::vector<std::string>{"drag"}}}) {
        module->GetNode().SetRotation(Euler(0, yaw, 0));
        stage.Step();
        EXPECT_EQ(recorder->Take(), expected) << yaw;
    }
    // Ends the drag and throws its closing events away, so only the stick can fill the list from
    // here on.
    Pull(0);
    recorder->Take();

    headset->state.controllers.right.stick = {0.3f, 0};
    stage.Step();
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{});
    headset->state.controllers.right.stick = {0, 0.3f};
    stage.Step();
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{"scroll"});
    EXPECT_EQ(recorder->lastScroll, Vec2(0, 0.3f));
}

// The wall has no event handlers but still blocks: the panel behind it hears an exit, and the line
// ends at the wall's front, 1 - 0.01 = 0.99. With nothing in its way the line is 10 long.
TEST_F(ThePointer, AWallWithoutHandlersStopsTheRayAndTheHoveredPanelIsLeft) {
    recorder->Take();
    scene::Node& wall = scene::Node::Create("Wall");
    wall.SetPosition({0, 0, 1});
    physics::AddBoxCollider(wall, {2, 2, 0.02f});
    stage.Step();
    EXPECT_EQ(recorder->Take(), std::vector<std::string>{"exit"});
    EXPECT_NEAR(LineLength(), 0.99f, 1e-3f);

    wall.DestroyNow();
    module->GetNode().SetRotation(Euler(0, 180, 0));
    stage.Step();
    EXPECT_FLOAT_EQ(LineLength(), 10);
}

TEST(AttachCameraToCanvasTest, TheCanvasAndThoseBelowTakeTheCameraAndALockedOneTheCaptureCamera) {
    for (bool isLocked : {false, true}) {
        test::Stage stage;
        scene::Node& eye = scene::Node::Create("Main");
        eye.tag = "MainCamera";
        auto& main = eye.Add<graphics::Camera>();
        auto& capture = scene::Node::Create("Capture").Add<graphics::Camera>();
        // The capture camera is disabled, and a locked canvas has to take it all the same.
        capture.SetEnabled(false);
        view::CaptureCamera::Camera() = &capture;
        canvas::Canvas& panel = canvas::AddCanvas(scene::Node::Create("Panel"), "Canvas", {300, 200});
        canvas::Canvas& inner = canvas::AddCanvas(panel.GetNode(), "Inner", {100, 100});
        // The inner canvas is inactive, so this also checks that the search below the panel
        // includes inactive nodes.
        inner.GetNode().SetActive(false);
        panel.GetNode().Add<AttachCameraToCanvas>().isLocked = isLocked;
        stage.Step(3);
        Ref<graphics::Camera> expected = isLocked ? &capture : &main;
        EXPECT_EQ(panel.eventCamera, expected);
        EXPECT_EQ(inner.eventCamera, expected);
    }
}

}  // namespace
}  // namespace atrium::interaction
