// A pen pressed to the studio's whiteboard paints there for everybody, and a pen that is let go paints nothing.

#include <gtest/gtest.h>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Texture.h"
#include "platform/toolkit/paint/Paint.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/drawing/whiteboard/DrawSync.h"
#include "tools/drawing/whiteboard/SnapToCanvas.h"

namespace atrium::test {
namespace {

using drawing::SnapToCanvas;
using toolkit::PaintableTexture;

constexpr const char* kSurface = "Whiteboard/Board/Surface";
constexpr const char* kTip = "Whiteboard/Pen2D/Pen2D/Tip";

PaintableTexture& Board(const Client& client) {
    return *client.At(kSurface).Get<PaintableTexture>();
}

Bytes Picture(const Client& client) {
    return client.Ask([&] {
        const ByteView pixels = Board(client).Texture()->Pixels();
        return Bytes(pixels.begin(), pixels.end());
    });
}

/// Moves the hand so that the pen's tip stands `gap` before the board at a point of its face, looking into it.
void TipTo(Client& client, Vec2 onBoard, float gap, float seconds = 0.1f) {
    const auto [hand, tip, face] = client.Ask([&] {
        const scene::Node& surface = client.At(kSurface);
        return std::tuple{client.HandPose(), client.At(kTip).WorldPose(),
                          Pose{surface.PointToWorld({onBoard.x, onBoard.y, -gap}), surface.Rotation()}};
    });
    // The pen keeps its place in the hand: the hand goes where it puts the tip there.
    const Pose tipInHand = hand.Inverted() * tip;
    client.MoveHand(face * tipInHand.Inverted(), xr::Side::Right, seconds);
}

TEST(Whiteboard, APenPressedToTheBoardPaintsForEverybodyAndAReleasedOneNothing) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    a.StandBefore(a.At(kSurface), 0.55f);
    b.StandBefore(b.At(kSurface), 1.6f);
    sim.Run(1s);
    ASSERT_TRUE(a.Grab(a.At("Whiteboard/Pen2D/Pen2D/Grip")));
    sim.Run(0.3s);
    const Bytes blank = Picture(b);

    // Contact begins within 5 mm and ends only beyond 15 mm.
    const auto touching = [&] { return a.Ask([&] { return a.At(kTip).Get<SnapToCanvas>()->isActive; }); };
    const std::pair<float, bool> gaps[] = {
        {0.03f, false}, {0.008f, false}, {0.003f, true}, {0.012f, true}, {0.02f, false}};
    for (const auto& [gap, contact] : gaps) {
        TipTo(a, {-0.3f, 0.1f}, gap);
        sim.Run(0.2s);
        EXPECT_EQ(touching(), contact) << gap;
        if (gap == 0.008f) EXPECT_EQ(Picture(a), blank) << "nothing painted before contact";
    }

    // A stroke across the board. B's copy gets it in blocks of at most 20 points, one each 0.2 s.
    std::vector<int> arrivals;
    int seen = 0;
    TipTo(a, {-0.3f, 0.1f}, 0.002f);
    for (int step = 0; step <= 40; ++step) {
        TipTo(a, {-0.3f + 0.015f * float(step), 0.1f + 0.05f * std::sin(0.3f * float(step))}, 0.002f, 0.025f);
        const int now = b.Ask([&] { return Board(b).Spots(); });
        if (now != seen) arrivals.push_back(now - seen);
        seen = now;
    }
    TipTo(a, {0.3f, 0.1f}, 0.05f);
    ASSERT_TRUE(sim.RunUntil([&] { return Picture(b) == Picture(a); }, 10s));
    EXPECT_NE(Picture(b), blank);
    for (const int block : arrivals) EXPECT_LE(block, 20);
    // Held against the board, the holding controller, the right one, pulses every 0.05 s.
    std::vector<xr::SimulatedHeadset::Vibration> pulses;
    a.Headset().OnVibrated.Add([&](const xr::SimulatedHeadset::Vibration& pulse) {
        if (pulse.amplitude > 0) pulses.push_back(pulse);
    });
    TipTo(a, {0.2f, -0.2f}, 0.002f);
    pulses.clear();
    sim.Run(1s);
    EXPECT_NEAR(float(pulses.size()), 20, 2);
    for (const auto& pulse : pulses) EXPECT_EQ(pulse.side, xr::Side::Right);

