#include "foundation/model/media/MediaNode.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayUIController.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::tour {

using namespace std::chrono_literals;

/// The studio's shared screens: the large one on the wall playing the clock, its panel, the two on stands, the zones
/// before the lounge's screen, and the wall screen of a colleague who comes in while the clock plays.
void Displays(Album& album) {
    test::Simulation sim;
    test::Client& user = sim.Enter("host", "Studio", {.realVideos = true});
    scene::Node& wall = user.At("Displays/Wall Display");
    user.StandBefore(wall, 3.2f);
    user.LookAt(wall.Position());
    sim.Run(2s);
    user.Screenshot(album.Next("wall-screen-waiting"));

    user.Ask([&] {
        wall.GetInChildren<display::DisplayCoverflowController>()->ShowMediaNode(
            std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), {}, true, false);
        return 0;
    });
    sim.RunUntil([&] { return user.Ask([&] { return wall.Get<display::DisplayFacade>()->IsPlaying(); }); }, 20s);
    sim.Run(3s);
    user.Screenshot(album.Next("wall-screen-playing"));

    user.Ask([&] {
        wall.GetInChildren<widgets::MenuView>()->ShowMenuLocalFixed();
        return 0;
    });
    sim.Run(1s);
    user.StandBefore(wall, 2.2f);
    user.LookAt(wall.PointToWorld({1.2f, -0.5f, 0}));
    sim.Run(0.5s);
    user.Screenshot(album.Next("wall-screen-panel"));

    for (const auto& [stand, title] : {std::pair{"Displays/Stand 1", "stand-1"}, {"Displays/Stand 2", "stand-2"}}) {
        scene::Node& screen = user.At(std::string(stand) + "/Display");
        user.StandBefore(screen, 2.2f);
        user.LookAt(screen.Position());
        sim.Run(1.5s);
        user.Screenshot(album.Next(title));
    }

    // Each screen's list of videos, opened by its button, as the one who pressed it sees it.
    for (const auto& [path, title] : {std::pair{"Displays/Wall Display", "wall-screen-videos"},
                                      {"Displays/Stand 1/Display", "stand-1-videos"},
                                      {"Displays/Stand 2/Display", "stand-2-videos"}}) {
        scene::Node& screen = user.At(path);
        const Ref<display::DisplayUIController> panel =
            user.Ask([&] { return screen.GetInChildren<display::DisplayUIController>(); });
        user.StandBefore(screen, 2.2f);
        user.LookAt(screen.Position());
        sim.Run(1s);
        user.Poke(panel->buttonBrowserVideosAll->GetNode());
        sim.Run(3s);
        user.Screenshot(album.Next(title));
        user.Poke(panel->buttonBrowserVideosAll->GetNode());
        sim.Run(1s);
    }

    // The lounge's screen and the three zones before it; on the individual one, it plays the zone's clip for this
    // user alone.
    scene::Node& lounge = user.At("Displays/Stand 2/Display");
    user.StandBefore(lounge, 4.6f);
    user.LookAt(lounge.PointToWorld({0, -0.9f, -1.6f}));
    sim.Run(1s);
    user.Screenshot(album.Next("lounge-zones"));
    user.StandAt(user.At("Displays/Stand 2/Zones/Individual").Position());
    user.LookAt(lounge.Position());
    sim.RunUntil(
        [&] {
            return user.Ask([&] {
                const auto& facade = *lounge.Get<display::DisplayFacade>();
                return facade.IsPlaying() && facade.CurrentMedia() &&
                       facade.CurrentMedia()->FilePath.ends_with("Individual.mp4");
            });
        },
        20s);
    sim.Run(2s);
    user.Screenshot(album.Next("lounge-individual-zone"));
    user.StandBefore(user.At("Displays/Stand 1/Display"), 2.2f);
    sim.Run(1s);

    // A colleague comes in while the clip plays: its wall screen waits behind the loading sign, then takes the room's
    // time.
    test::Client& colleague = sim.Enter("user", "Studio", {.realVideos = true});
    scene::Node& its = colleague.At("Displays/Wall Display");
    colleague.StandBefore(its, 3.2f);
    colleague.LookAt(its.Position());
    sim.Run(0.5s);
    colleague.Screenshot(album.Next("colleague-coming-in"));
    sim.Run(5s);
    colleague.Screenshot(album.Next("colleague-in"));
}

}  // namespace atrium::tour
