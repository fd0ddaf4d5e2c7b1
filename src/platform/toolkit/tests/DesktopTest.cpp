/*
 * Works the playground with a mouse and keys, and checks what is pressed, carried, scaled or
 * walked to. The `Desktop` tests feed events straight into `xr::Input` beside a simulated headset,
 * and nothing comes of an event until the stage runs frames. `DesktopWindow` sends its events with
 * `xdotool` to a real window on an X server it starts, so it runs frames until they have arrived.
 * Both aim by turning a place in the scene into a pixel of the main camera.
 */
#include <spawn.h>
#include <unistd.h>

#include "platform/canvas/Image.h"
#include "platform/canvas/Pointer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/desktop/DesktopControl.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/tests/AtTheBench.h"
#include "platform/xr/Input.h"
#include "platform/xr/Tracking.h"
#include "platform/xr/Viewer.h"

namespace atrium::toolkit {
namespace {

using xr::MouseButton;

// The answer holds only for the camera's present pose, so the tests ask again after the user or
// the thing has moved.
Vec2 PixelOf(Vec3 point) {
    return graphics::Camera::Main()->WorldToScreen(point);
}

// What the mouse carries is in the right hand's grabber, so the left is not asked.
Ref<Interactable> Held() {
    return Rig::OnHand<Grabber>(Side::Right)->Grabbed();
}

class Desktop : public testing::Test {
protected:
    Desktop() {
        // The device is plugged in before the scene is built, so the rig's first frames already
        // run with it.
        xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop")));
        scene::Build("Scene", BuildPlaygroundScene);
        stage.Run(0.2s);
    }

    void MoveMouse(Vec2 to) {
        // The second argument is the movement, taken from the last position: from (100, 50) to
        // (300, 80) it is (200, 30). It must be worked out before the new position is fed.
        input.FeedMouse(to, to - input.MousePosition());
        stage.Run(0.5s);
    }
    void Set(MouseButton button, bool down) {
        input.FeedButton(button, down);
        stage.Run(0.4s);
    }
    void Tap(MouseButton button) {
        // No frame runs between the press and the release, so the whole click falls into one frame
        // and must still be noticed.
        input.FeedButton(button, true);
        Set(button, false);
    }
    void Hold(Key key, Duration duration) {
        input.FeedKey(key, true);
        stage.Run(duration);
        input.FeedKey(key, false);
        // One more frame, so that the release has been seen before the test goes on.
        stage.Step();
    }

