/*
 * Runs the input layer against a simulated headset whose state the tests write directly. A change
 * to that state shows in the readings after the stage has been stepped or, where a test holds a
 * backend itself, after its UpdateState has run, so nearly each check follows such a call. The
 * display id given to the headset decides which of two controller backends is exercised, and
 * several tests repeat one body for both. Each test or table row makes its own stage. The last
 * three tests need no headset: they cover the rig's shared instance, role-dependent enabling and
 * button colours.
 */
#include <gtest/gtest.h>

#include "foundation/session/SessionManager.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"
#include "world/interaction/buttons/Appearances.h"
#include "world/interaction/buttons/Button.h"
#include "world/interaction/buttons/UserRoleToggle.h"
#include "world/interaction/input/Controllers.h"
#include "world/interaction/input/Hands.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::interaction {

TEST(XRInputLayer, AHeadsetThatComesLateIsStillReadAndARemovedHandIsNotTracked) {
    test::Stage stage;
    // The manager takes its first step with no headset plugged in, which is what makes it log the
    // fallback. The rest of the test shows that this first choice doesn't keep a later headset
    // from being read.
    scene::Node::Create("Input").Add<XRInputManager>();
    stage.Step();
    EXPECT_TRUE(stage.log.Has("XR Input as fallback!"));

    auto headset = std::make_shared<xr::SimulatedHeadset>();
    xr::PlugIn(headset);
    headset->Start();
    headset->state.controllers.right.trigger = 1;
    headset->ShowHand(xr::Side::Left, {{-0.2f, 1.2f, 0.3f}, {}});
    stage.Step(2);
    EXPECT_TRUE(XRInput::Get(XRInput::Button::IndexTrigger, XRInput::Controller::RController));
    EXPECT_TRUE(XRInput::HandOn(xr::Side::Left).currentState.IsTracked);

    // The hand's arrival was given two steps, but its removal has to show after one, so a stale
    // pose isn't reported as tracked.
    headset->HideHand(xr::Side::Left);
    stage.Step();
    EXPECT_FALSE(XRInput::HandOn(xr::Side::Left).currentState.IsTracked);
}

namespace {

// Plugs in a headset and hands it back, so that the caller can go on changing its state through
// the shared pointer. The default id contains "OpenXR"; tests that compare the backends pass
// "OpenXR" or "Other" instead.
std::shared_ptr<xr::SimulatedHeadset> PlugInHeadset(std::string displayId = "Simulated OpenXR Display") {
    auto headset = std::make_shared<xr::SimulatedHeadset>();
    // The id is in place before the headset is plugged in, so nothing can pick a backend by an
    // earlier name.
    headset->facts.displayId = std::move(displayId);
    xr::PlugIn(headset);
    return headset;
}

}  // namespace

// Follows one backend object from a stopped display to a running one. No manager is added here, so
// the test calls UpdateState itself and can look at the object between the calls.
TEST(ControllerBackends, TheActionsWaitForARunningDisplayAndAreNamedAndBoundByTheTable) {
    test::Stage stage;
    auto headset = PlugInHeadset();
    // With the display stopped, an update has to leave the backend as it was: not connected, not
    // initialized, and without the log line that marks the creation of the actions.
    headset->Stop();
    XRInput::ControllerOpenXR left(XRInput::Controller::LController);
    left.UpdateState();
    EXPECT_FALSE(left.currentState.IsConnected);
    EXPECT_FALSE(left.IsInitialized());
    EXPECT_FALSE(stage.log.Has("Init openxr actions"));

    headset->Start();
    stage.Step();
    left.UpdateState();
    // An assertion, not an expectation, because the next lines dereference the action map; going
    // on without an initialized backend would read through a null pointer.
    ASSERT_TRUE(left.IsInitialized());
    EXPECT_TRUE(stage.log.Has("Init openxr actions"));
    const xr::InputActionMap& map = *left.ActionMap();
    EXPECT_EQ(map.Name(), "OpenXRController LeftHand");
    EXPECT_TRUE(map.IsEnabled());
    std::vector<std::string> names;
    for (const xr::InputAction& action : map.Actions()) names.push_back(action.Name());
    // The whole list is compared, so a renamed, added or reordered action fails. The order also
    // matters to the two binding checks below, which pick actions by their place: counted from 0,
    // place 1 is "One Button" and place 14 is "HandTrigger Axis1D".
    EXPECT_EQ(names, (std::vector<std::string>{"isTracked Bool", "One Button", "Two Button", "Thumbstick Button",
                                               "Start Button", "IndexTrigger Button", "HandTrigger Button", "One Touch",
                                               "Two Touch", "Thumbstick Touch", "IndexTrigger Touch", "ThumbRest Touch",
                                               "IndexTrigger Axis1D", "IndexTriggerCurl Axis1D", "HandTrigger Axis1D",
                                               "Thumbstick Axis2D"}));
    EXPECT_EQ(map.Actions()[1].Binding(), "<XRController>{LeftHand}/{primaryButton}");
    EXPECT_EQ(map.Actions()[14].Binding(), "<XRController>{LeftHand}/{grip}");

    // Connected but not tracked: the tracking action reads 0.
    headset->state.controllers.left.isTracked = false;
    stage.Step();
    left.UpdateState();
    EXPECT_TRUE(left.currentState.IsConnected);
    EXPECT_FALSE(left.currentState.IsTracked);
}

