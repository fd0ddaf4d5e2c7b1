// The whiteboard with a word painted by the pen in a hand, the 3D pen's menu, and the keyboard lent out by a screen.

#include <cmath>

#include "platform/scene/Scenes.h"
#include "platform/toolkit/paint/Paint.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/drawing/pen/VRDrawMenu.h"

namespace atrium::tour {

using namespace std::chrono_literals;

namespace {

constexpr const char* kSurface = "Whiteboard/Board/Surface";
constexpr const char* kTip = "Whiteboard/Pen2D/Pen2D/Tip";

/// Puts the held pen's tip `gap` before a point of the board's face.
void TipTo(test::Client& client, Vec2 onBoard, float gap, float seconds) {
    const auto [hand, tip, face] = client.Ask([&] {
        const scene::Node& surface = client.At(kSurface);
        return std::tuple{client.HandPose(), client.At(kTip).WorldPose(),
                          Pose{surface.PointToWorld({onBoard.x, onBoard.y, -gap}), surface.Rotation()}};
    });
    client.MoveHand(face * (hand.Inverted() * tip).Inverted(), xr::Side::Right, seconds);
}

/// A loop and a wave, as a hand would draw them.
void Doodle(test::Client& client) {
    for (int i = 0; i <= 48; ++i) {
        const float t = float(i) / 48 * 6.2832f;
        TipTo(client, {-0.35f + 0.12f * std::cos(t), 0.12f + 0.12f * std::sin(t)}, 0.002f, 0.03f);
    }
    TipTo(client, {-0.15f, 0.05f}, 0.03f, 0.2f);
    for (int i = 0; i <= 48; ++i) {
        const float x = -0.15f + 0.5f * float(i) / 48;
        TipTo(client, {x, 0.05f + 0.06f * std::sin(x * 25)}, 0.002f, 0.03f);
    }
    TipTo(client, {0.35f, 0.05f}, 0.05f, 0.2f);
}

}  // namespace

void Drawing(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    scene::Node& board = host.At(kSurface);
    host.StandBefore(board, 0.55f);
    host.Wait(1);
    if (host.Grab(*host.At("Whiteboard/Pen2D").FindDeep("Grip"))) {
        Doodle(host);
        host.Wait(0.5f);
    }
    host.StandBefore(board, 1.4f);
    host.Wait(0.3f);
    host.Screenshot(album.Next("the-whiteboard"));
    host.Release();

    // The 3D pen's menu before the pen in the hand.
    scene::Node& pen = *host.At("Pen3D").FindDeep("Grip");
    host.StandBefore(pen, 0.45f);
    if (host.Grab(pen)) {
        host.MoveHandBy({0, 0.3f, 0});
        host.Wait(0.3f);
        host.Press(xr::Button::Secondary);
        host.Wait(0.6f);
        host.LetGo(xr::Button::Secondary);
        host.LookAt(host.Ask([&] { return scene::FindFirst<drawing::VRDrawMenu>()->GetNode().Position(); }));
        host.Wait(0.2f);
        host.Screenshot(album.Next("the-pen-menu"));
        host.Release();
    }

    // The keyboard, as the first stand's screen lends it.
    scene::Node& stand = host.At("Displays/Stand 1/Display");
    host.StandBefore(stand, 1.1f);
    host.Wait(0.5f);
    host.Ask([&] {
        stand.GetInChildren<drawing::KeyBoardSpawner>()->Toggle({});
        return 0;
    });
    host.Wait(0.5f);
    const Vec3 keys =
        host.Ask([&] { return drawing::KeyBoardSpawner::KeyboardInstance()->GetNode().Find("Keys/KeyG")->Position(); });
    host.LookAt(keys);
    host.Wait(0.3f);
    host.Screenshot(album.Next("the-keyboard"));
}

}  // namespace atrium::tour