    Stage stage;
    xr::Input& input = xr::Input::Current();
};

TEST_F(Desktop, OnlyAClickPressesAndADragOnNothingLooksAround) {
    MoveMouse(PixelOf(The("Switch/Button").Position()));
    Tap(MouseButton::Right);
    EXPECT_FALSE(IsLampOn());
    Tap(MouseButton::Left);
    EXPECT_TRUE(IsLampOn());

    Set(MouseButton::Right, true);
    // Pixels count upward, so -100 looks down. At 0.16 degrees a pixel, the rate the window test
    // below expects, this turns 32 degrees right and 16 down. That makes x about 0.51 and y about
    // -0.28, clear of both bounds.
    MoveMouse(input.MousePosition() + Vec2(200, -100));
    EXPECT_GT(Rig::Head()->Forward().x, 0.3f);
    EXPECT_LT(Rig::Head()->Forward().y, -0.2f);
}

TEST_F(Desktop, ADragWithTheRightButtonTurnsByAllOfItsMovesHoweverSlowlyTheFramesCome) {
    // From the sky, where the right button takes nothing. However the moves fall among the frames, the window is
    // asked to hold the pointer from the frame that sees the press, so that no move of the drag is made loose.
    MoveMouse({graphics::Screen::Current().Size().x / 2.f, graphics::Screen::Current().Size().y - 5.f});
    const auto yaw = [] {
        // Flattened first, so that a tilt of the head does not count as a turn.
        const Vec3 ahead = ProjectOnPlane(Rig::Head()->Forward(), kUp);
        return SignedAngle(kForward, ahead, kUp);
    };
    const float lookSpeed = Rig::PlayArea()->Get<DesktopControl>()->lookSpeed;
    for (const double frameSeconds : {0.02, 1.0}) {
        // Two frame lengths with two orders of events make four runs. Each starts from the heading
        // the last one left, hence `before`.
        for (const bool movesBeforeTheFrame : {false, true}) {
            stage.frameSeconds = frameSeconds;
            const float before = yaw();
            input.FeedButton(MouseButton::Right, true);
            // The position stays as it is and only the movement is fed, as from a pointer that is
            // held in place.
            if (movesBeforeTheFrame) input.FeedMouse(input.MousePosition(), {60, 0});
            stage.Step();
            EXPECT_TRUE(input.capturesMouse) << frameSeconds << " s frames: the pointer is loose after the press";
            if (!movesBeforeTheFrame) input.FeedMouse(input.MousePosition(), {60, 0});
            input.FeedMouse(input.MousePosition(), {40, 0});
            // Let go in the same frame as the last 40 pixels, which must still turn the view.
            input.FeedButton(MouseButton::Right, false);
            stage.Step(3);
            // 60 and 40 pixels make 100 in each run, on whichever side of the first frame the 60
            // fell.
            EXPECT_NEAR(yaw() - before, 100 * lookSpeed, 0.5f) << frameSeconds << " s frames, " << movesBeforeTheFrame;
            EXPECT_FALSE(input.capturesMouse);
        }
    }
}

TEST_F(Desktop, WheelBringsAHeldThingNearerAndItIsDroppedWhereItIs) {
    Node& cube = The("Bench/Carry");
    MoveMouse(PixelOf(cube.Position()));
    Set(MouseButton::Right, true);
    ASSERT_EQ(Held(), cube.Get<Interactable>());
    float before = Distance(cube.Position(), Rig::Head()->Position());
    // Turning the wheel backward pulls the thing closer: held at 1 m, it must end nearer than 0.75
    // m.
    input.FeedWheel(-4);
    stage.Run(1s);
    EXPECT_LT(Distance(cube.Position(), Rig::Head()->Position()), before * 0.75f);

    Vec3 held = cube.Position();
    Set(MouseButton::Right, false);
    EXPECT_FALSE(Held());
    // Compared without the height, since the cube may fall once it is let go.
    EXPECT_WITHIN(ProjectOnPlane(cube.Position(), kUp), ProjectOnPlane(held, kUp), 0.02f);
}

TEST_F(Desktop, TheLeftButtonPressesACarriedToolsTipToTheSurfaceUnderTheCursor) {
    // A cube with a tip on its front face, and a board beyond it, turned a little away.
    Node& cube = The("Bench/Carry");
    // The hold needs to know the tip, as it is this node, and not the cube's middle, that should
    // meet the surface.
    cube.Get<Interactable>()->GetHold().tip = cube.AddChild("Tip", {0, 0, 0.03f});
    Node& board = Node::Create("Board");
    board.SetWorldPose({{0.2f, 1.3f, 1.2f}, Euler(0, 20, 0)});
    physics::AddBoxCollider(board, {1.2f, 1, 0.02f});
    stage.Step();
    const auto tipBeforeBoard = [&] {
        // The board is 0.02 thick, so its near face lies 0.01 before its middle. Measured along
        // that face's normal, the result is positive while the tip is on the user's side and
        // negative once it has gone in.
        return Dot(cube.Find("Tip")->Position() - board.PointToWorld({0, 0, -0.01f}), -board.Forward());
    };

    MoveMouse(PixelOf(cube.Position()));
    Set(MouseButton::Right, true);
    ASSERT_EQ(Held(), cube.Get<Interactable>());
    // The two places are 0.5 apart across a board turned by 20 degrees, so their depths differ by
    // about 0.17. A fixed reach could not touch the board at both.
    for (const Vec3& onBoard : {Vec3(-0.2f, 0.1f, 0), Vec3(0.3f, -0.2f, 0)}) {
        MoveMouse(PixelOf(board.PointToWorld(onBoard)));
        EXPECT_GT(tipBeforeBoard(), 0.05f) << "Carried, it keeps clear of the board";
        Set(MouseButton::Left, true);
        stage.Run(0.3s);
        // Allows 0 to 4 mm before the face: the tip may neither sink in nor stay visibly short.
        EXPECT_NEAR(tipBeforeBoard(), 0.002f, 0.002f) << "Pressed, its tip touches the board";
        Set(MouseButton::Left, false);
        stage.Run(0.3s);
    }
    EXPECT_GT(tipBeforeBoard(), 0.05f) << "Let go of the left button, it comes off the board";
    Set(MouseButton::Right, false);
}

TEST_F(Desktop, CtrlAndTheWheelScaleWhatIsCarriedWithTheOtherHand) {
    Node& cube = The("Bench/Stretch");
    MoveMouse(PixelOf(cube.Position()));
    Set(MouseButton::Right, true);
    ASSERT_EQ(Held(), cube.Get<Interactable>());
    // Both are noted before the first notch, as the scale should change and the distance should
    // not.
    const float scale = cube.LocalScale().x, distance = Distance(cube.Position(), Rig::Head()->Position());
    input.FeedKey(Key::LeftControl, true);
    // Frames run between the notches, so each arrives by itself. Eight of them must reach 1.5
    // times the size, which takes about 5.2 percent a notch if they multiply.
    for (int notch = 0; notch < 8; ++notch) {
        input.FeedWheel(1);
        stage.Run(0.1s);
    }
    EXPECT_GT(cube.LocalScale().x, scale * 1.5f);
    EXPECT_NEAR(Distance(cube.Position(), Rig::Head()->Position()), distance, 0.05f);
    // The other hand has joined the hold, and it must leave again when Ctrl is let go.
    EXPECT_TRUE(cube.Get<Interactable>()->SecondHand());

    input.FeedKey(Key::LeftControl, false);
    stage.Run(0.3s);
    EXPECT_FALSE(cube.Get<Interactable>()->SecondHand());
    const float scaled = cube.LocalScale().x;
    // The same wheel without Ctrl moves the cube away again and leaves its size exactly alone.
    input.FeedWheel(2);
    stage.Run(0.3s);
    EXPECT_EQ(cube.LocalScale().x, scaled);
    EXPECT_GT(Distance(cube.Position(), Rig::Head()->Position()), distance * 1.1f);
    Set(MouseButton::Right, false);
    EXPECT_FALSE(Held());
}

TEST_F(Desktop, ToolStaysInTheHandUntilTheNextRightClick) {
    MoveMouse(PixelOf(The("Bench/Torch").Position()));
    // The button is already up when this returns, yet the torch must be held. The cubes above are
    // carried only while the button is down.
    Tap(MouseButton::Right);
    ASSERT_TRUE(Held());
    Set(MouseButton::Left, true);
    EXPECT_TRUE(Held()->IsUsed());
    Set(MouseButton::Left, false);

    Set(MouseButton::Right, true);
    // Moving 50 pixels with the button down makes this a drag, not a click, so letting go must not
    // drop the tool.
    MoveMouse(input.MousePosition() + Vec2(50, 0));
    Set(MouseButton::Right, false);
    EXPECT_TRUE(Held());
    Tap(MouseButton::Right);
    EXPECT_FALSE(Held());
}

TEST_F(Desktop, ARightClickOnASmallThingTakesItAndNotASmallerOneBesideIt) {
    Node& cube = The("Bench/Stretch");
    Node& die = Node::Create("Die");
    // The die is 0.02 wide, so it covers 0.06 to 0.08 along the cube's right. The aim at 0.045 is
    // 0.015 short of it: near enough to tempt a search for small things around the cursor.
    die.SetPosition(cube.Position() + cube.Right() * 0.07f);
    physics::AddBoxCollider(die, Vec3(0.02f));
    die.Add<physics::Body>();
    die.Add<Interactable>();
    stage.Step();
    // On the cube, a few pixels from the die.
    MoveMouse(PixelOf(cube.Position() + cube.Right() * 0.045f));
    Tap(MouseButton::Right);
    ASSERT_TRUE(Held());
    EXPECT_EQ(&Held()->GetNode(), &cube) << "It took the " << Held()->GetNode().name;
}

TEST_F(Desktop, ClickReachesAWorldCanvasAndNotWhatIsBehindIt) {
    Node& panel = Node::Create("Panel");
    // Nine tenths of the way along the line from the head to the button, so one pixel covers both
    // and the panel is in front.
    panel.SetPosition(Lerp(Rig::Head()->Position(), The("Switch/Button").Position(), 0.9f));
    // Makes one unit of the canvas a millimetre in the scene.
    panel.SetLocalScale(Vec3(0.001f));
    panel.Add<canvas::Canvas>().GetRect();
    panel.Add<canvas::Image>();
    int clicks = 0;
    panel.Add<canvas::PointerTrigger>().OnClick.Add([&] { ++clicks; });

    MoveMouse(PixelOf(panel.Position()));
    Tap(MouseButton::Left);
    EXPECT_EQ(clicks, 1);
    // The button behind the panel lies under the same pixel, so a click that passed through would
    // have lit the lamp.
    EXPECT_FALSE(IsLampOn());
}

TEST_F(Desktop, WalkingStopsAtFurnitureAndAtTheEdgeAndWhileTyping) {
    Hold(Key::W, 2s);
    // Something in the way must stop the walk here. At the 2.2 m/s of the test below, two seconds
    // would otherwise lead 4.4 m ahead.
    EXPECT_NEAR(Rig::PlayArea()->Position().z, -0.65f, 0.1f);
    Hold(Key::S, 5s);
    // Five seconds back would cover 11 m, so it is the edge at -6 that ends this walk, not the
    // time.
    EXPECT_NEAR(Rig::PlayArea()->Position().z, -6, 0.1f);
    // While text is being typed, D is a letter and must not move the user sideways.
    input.isTyping = true;
    Hold(Key::D, 1s);
    EXPECT_NEAR(Rig::PlayArea()->Position().x, 0, 0.01f);
}

TEST_F(Desktop, ATapOfAKeyInASlowFrameWalksNoFurtherThanAShortFrameCould) {
    // Back, where nothing stands in the way.
    for (double frameSeconds : {0.05, 2.0}) {
        stage.frameSeconds = frameSeconds;
        const float from = Rig::PlayArea()->Position().z;
        // Pressed and let go before any frame runs, so the key is no longer down when the next
        // frame looks, but the tap must still count.
        input.FeedKey(Key::S, true);
        input.FeedKey(Key::S, false);
        stage.Step(3);
        // A tap counts for the whole frame, but for a third of a second at most: 0.05 s gives 0.11
        // m, and 2 s gives 0.73 m instead of 4.4.
        EXPECT_NEAR(from - Rig::PlayArea()->Position().z, 2.2f * std::min(frameSeconds, 1 / 3.0), 0.01f)
            << frameSeconds;
    }
}

/// An X server of this test's own, which becomes the process's display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ends[2] = {};
        EXPECT_EQ(pipe(ends), 0);
        // The server gets the number of the pipe's writing end as text, and writes there which
        // display it has taken. Choosing a free one is left to the server, so no number can clash.
        std::string report = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb",       "-displayfd", report.c_str(), "-screen",    "0",
                                   "640x400x24", "-nolisten",  "tcp",          "-terminate", nullptr};
        // The child inherits the pipe, since no file actions are given and `pipe` does not mark
        // its ends to close on exec.
        EXPECT_EQ(posix_spawnp(&_server, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
        // With this copy closed, the server holds the last writing end. Should it fail to start or
        // exit early, the read below meets the end of the pipe instead of waiting forever.
        close(ends[1]);
        std::string display = ":";
        // Waits until the server has reported. A report of "99" and a line break becomes ":99".
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) display += digit;
        close(ends[0]);
        setenv("DISPLAY", display.c_str(), true);
    }

private:
    /// It ends by itself when this process does, since the GL context holds its connection until then.
    pid_t _server = 0;
};