// Checks the complete button and touch masks for pulls and stick positions around the thresholds.
// A pull of 0.5 already counts as a press in both backends. At 0.05 the backends differ: "Other"
// reports a touch of the grip, though not of the index trigger, while "OpenXR" reports neither.
TEST(ControllerBackends, PullsAndTheStickCountFromTheirThresholdsInEachBackend) {
    using enum XRInput::Button;
    struct Case {
        const char* displayId;
        float trigger, grip;
        Vec2 stick;
        // The expected masks are whole words, not single bits, so a bit that is set by mistake
        // fails the row just as a lost one does.
        uint32_t buttons, touches;
    };
    constexpr uint32_t kTriggerTouch = uint32_t(XRInput::Touch::IndexTrigger);
    constexpr uint32_t kGripTouch = uint32_t(XRInput::Touch::HandTrigger);
    for (auto [displayId, trigger, grip, stick, buttons, touches] : {
             // A half pull of the index trigger alone gives both its button bit and its touch bit.
             // The stick rows further down expect two direction bits at once, since each axis is
             // judged by itself: {0.5, -0.5} is right and down.
             Case{"OpenXR", 0.5f, 0, {}, uint32_t(IndexTrigger), kTriggerTouch},
             Case{"OpenXR", 0.05f, 0.05f, {}, 0, 0},
             Case{"Other", 0.05f, 0.05f, {}, 0, kGripTouch},
             Case{"Other", 0.5f, 0.5f, {}, uint32_t(IndexTrigger) | uint32_t(HandTrigger), kTriggerTouch | kGripTouch},
             Case{"OpenXR", 0, 0, {0.5f, -0.5f}, uint32_t(ThumbstickRight) | uint32_t(ThumbstickDown), 0},
             Case{"Other", 0, 0, {-0.5f, 0.5f}, uint32_t(ThumbstickLeft) | uint32_t(ThumbstickUp), 0},
         }) {
        test::Stage stage;
        auto headset = PlugInHeadset(displayId);
        // A reference into the headset's own state, so the three writes below are what the backend
        // reads on its next update.
        auto& controller = headset->state.controllers.right;
        controller.trigger = trigger;
        controller.grip = grip;
        controller.stick = stick;
        scene::Node::Create("Input").Add<XRInputManager>();
        stage.Step(2);
        const auto& state = XRInput::RightController().currentState;
        EXPECT_EQ(state.Buttons, buttons) << displayId << " " << trigger << " " << grip;
        EXPECT_EQ(state.Touches, touches) << displayId << " " << trigger << " " << grip;
        // The analogue grip passes through unchanged even where it is too small to count: a grip
        // of 0.05 sets no button but still reads 0.05.
        EXPECT_FLOAT_EQ(state.HandTrigger, grip);
    }
}

// The touch of a thumb button shows on the first step after it goes down, while the press shows on
// the third. Code that waits for a press therefore has to allow for two more updates than code
// that waits for the touch.
TEST(ControllerBackends, AThumbsPressCountsTwoUpdatesAfterItsTouchAndTheOlderDevicesReportTheirOwnFeatures) {
    for (const char* displayId : {"OpenXR", "Other"}) {
        test::Stage stage;
        auto headset = PlugInHeadset(displayId);
        headset->state.controllers.left.battery = 0.456f;
        scene::Node::Create("Input").Add<XRInputManager>();
        // One step before the button goes down, so that the connecting of the controller isn't
        // counted among the three frames recorded below.
        stage.Step();
        headset->SetButton(xr::Side::Left, xr::Button::Primary, true);
        headset->SetButton(xr::Side::Left, xr::Button::ThumbRest, true);
        std::vector<bool> pressed, touched;
        for (int frame = 0; frame < 3; ++frame) {
            stage.Step();
            pressed.push_back(XRInput::Get(XRInput::Button::One, XRInput::Controller::LController));
            touched.push_back(XRInput::Get(XRInput::Touch::One, XRInput::Controller::LController));
        }
        EXPECT_EQ(pressed, (std::vector{false, false, true})) << displayId;
        EXPECT_EQ(touched, (std::vector{true, true, true})) << displayId;
        // Compared through a string_view because displayId is a plain character pointer, and == on
        // two of those would compare addresses instead of text.
        bool isLegacy = std::string_view(displayId) == "Other";
        // Only the older interface reads the thumb rest and the battery.
        EXPECT_EQ(XRInput::Get(XRInput::Touch::ThumbRest, XRInput::Controller::LController), isLegacy);
        // The charge is cut to whole percent, not rounded: 0.456 gives 45 where rounding would
        // give 46. The other backend leaves the field at 0.
        EXPECT_EQ(XRInput::LeftController().currentState.BatteryPercentRemaining, isLegacy ? 45 : 0);
    }
}

