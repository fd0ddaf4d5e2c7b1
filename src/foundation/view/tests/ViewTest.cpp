/*
 * Checks the view components on a simulated stage: fading with its overlays, signs that turn to
 * the camera, queued notices and counter-scaling. Time passes only through `Run` and `Step`, so an
 * expectation right after a call tests what that call did at once.
 */
#include <gtest/gtest.h>

#include "foundation/view/camera/CameraManager.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "foundation/view/notices/NotificationBox.h"
#include "foundation/view/scaling/BoxColliderCounterScaler.h"
#include "foundation/view/scaling/CounterScale.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Template.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"

namespace atrium::view {
namespace {

using namespace test;
using scene::Node;

TEST(Fader, CoversShowsItsOverlaysAndSkipsWhatComesMeanwhile) {
    Stage stage;
    scene::Build("View", AddFader);
    auto fader = OculusSceneFader::Instance();
    auto overlays = TransitionOverlays::Instance();
    overlays->activeOverlays = TransitionOverlays::kEnteringWorkspace;
    std::string calls;
    fader->FadeUp([&] { calls += "covered "; });
    stage.Run(0.6s);
    // This comes while the view is still being covered, so the request is skipped: its first
    // callback runs at once, its second doesn't run at all, and the fade up goes on to its end.
    fader->FadeDown([&] { calls += "skipped "; }, [&] { calls += "never "; });
    stage.Run(0.7s);
    EXPECT_EQ(calls, "skipped covered ");
    EXPECT_EQ(graphics::Screen::Current().fade.a, 1);
    // `kEnteringWorkspace` has the `Download` bit and lacks `Logo`.
    EXPECT_TRUE(overlays->downloadObjects[0]->IsActive());
    EXPECT_FALSE(overlays->logoObjects[0]->IsActive());

    auto picture = [&] { return overlays->centerGraphic->OwnMaterial().MainTexture(); };
    EXPECT_EQ(picture(), overlays->primaryImageWorkspace);
    // Long enough for the first turn of the picture cycle, which replaces the workspace picture
    // with a secondary one.
    stage.Run(5s);
    EXPECT_NE(picture(), overlays->primaryImageWorkspace);

    fader->FadeDown();
    // No time has passed: the overlays go when the fade down starts, not when it ends.
    EXPECT_FALSE(overlays->graphicsContainer->IsActive());
    stage.Run(1.3s);
    EXPECT_EQ(graphics::Screen::Current().fade.a, 0);
}

TEST(Fader, OverlaysFindAFaderThatIsNotTheInstanceAndTurnOnlyWhenTheViewIsRecentred) {
    Stage stage;
    Node& head = Node::Create("Head");
    head.SetPosition({1, 1.6f, 2});
    head.tag = "MainCamera";
    head.Add<graphics::Camera>();
    Node& fading = Node::Create("Fading");
    auto& fader = fading.Add<OculusSceneFader>();
    // With the slot empty, the overlays have to find the fader by searching, here on their parent.
    OculusSceneFader::Instance() = nullptr;
    auto& overlays = fading.AddChild("Overlays").Add<TransitionOverlays>([&](TransitionOverlays& made) {
        made.graphicsContainer = made.GetNode().AddChild("Graphics");
        made.logoObjects = {made.graphicsContainer->AddChild("Logo")};
    });
    // The initialiser fills the fields before `OnCreate`, whose `_hide` has therefore already
    // switched the logo off.
    EXPECT_FALSE(overlays.logoObjects[0]->IsActive());
    overlays.activeOverlays = TransitionOverlays::Logo;
    fader.DoFade(1, true);
    stage.Step(2);
    ASSERT_TRUE(overlays.graphicsContainer->IsActive());
    EXPECT_TRUE(overlays.logoObjects[0]->IsActive());
    EXPECT_LT(Distance(overlays.graphicsContainer->Position(), head.Position()), 0.001f);

    // The head moves, pitches by 20 and turns by 90 degrees. Of these the overlays may take over
    // the turn alone: they stay at (1, 1.6, 2) and face exactly right, with no dip.
    head.SetWorldPose({{4, 1.6f, 0}, Euler(20, 90, 0)});
    xr::Tracking::Current().OnRecentered();
    EXPECT_LT(Distance(overlays.graphicsContainer->Position(), Vec3(1, 1.6f, 2)), 0.001f);
    EXPECT_LT(Distance(overlays.graphicsContainer->Forward(), kRight), 0.001f);

    fader.FadeDown();
    EXPECT_FALSE(overlays.graphicsContainer->IsActive());
    EXPECT_EQ(overlays.activeOverlays, TransitionOverlays::None);
}

TEST(CameraManager, ThingsTurnToTheTopmostCamera) {
    Stage stage;
    Node& root = Node::Create("Root");
    root.Add<CameraManager>();
    root.AddChild("First", {0, 5, 3}).Add<graphics::Camera>();
    Node& sign = root.AddChild("Sign");
    // With X off the sign stays upright, although the cameras are 5 higher.
    sign.Add<LookAtCamera>().X = false;
    auto& second = root.AddChild("Second", {3, 5, 0}).Add<graphics::Camera>();
    // The greater depth puts the second camera on top, so the sign faces +x towards it, not +z
    // towards the first.
    second.depth = 1;
    stage.Run(0.14s);
    EXPECT_LT(Distance(sign.Forward(), kRight), 0.001f);
    second.SetEnabled(false);
    stage.Step(2);
    EXPECT_LT(Distance(sign.Forward(), kForward), 0.001f);

    // With a least turn, a sway of the head leaves it where it is; a walk turns it all the way.
    sign.Get<LookAtCamera>()->minTurn = 3;
    Node& head = *root.Find("First");
    // Seen from the sign, 0.1 sideways at distance 3 is about 1.9 degrees, below the least turn of
    // 3.
    head.SetPosition({0.1f, 5, 3});
    stage.Step(2);
    EXPECT_LT(Distance(sign.Forward(), kForward), 0.001f);
    // 1 sideways at distance 3 is about 18 degrees, well over the least turn.
    head.SetPosition({1, 5, 3});
    stage.Step(2);
    EXPECT_LT(Distance(sign.Forward(), Normalized(Vec3(1, 0, 3))), 0.001f);
    // Turned away by something else while neither it nor the camera moves, it turns back.
    sign.SetRotation(Euler(0, 90, 0));
    stage.Step(2);
    EXPECT_LT(Distance(sign.Forward(), Normalized(Vec3(1, 0, 3))), 0.001f);
}

TEST(NotificationBox, ShowsTwinsOnceAndLeavesNothingBehind) {
    Stage stage;
    NotificationBox& box = AddNotificationBox(Node::Create("Head"));
    auto shown = [&] { return box.textField->GetNode().IsActive() ? box.textField->text : ""; };
    // All three are posted before any time passes, so the second "Muted" meets the first one still
    // in the queue and is dropped.
    for (const char* text : {"Muted", "Muted", "Saved"}) NotificationBox::Post(text, 1);
    stage.Run(0.5s);
    EXPECT_EQ(shown(), "Muted");
    // At 1.5 seconds the first notice's lifetime of 1 is over; a twin in the queue would show here
    // in place of "Saved".
    stage.Run(1s);
    EXPECT_EQ(shown(), "Saved");
    box.SetEnabled(false);
    // Disabled while "Saved" was showing: the restarted loop must begin with a hidden label.
    box.SetEnabled(true);
    EXPECT_EQ(shown(), "");
}

TEST(CounterScale, PartsKeepTheirSizeInTheWorld) {
    Stage stage;
    Node& thing = Node::Create("Thing");
    Node &label = thing.AddChild("Label"), &handle = thing.AddChild("Handle");
    label.Add<TransformCounterScale>();
    handle.Add<TransformCounterScaleElement>();
    // Added after the handle's element, because the root collects the elements below it when it is
    // created.
    thing.Add<TransformCounterScaleRoot>();
    auto& box = physics::AddBoxCollider(thing, Vec3(1), {0, 1, 0});
    auto& scaler = thing.Add<BoxColliderCounterScaler>();
    scaler.scaleY = false;
    thing.SetLocalScale(Vec3(2));
    stage.Step(2);
    // Scaling by code raises no event that the scaler listens to, so the test asks for the fit.
    scaler.UpdateCollider();
    EXPECT_TRUE(Near(label.LossyScale(), Vec3(1)));
    // Height and centre are both halved on y, the one axis that doesn't scale.
    EXPECT_EQ(box.Size(), Vec3(1, 0.5f, 1));
    EXPECT_EQ(box.Center(), Vec3(0, 0.5f, 0));
    thing.SetLocalScale({0, 4, 1});
    stage.Step();
    // The root's x of 0 would give 1 / 0, which becomes 0; y is 1 / 4, and z is unchanged.
    EXPECT_EQ(handle.LocalScale(), Vec3(0, 0.25f, 1));
}

/// A model that its user rescales.
class Rescaled : public scene::Component, public IRescalable {
public:
    Event<>& ScaleChanged() override { return changed; }
    Event<> changed;
};

TEST(CounterScale, AColliderIsFittedAgainWhenItsUserHasRescaledIt) {
    Stage stage;
    Node& model = Node::Create("Model");
    Rescaled& item = model.Add<Rescaled>();
    auto& box = physics::AddBoxCollider(model, Vec3(1), {});
    model.Add<BoxColliderCounterScaler>().scaleX = false;
    // Lets `OnStart` subscribe to the event and record the collider's size at scale 1.
    stage.Step(2);
    model.SetLocalScale(Vec3(4));
    item.changed();
    // Only x is held: 1 / 4 = 0.25. The other axes keep size 1 and grow with the model.
    EXPECT_EQ(box.Size(), Vec3(0.25f, 1, 1));
}

}  // namespace
}  // namespace atrium::view
