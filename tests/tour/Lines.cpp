// Lines drawn in space with the 3D pen, with the colour panel at the free hand, and strokes on the sketch board, as
// the one who draws and a colleague see them.

#include <cmath>

#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/drawing/pen/VRDrawOptionsPanel.h"

namespace atrium::tour {

using namespace std::chrono_literals;

namespace {

Ref<drawing::VRDraw> PenOf(const test::Client& client) {
    return client.Ask([&] { return client.At("Pen3D").GetInChildren<drawing::VRDraw>(scene::Search::All); });
}

void Trigger(test::Client& client, float value) {
    auto& controller = client.Headset().state.controllers[xr::Side::Right];
    controller.trigger = value;
    controller.pressed.Set(xr::Button::Trigger, value >= xr::kPressThreshold);
}

/// Puts the tip of the held pen at a point, the pen pointing along `down`.
void TipTo(test::Client& client, Vec3 point, float seconds, Vec3 down = -kUp) {
    const auto [hand, tip] =
        client.Ask([&] { return std::pair{client.HandPose(), PenOf(client)->objectToTrackMovement->WorldPose()}; });
    // Its forward lies across `down`; a pen that points along the room's forward takes the room's up.
    Vec3 ahead = ProjectOnPlane(kForward, down);
    if (Length(ahead) < 1e-3f) ahead = ProjectOnPlane(kUp, down);
    const Pose wanted{point, LookRotation(ahead, -down)};
    client.MoveHand(wanted * (hand.Inverted() * tip).Inverted(), xr::Side::Right, seconds);
}

/// Picks a colour on the panel at the free hand, as a finger of the pen's hand would.
void PickColour(test::Client& client, size_t index) {
    client.Ask([&] {
        // It has gone to the free hand.
        const auto panel = scene::FindFirst<drawing::VRDrawOptionsPanel>(scene::Search::All);
        if (index < panel->colorButtons.size()) panel->colorButtons[index]->ColorSelect();
        return 0;
    });
}

}  // namespace

void Lines(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    test::Client& guest = sim.Enter("user", "Studio");
    scene::Node& pen = *host.At("Pen3D").FindDeep("Grip");
    host.StandBefore(pen, 0.5f);
    host.Wait(1);
    if (!host.Grab(pen)) return;
    host.Wait(1);
    const Vec3 middle = host.Ask([&] { return host.At("Pen3D").Position() + Vec3(0, 0.35f, -0.1f); });

    // A spiral in teal, and a wave in amber, drawn in the air.
    PickColour(host, 2);
    TipTo(host, middle + Vec3(0.1f, 0, 0), 0.2f);
    Trigger(host, 1);
    for (int i = 0; i <= 90; ++i) {
        const float t = float(i) / 90 * 12.57f, r = 0.1f - 0.006f * t;
        TipTo(host, middle + Vec3(r * std::cos(t), r * std::sin(t), 0.01f * t), 0.02f);
    }
    Trigger(host, 0);
    host.Wait(0.2f);
    PickColour(host, 3);
    TipTo(host, middle + Vec3(-0.2f, -0.16f, 0), 0.2f);
    Trigger(host, 1);
    for (int i = 0; i <= 60; ++i) {
        const float x = -0.2f + 0.4f * float(i) / 60;
        TipTo(host, middle + Vec3(x, -0.16f + 0.04f * std::sin(x * 30), 0), 0.02f);
    }
    Trigger(host, 0);
    host.Wait(0.3f);

    // A five-sided figure on the sketch board.
    const auto [face, normal] = host.Ask([&] {
        const scene::Node& board = host.At("SketchBoard");
        return std::pair{board.PointToWorld({0, 0, -0.006f}), -board.Forward()};
    });
    PickColour(host, 4);
    const auto onBoard = [&](float angle, float radius) {
        const Quat turn = host.Ask([&] { return host.At("SketchBoard").Rotation(); });
        return face + normal * 0.006f + turn * Vec3(radius * std::sin(angle), radius * std::cos(angle), 0);
    };
    TipTo(host, onBoard(0, 0.1f) + normal * 0.03f, 0.3f, -normal);
    TipTo(host, onBoard(0, 0.1f), 0.1f, -normal);
    Trigger(host, 1);
    for (int i = 0; i <= 100; ++i) {
        const int corner = i / 20, step = i % 20;
        const float a0 = float(corner) * 2 * 2.513f, a1 = float(corner + 1) * 2 * 2.513f;
        const Vec3 from = onBoard(a0, 0.1f), to = onBoard(a1, 0.1f);
        TipTo(host, from + (to - from) * (float(step) / 20), 0.02f, -normal);
    }
    Trigger(host, 0);
    host.Wait(0.5f);
    host.MoveHandBy({0.15f, -0.25f, 0.1f}, xr::Side::Right, 0.3f);
    host.LookAt(middle);
    host.Wait(0.8f);
    host.Screenshot(album.Next("drawing-in-space"));

    // The colleague sees the same lines, and those on the board.
    guest.StandAt(middle + Vec3(0.9f, -1.6f, -1.2f));
    guest.LookAt(middle + Vec3(0, -0.2f, 0));
    guest.Wait(1);
    guest.Screenshot(album.Next("as-a-colleague-sees-them"));

    // The figure on the sketch board, from before its face, once the one who drew it has stepped aside.
    host.StandAt(host.At("SketchBoard").Position() + Vec3(1.2f, 0, 1.2f));
    guest.StandBefore(guest.At("SketchBoard"), 0.8f);
    guest.Wait(1);
    guest.Screenshot(album.Next("a-figure-on-the-sketch-board"));
}

}  // namespace atrium::tour