TEST(ControllerBackends, PulsesGoToTheDeviceOrAreLoggedAsMissing) {
    for (const char* displayId : {"OpenXR", "Other"}) {
        test::Stage stage;
        auto headset = PlugInHeadset(displayId);
        std::vector<xr::SimulatedHeadset::Vibration> pulses;
        // Each vibration the device receives is written down, which lets the test tell a pulse
        // that was sent from one that was only asked for.
        headset->OnVibrated.Add([&](const xr::SimulatedHeadset::Vibration& pulse) { pulses.push_back(pulse); });
        scene::Node::Create("Input").Add<XRInputManager>();
        stage.Step();
        XRInput::SendHapticsPulse(1, XRInput::Controller::RController, 0.03f);
        // Cancelling reaches the device as a vibration of its own with amplitude 0. That is why
        // two entries are expected after one pulse and one cancel.
        XRInput::CancelHapticsPulse(XRInput::Controller::RController);
        ASSERT_EQ(pulses.size(), 2u) << displayId;
        EXPECT_EQ(pulses[0].side, xr::Side::Right);
        // The older interface buzzes for a second whatever was asked.
        EXPECT_FLOAT_EQ(pulses[0].seconds, std::string_view(displayId) == "Other" ? 1 : 0.03f);
        EXPECT_FLOAT_EQ(pulses[1].amplitude, 0);

        // Once the controller is gone, neither backend sends anything, so the count stays at 2.
        // Only "OpenXR" logs a message about it.
        headset->state.controllers.right.isConnected = false;
        stage.Step();
        XRInput::SendHapticsPulse(1, XRInput::Controller::RController);
        EXPECT_EQ(pulses.size(), 2u);
        EXPECT_EQ(stage.log.Has("The rumble controller is null"), std::string_view(displayId) == "OpenXR");
    }
}

// A pinch counts only above 0.5: exactly 0.5 gives nothing and 0.51 gives the index bit. The index
// finger is bit 1 and the middle finger bit 2, so 0.9 and 0.8 together give 3.
TEST(HandBackends, PinchesCountAboveHalfAndTheFirstRunningFrameStillReportsNothing) {
    struct Case {
        float index, middle;
        uint32_t pinches;
    };
    for (auto [index, middle, pinches] : {Case{0.5f, 0, 0}, Case{0.51f, 0, 1}, Case{0.9f, 0.8f, 3}, Case{0, 0.8f, 2}}) {
        test::Stage stage;
        auto headset = PlugInHeadset();
        headset->facts.hasHandTracking = true;
        headset->ShowHand(xr::Side::Right, {});
        headset->state.hands.right.pinches = {0, index, middle, 0, 0};
        // Stopped before the manager's first step, so the hand object exists but isn't
        // initialized. This makes the frame of its start-up observable.
        headset->Stop();
        scene::Node::Create("Input").Add<XRInputManager>();
        stage.Step();
        ASSERT_TRUE(XRInput::RightHand());
        // A reference, so the checks after each later step read the current state and not a copy
        // taken here.
        const XRInput::HandState& right = XRInput::RightHand()->currentState;
        EXPECT_FALSE(XRInput::RightHand()->initialized);
        headset->Start();
        stage.Step();
        EXPECT_TRUE(XRInput::RightHand()->initialized);
        // The first running frame is spent on initializing. The hand is shown and pinching
        // already, yet it is reported as connected only from the next step on.
        EXPECT_FALSE(right.IsConnected);
        EXPECT_FALSE(XRInput::GetPinchStart(XRInput::HandFinger::Index, XRInput::Hand::RHand));

        stage.Step();
        EXPECT_TRUE(right.IsTracked);
        EXPECT_EQ(right.Pinches, pinches) << index << " " << middle;
        EXPECT_EQ(XRInput::Get(XRInput::HandFinger::Ring, XRInput::Hand::RHand), pinches != 0);
        EXPECT_EQ(XRInput::Get(XRInput::HandFinger::Index, XRInput::Hand::RHand), (pinches & 1) != 0);
        EXPECT_FALSE(XRInput::Get(XRInput::HandFinger::Thumb, XRInput::Hand::RHand));
    }
}

