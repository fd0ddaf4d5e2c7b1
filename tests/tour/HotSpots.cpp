#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/content/hotspots/HotSpotSpawner.h"

namespace atrium::tour {

using namespace std::chrono_literals;

void HotSpots(Album& album) {
    test::Simulation sim;
    sim.EditConfig("studio", {{"speechToTextLocale", "es-es"}});
    test::Client& user = sim.Enter("host", "Studio");
    scene::Node& corner = user.At("Hotspot");
    const Vec3 mat = corner.Find("Zone")->Position();
    const Vec3 spot = corner.Position();
    // Behind the mat and to its side, clear of the plant by the wall.
    user.StandAt(mat + (mat - spot) * 0.6f + Vec3(-0.5f, 0, 0));
    user.LookAt(spot + Vec3(0, 0.9f, 0));
    user.Wait(1);
    user.Screenshot(album.Next("hotspot-mat"));

    // On the mat, the guide comes; its card turns to Spanish and it speaks.
    user.StandAt(mat);
    user.LookAt(spot + Vec3(0, 1.0f, 0));
    sim.RunUntil(
        [&] {
            return user.Ask([] {
                auto hotSpot = scene::FindFirst<content::ToolHotSpot>();
                return hotSpot && hotSpot->CurrentPhase() == content::PhaseFlags::Action;
            });
        },
        40s);
    user.Wait(0.5f);
    user.Screenshot(album.Next("hotspot-speaking"));
}

}  // namespace atrium::tour
