// The music station before the studio's back wall, played by mouse: a desktop user comes up to it, picks another
// song and pauses it, and the other hears the same.

#include <gtest/gtest.h>

#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/room_tools/music/MusicStationController.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;
using room_tools::MusicStationController;

/// The studio's double deck.
Ref<MusicStationController> StationOf(const Client& user) {
    for (const Ref<MusicStationController>& station : user.FindAll<MusicStationController>())
        if (station->GetNode().name.starts_with("TOOL_MusicStationDouble")) return station;
    return {};
}

/// Which entry plays, or -1 while nothing does.
int Playing(const Client& user) {
    return user.Ask([&] {
        const Ref<MusicStationController> station = StationOf(user);
        return station && station->IsPlaying() && !station->IsAttempting() ? station->trackList.GetCurrentSongIndex()
                                                                           : -1;
    });
}

TEST(Music, ADesktopUserComesUpToTheStationPicksAnotherSongAndPausesItForBoth) {
    // The songs are decoded, as in the app.
    const bool realVideos = std::exchange(ClientOptions::realVideosByDefault, true);
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& host = TwinInTheStudio(sim, "host");
    Client& user = sim.Enter("user", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return Playing(host) == 0 && Playing(user) == 0; }, 20s)) << "Nothing plays";

    // The station's screen faces the room: the host teleports before it from where the room is entered, and turns
    // to it.
    const Ref<MusicStationController> station = StationOf(host);
    const Ref<scene::Node> screen = host.Ask([&] { return station->GetNode().Find("Screen"); });
    const auto [screenAt, front] = host.Ask([&] {
        const Vec3 at = screen->Position();
        const Vec3 toUser = ProjectOnPlane(toolkit::Rig::Head()->Position() - at, kUp);
        const Vec3 normal = Normalized(ProjectOnPlane(screen->Forward(), kUp));
        return std::pair(at, Dot(normal, toUser) > 0 ? normal : -normal);
    });
    TeleportTwinToward(sim, host, ProjectOnPlane(screenAt + front * 1.2f, kUp));
    ASSERT_LT(Distance(host.Ask([] { return toolkit::Rig::Head()->Position(); }), screenAt), 2.f)
        << "The teleport fell short";
    TurnTwinToward(sim, host, screenAt);

    const auto click = [&](const Ref<scene::Node>& node) {
        ClickOnTwin(sim, host, host.Ask([&] { return PixelOf(*node); }));
        sim.Run(0.5s);
    };
    // Its second entry, by its title.
    ASSERT_TRUE(host.Shows("Evening"));
    click(host.Ask([&] { return station->GetNode().Find("Screen/Playlist/Entry 1/Button/Cap"); }));
    EXPECT_TRUE(sim.RunUntil([&] { return Playing(host) == 1 && Playing(user) == 1; }, 10s))
        << "The host's station plays " << Playing(host) << ", the other's " << Playing(user);

    // The round button between the arrows pauses it for both.
    click(host.Ask([&] { return Ref<scene::Node>(station->m_PauseButton->GetNode()); }));
    EXPECT_TRUE(sim.RunUntil([&] { return Playing(host) == -1 && Playing(user) == -1; }, 5s))
        << "The host's station plays " << Playing(host) << ", the other's " << Playing(user);
    ClientOptions::realVideosByDefault = realVideos;
}

}  // namespace
}  // namespace atrium::test