TEST(HandBackends, TheGripIsWrittenFromTheWristWithTheHandsOffsets) {
    test::Stage stage;
    auto headset = PlugInHeadset();
    headset->facts.hasHandTracking = true;
    headset->ShowHand(xr::Side::Right, {});
    // Only the validity of the wrist is given and its pose keeps the defaults, so the grip
    // expected below is the hand's own offset with nothing added.
    headset->state.hands.right[xr::Joint::Wrist] = {.isValid = true};
    stage.Step();
    XRInput::HandMeta right(XRInput::Hand::RHand);
    // Two updates, as the first running one only initializes the hand and the second one reads it.
    right.UpdateState();
    right.UpdateState();
    ASSERT_TRUE(right.CurrentHandDevice());
    const auto& device = *right.CurrentHandDevice();
    EXPECT_NEAR(glm::distance(device.gripPosition, Vec3(-0.0042418805f, -0.020539848f, 0.081760332f)), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(device.gripRotation * kForward, kForward), 0, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1 and its sign is ignored. A quarter turn about z also leaves the forward axis
    // where it was, in agreement with the check above.
    EXPECT_NEAR(std::abs(glm::dot(device.gripRotation, Euler(0, 0, 90.f))), 1, 1e-5f);

    // A headset without hand tracking has no hands to report.
    headset->facts.hasHandTracking = false;
    XRInput::HandMeta left(XRInput::Hand::LHand);
    left.UpdateState();
    left.UpdateState();
    EXPECT_FALSE(left.currentState.IsConnected);
}

// The second rig takes over the shared instance on being added. When the first one ends
// afterwards, it may clear that record only if it still names itself, or the living rig would be
// lost.
TEST(XRRigRecord, TheOldRigsEndLeavesTheNewOneInPlace) {
    test::Stage stage;
    scene::Node& old = scene::Node::Create("Old");
    old.Add<XRRig>();
    auto& young = scene::Node::Create("Young").Add<XRRig>();
    old.DestroyNow();
    EXPECT_EQ(XRRig::Instance(), &young);
}

// Without a user only the selection "all" enables. With one, the name of the user's role has to
// match the selected role, so "guest" fails against host.
TEST(UserRoleToggleTest, WithoutAUserOnlyWhatIsForEveryoneIsEnabled) {
    struct Case {
        std::optional<std::string> user;
        model::UserRoleEnum selected;
        bool enables;
    };
    using enum model::UserRoleEnum;
    for (auto [user, selected, enables] :
         {Case{{}, all, true}, Case{{}, host, false}, Case{"host", host, true}, Case{"guest", host, false}}) {
        test::Stage stage;
        auto& session = session::SessionManager::Current();
        if (user) session.UserObject.emplace().role.name = *user;
        std::vector<bool> runs;
        // The settings and both listeners are put in place by the function passed to Add. The
        // check follows with no step between, so the toggle has to make its decision while it is
        // being added, and listeners attached afterwards would hear nothing.
        scene::Node::Create("Panel").Add<UserRoleToggle>([&](UserRoleToggle& toggle) {
            toggle.selectedRoles = selected;
            toggle.stage = UserRoleToggle::StageEnum::OnEnable;
            toggle.onEnable.Add({&toggle, [&] { runs.push_back(true); }});
            toggle.onDisable.Add({&toggle, [&] { runs.push_back(false); }});
        });
        // Compares the full record: exactly one of the two events ran, and it ran once.
        EXPECT_EQ(runs, std::vector{enables});
    }
}

TEST(ButtonLooks, EachColourAppearanceSetsItsOwnProperty) {
    test::Stage stage;
    scene::Node& root = scene::Node::Create("Button");
    // The button is built while inactive, so the appearances don't wake before they have their
    // property id and renderer and all the parts are in place.
    root.SetActive(false);
    auto& button = root.Add<Button>();
    const char* ids[] = {"_EdgeColor", "_RimColor"};
    std::vector<Ref<graphics::MeshRenderer>> renderers;
    for (const char* id : ids) {
        auto material = graphics::Material::Create(graphics::shader::kLit);
        material->Set(id, kWhite);
        scene::Node& part = root.AddChild(id);
        renderers.push_back(&graphics::theme::AddShape(part, "Shape", graphics::shapes::Box(), material));
        part.Add<ButtonColorAppearance>([&](ButtonColorAppearance& look) {
            look.overrideColorId = id;
            look.renderers = {renderers.back()};
        });
    }
    root.SetActive(true);
    stage.Step();
    button.SetState(ButtonState::Pressed);
    stage.Step();
    // Each renderer must carry its own property and not the other's; 1 - i is the index of the
    // other one.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(renderers[i]->GetPropertyBlock().Has(ids[i]));
        EXPECT_FALSE(renderers[i]->GetPropertyBlock().Has(ids[1 - i]));
    }
}

}  // namespace atrium::interaction