/// The desktop app in a real window, on a display of the test's own, worked by real mouse and key events.
class DesktopWindow : public testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 400;

    void SetUp() override {
        // Comes before anything is set up, so a skipped test starts no server and leaves the
        // environment alone.
        if (graphics::HasContext()) GTEST_SKIP() << "A window must be the first in its process to use the GPU";
        display.emplace();
        // Points the OpenXR loader at a runtime that does not exist, so that the viewer falls back
        // to the desktop even on a machine with a headset.
        setenv("XR_RUNTIME_JSON", "/nonexistent", true);
        stage.emplace();
        stage->frameSeconds = 0.05;
        viewer.emplace(xr::Viewer::Options{"Test", kWidth, kHeight});
        ASSERT_TRUE(viewer->IsDesktop());
        EXPECT_EQ(stage->log.Count("[XR]"), 1);
        graphics::RenderQuality::Current() = {.msaa = 1, .renderScale = 0.5f, .shadows = false};
        scene::Build("Scene", BuildPlaygroundScene);
        stage->Run(0.2s);
    }

    bool RunUntil(const std::function<bool()>& condition) {
        // Gives up after 400 frames, which is 20 s of the stage's time at 0.05 s each. A condition
        // that never comes true then fails the test instead of hanging it.
        for (int frame = 0; frame < 400 && !condition(); ++frame) RunFrame();
        return condition();
    }
    void RunFrame() {
        // The test moves the clock itself, so a frame's length does not depend on how fast the
        // machine draws.
        stage->clock->Advance(stage->frameSeconds);
        viewer->RunFrame();
    }
    static void Send(const std::string& command) { EXPECT_EQ(std::system(("xdotool " + command).c_str()), 0); }
    /// A pixel of the window, from its lower left corner.
    void MoveMouse(Vec2 pixel) {
        pixel = glm::round(pixel);
        // `xdotool` counts rows from the top: pixel 388 from below is sent as row 12. Rounding
        // first keeps the pixel waited for below the same as the one sent.
        Send(fmt::format("mousemove {} {}", pixel.x, kHeight - pixel.y));
        EXPECT_TRUE(RunUntil([&] { return glm::distance(xr::Input::Current().MousePosition(), pixel) < 2; }));
        stage->Run(0.4s);
    }

    // Members are destroyed in reverse order, so the viewer goes before the stage, and the display
    // goes last.
    std::optional<VirtualDisplay> display;
    std::optional<Stage> stage;
    std::optional<xr::Viewer> viewer;
};

