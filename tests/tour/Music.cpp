/*
 * Joins one user to the studio, waits for the double music station to play, then walks from stop
 * to stop with a picture at each. Where something has to be worked, the user stands within arm's
 * reach, pokes it, gives it time to move, and steps back to look. The two searches, for the
 * station and for the drawer, keep their result for the steps that follow them.
 */
#include "tests/tour/Tour.h"
#include "tools/room_tools/archive/ToolArchiveDrawer.h"
#include "tools/room_tools/music/MusicStationController.h"
#include "tools/room_tools/props/ModelTools.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::tour {

using namespace std::chrono_literals;

// The music corner as it plays, the laser's stand, an open drawer of the archive and the model switcher.
void Music(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host", {}, {.realVideos = true}, true);
    Ref<room_tools::MusicStationController> station;
    // A station that is still attempting to play does not count, so the picture waits for real
    // playback, for at most 15 s.
    sim.RunUntil(
        [&] {
            // Only the start of the name is compared, so whatever follows the prefix does not
            // matter. Without a break, the last match wins.
            for (const auto& each : user.FindAll<room_tools::MusicStationController>())
                if (each->GetNode().name.starts_with("TOOL_MusicStationDouble")) station = each;
            return station && station->IsPlaying() && !station->IsAttempting();
        },
        15s);
    scene::Node& screen = *user.Ask([&] { return station->GetNode().Find("Screen"); });
    user.StandBefore(screen, 1.1f);
    user.LookAt(screen.Position() + Vec3(0, -0.3f, 0));
    user.Wait(1);
    user.Screenshot(album.Next("music-station"));

    scene::Node& stand = user.At("Laser Stand");
    // From the stage beside it.
    user.StandAt(stand.Position() + Vec3(1.5f, 0, 0.2f));
    user.LookAt(stand.Position() + Vec3(0, 0.9f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("laser-stand"));

    Ref<room_tools::ToolArchiveDrawer> drawer;
    for (const auto& each : user.FindAll<room_tools::ToolArchiveDrawer>()) {
        const auto spawner = each->GetNode().GetInChildren<room_tools::IArchiveSpawner>(scene::Search::All);
        // Drawers are told apart by what their spawner holds; one without a spawner is passed
        // over.
        if (spawner && spawner->GetMediaType() == 4) drawer = each;
    }
    scene::Node& front = *user.Ask([&] { return drawer->GetNode().Find("Rails/Drawer/Press/Front"); });
    user.StandBefore(front, 0.45f);
    user.Poke(front);
    user.Wait(2.5f);
    // From 0.45 to 0.9: the first distance is for reaching the front, the second for seeing the
    // opened drawer.
    user.StandBefore(front, 0.9f);
    user.LookAt(front.Position() + Vec3(0, -0.1f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("archive-drawer"));

    user.StandBefore(user.At("Model Switcher/Panel"), 0.45f);
    user.Poke("Model Switcher/Panel/Tower/Cap");
    user.Wait(1);
    user.StandBefore(user.At("Model Switcher/Panel"), 1.3f);
    user.LookAt(user.At("Model Switcher/Models").Position() + Vec3(0, 0.2f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("model-switcher"));
}

}  // namespace atrium::tour
