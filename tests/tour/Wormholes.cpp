#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "tools/content/wormholes/ToolWormholeMenu.h"

namespace atrium::tour {

namespace {

Ref<content::ToolWormhole> AwaitPort(test::Simulation& sim, test::Client& user, const std::string& id) {
    Ref<content::ToolWormhole> found;
    sim.RunUntil(
        [&] {
            for (const auto& port : user.FindAll<content::ToolWormhole>(scene::Search::All)) {
                if (user.Ask([&] { return port->WormholeConfig() && port->WormholeConfig()->id == id; })) found = port;
            }
            return bool(found);
        },
        std::chrono::seconds(15));
    return found;
}

}  // namespace

void Wormholes(Album& album) {
    test::Simulation sim;
    // In the workshop an administrator saves its end of the gate, with a picture of the view out of it.
    test::Client& admin = sim.Enter("admin", "Workshop");
    const Ref<content::ToolWormhole> far = AwaitPort(sim, admin, "studio-workshop");
    admin.Ask([&] { far->Run(far->Get<content::ToolWormholeEditor>()->SavePortConfig(true)); });
    sim.Run(std::chrono::seconds(3));

    // In the studio the gate shows the workshop; the chute stands beside it.
    test::Client& user = sim.Enter("host", "Studio");
    const Ref<content::ToolWormhole> gate = AwaitPort(sim, user, "studio-workshop");
    AwaitPort(sim, user, "studio-chute");
    sim.Run(std::chrono::seconds(3));
    user.Use();
    const scene::Node& port = gate->GetNode();
    user.StandAt(port.Position() + port.Forward() * 3.4f - port.Right() * 0.4f);
    user.LookAt(port.Position() + Vec3(0, 1.1f, 0) - port.Right() * 1.0f);
    user.Wait(0.5f);
    user.Screenshot(album.Next("studio-ports"));

    user.StandAt(port.Position() + port.Forward() * 1.6f);
    user.LookAt(port.Position() + Vec3(0, 1.2f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("gate-poster"));

    // An administrator opens the gate's menu; the tile above the button shows the workshop.
    test::Client& keeper = sim.Enter("superadmin", "Studio");
    const Ref<content::ToolWormhole> adminGate = AwaitPort(sim, keeper, "studio-workshop");
    sim.Run(std::chrono::seconds(3));
    keeper.Use();
    const Ref<content::ToolWormholeMenuController> menu =
        adminGate->GetNode().GetInChildren<content::ToolWormholeMenuController>(scene::Search::All);
    if (!menu || !menu->openButton) return;
    keeper.StandBefore(*menu->openButton, 0.45f);
    keeper.Poke(*menu->openButton);
    keeper.Wait(1);
    const scene::Node& stand = menu->GetNode();
    // From a little to the right: on the left the web panel's back stands close.
    keeper.StandAt(stand.Position() - stand.Forward() * 0.85f + stand.Right() * 0.3f);
    keeper.LookAt(stand.Position() + Vec3(0, 1.5f, 0));
    keeper.Wait(0.5f);
    keeper.Screenshot(album.Next("gate-menu"));
}

}  // namespace atrium::tour