TEST_F(DesktopWindow, RealMouseAndKeysPressCarryAndTeleport) {
    auto runUntil = [&](auto condition) { return RunUntil(condition); };
    auto send = [](const std::string& command) { Send(command); };
    auto pointAt = [&](Vec3 point) { MoveMouse(PixelOf(point)); };
    Stage& stage = *this->stage;

    pointAt(The("Switch/Button").Position());
    send("click 1");
    EXPECT_TRUE(runUntil(IsLampOn));

    Node& cube = The("Bench/Joint");
    pointAt(cube.Position());
    send("mousedown 3");
    // Real events arrive some frames after they are sent, so each step waits for its effect before
    // the next event goes out.
    ASSERT_TRUE(runUntil([] { return bool(Held()); }));
    pointAt(cube.Position() + Vec3(0.3f, 0.5f, 0));
    EXPECT_GT(cube.Position().y, 1.2f);
    send("mouseup 3");
    EXPECT_TRUE(runUntil([] { return !Held(); }));

    Vec3 goal{-3.5f, 0, 2.6f};
    pointAt(goal);
    send("keydown t");
    // T must be seen as held before it is let go, and two more frames follow so that the teleport
    // pointer can aim.
    EXPECT_TRUE(runUntil([] { return xr::Input::Current().IsHeld(Key::T); }));
    stage.Step(2);
    send("keyup t");
    EXPECT_TRUE(runUntil([&] { return Distance(Rig::PlayArea()->Position(), goal) < 0.2f; }));
}