    // Let go at the board: nothing more is painted anywhere.
    TipTo(a, {0, -0.1f}, 0.003f);
    a.Release();
    // What was painted before is still on its way, at 20 points a block.
    ASSERT_TRUE(sim.RunUntil([&] { return Picture(b) == Picture(a); }, 10s));
    const Bytes before = Picture(b);
    const int spots = a.Ask([&] { return Board(a).Spots(); });
    sim.Run(2s);
    EXPECT_EQ(Picture(b), before);
    EXPECT_EQ(a.Ask([&] { return Board(a).Spots(); }), spots);
}

TEST(Whiteboard, ADesktopUserDrawsOneLineAcrossTheBoardHoweverSlowlyTheFramesCome) {
    Simulation sim;
    Client& a = TwinInTheStudio(sim, "host");
    // The user stands before the board, takes the pen from its tray with the right button, and presses its nib to
    // the board with the left one.
    a.Ask([&] {
        const scene::Node& surface = a.At(kSurface);
        const Vec3 ahead = ProjectOnPlane(surface.Forward(), kUp);
        toolkit::Rig::PlayArea()->SetWorldPose(
            {(surface.Position() - ahead * 1.2f) * Vec3(1, 0, 1), LookRotation(ahead, kUp)});
    });
    sim.Run(1s);
    const auto mouseTo = [&](Vec3 point) {
        a.Ask([&] {
            xr::Input& input = xr::Input::Current();
            const Vec3 screen = graphics::Camera::Main()->WorldToScreen(point);
            input.FeedMouse({screen.x, screen.y}, Vec2(screen.x, screen.y) - input.MousePosition());
        });
    };
    const auto button = [&](xr::MouseButton which, bool down) {
        a.Ask([&] { xr::Input::Current().FeedButton(which, down); });
    };
    const auto onBoard = [&](float x) { return a.Ask([&] { return a.At(kSurface).PointToWorld({x, 0, 0}); }); };
    const auto inContact = [&] { return a.Ask([&] { return a.At(kTip).Get<SnapToCanvas>()->isActive; }); };
    mouseTo(Puppet::MiddleOf(a.At("Whiteboard/Pen2D/Pen2D/Grip")));
    sim.Run(0.3s);
    button(xr::MouseButton::Right, true);
    sim.Run(1s);

    // The pen trails behind the hand while it moves, the further the slower the frames: the nib stays on the board
    // all the way all the same, and every frame's point is joined to the last.
    for (const double frameSeconds : {0.05, 0.5}) {
        sim.frameSeconds = frameSeconds;
        mouseTo(onBoard(-0.4f));
        sim.Step(3);
        button(xr::MouseButton::Left, true);
        sim.Run(1s);
        ASSERT_TRUE(inContact()) << frameSeconds << " s frames";
        for (int step = 1; step <= 20; ++step) {
            const int before = Board(a).Spots();
            mouseTo(onBoard(-0.4f + 0.04f * float(step)));
            sim.Step();
            EXPECT_TRUE(inContact()) << frameSeconds << " s frames: off the board at " << step;
            // The pen comes a frame after the hand.
            if (step > 1)
                EXPECT_GE(Board(a).Spots() - before, 15)
                    << frameSeconds << " s frames: a dot, and no line, at " << step;
        }
        button(xr::MouseButton::Left, false);
        sim.Run(1s);
        EXPECT_FALSE(inContact()) << frameSeconds << " s frames";
    }
}

}  // namespace
}  // namespace atrium::test
