// The studio's grid corner: the tray and its blocks, the points that show where a held block lands, and the blocks
// lined up on the tray's cells; the toggles of the camera and the timer.

#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "tools/room_tools/grid/SpaceGridControl.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::tour {

using namespace std::chrono_literals;

namespace {

constexpr int kToolView = 780, kFirstBlockView = 781;

scene::Node& NodeOf(test::Client& client, int view) {
    return *client.Ask([&] { return Ref<scene::Node>(relay::View::Find(view)->GetNode()); });
}

}  // namespace

void Grids(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    scene::Node& tool = NodeOf(host, kToolView);
    scene::Node& tray =
        *host.Ask([&] { return Ref<scene::Node>(tool.GetInChildren<room_tools::SpaceGrid>()->GetNode()); });
    const Vec3 table = host.Ask([&] { return tool.Position(); }) + Vec3(0.2f, -0.2f, 0);
    host.StandBefore(tool, 1.3f);
    host.LookAt(table);
    host.Wait(1);
    host.Screenshot(album.Next("the-grid-corner"));
    // The alignment toggles of the camera on its stand and of the meeting timer.
    for (const int view : {881, 795}) {
        scene::Node& toggle = *NodeOf(host, view).FindDeep("Alignment Menu");
        host.StandBefore(toggle, view == 881 ? 0.3f : 0.6f);
        host.Wait(0.5f);
        host.Screenshot(album.Next(view == 881 ? "camera-align-toggle" : "timer-align-toggle"));
    }

    // The grid on, snapping on, and a block held over the tray: the points show its cell.
    const auto poke = [&](Ref<interaction::Button> button) {
        host.Poke(*host.Ask([&] { return Ref<scene::Node>(button->GetNode()); }));
    };
    host.StandBefore(tool, 0.7f);
    poke(host.Ask([&] { return tool.GetInChildren<room_tools::SpaceGridMenu>()->toggleActivationButton; }));
    host.Ask([&] {
        NodeOf(host, kFirstBlockView).Get<room_tools::VRTKAlignable>()->ToggleAlignment();
        return 0;
    });
    const Vec3 trayAt = host.Ask([&] { return tray.Position(); });
    for (int i = 0; i < 2; ++i) {
        scene::Node& block = *NodeOf(host, kFirstBlockView + i).Find("Block");
        host.Carry(block, trayAt + Vec3(0.12f - 0.2f * float(i), 0.02f, 0.1f * float(i)));
        host.Wait(0.5f);
    }
    scene::Node& held = *NodeOf(host, kFirstBlockView + 2).Find("Block");
    host.StandBefore(held, 0.5f);
    if (host.Grab(held)) {
        host.StandBefore(tool, 0.8f);
        host.MoveHandTo(trayAt + Vec3(0.02f, 0.14f, -0.12f));
        host.LookAt(trayAt + Vec3(0, 0.1f, 0));
        host.Wait(0.3f);
        host.Screenshot(album.Next("a-held-block-shows-its-cell"));
        host.Release();
        host.RestHand();
    }
    host.Wait(1);
    host.LookAt(trayAt);
    host.Screenshot(album.Next("blocks-lined-up-on-the-tray"));
}

}  // namespace atrium::tour