TEST_F(DesktopWindow, ARightDragAtAFrameASecondTurnsByAllOfItsMoves) {
    // Up from near the window's top, on the sky: a move that the pointer made loose would stop at the edge.
    stage->frameSeconds = 1;
    // Row 12 from the top leaves 12 pixels above. A loose pointer would stop there after turning
    // about 2 degrees, not the 16 that 100 pixels should give.
    MoveMouse({kWidth / 2.f, kHeight - 12.f});
    const Vec3 before = Rig::Head()->Forward();
    Send("mousedown 3");
    // The drag starts only once a frame has seen the press, since the pointer must be held in
    // place before the long move.
    ASSERT_TRUE(RunUntil([] { return xr::Input::Current().IsHeld(MouseButton::Right); }));
    Send("mousemove_relative -- 0 -100");
    for (int frame = 0; frame < 3; ++frame) RunFrame();
    Send("mouseup 3");
    EXPECT_TRUE(RunUntil([] { return !xr::Input::Current().IsHeld(MouseButton::Right); }));
    RunFrame();
    EXPECT_NEAR(Angle(before, Rig::Head()->Forward()), 100 * 0.16f, 0.5f);
    EXPECT_GT(Rig::Head()->Forward().y, before.y) << "Dragged up, the user looks up";
}

}  // namespace
}  // namespace atrium::toolkit
