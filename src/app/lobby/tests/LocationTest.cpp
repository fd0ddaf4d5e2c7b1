/*
 * Checks what setting up a location adds to a workspace: kill zones, a session controller,
 * wormholes, and a default voice zone where one is needed. Each test has a `Simulation` of its
 * own, brings users into workspaces by name, and looks at the scene of each client.
 */
#include <gtest/gtest.h>

#include "app/lobby/LocationConfig.h"
#include "platform/scene/Scenes.h"
#include "platform/voip/VoiceTriggers.h"
#include "tests/harness/Simulation.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/objects/PhotonKillZone.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SessionController.h"

namespace atrium::lobby {
namespace {

using namespace test;

std::vector<float> KillZoneHeights(Client& user) {
    std::vector<float> heights;
    for (const auto& zone : user.FindAll<objects::PhotonKillZone>()) heights.push_back(zone->GetNode().Position().y);
    // Sorted, so that the lists of two clients are equal whatever order their zones were found in.
    std::ranges::sort(heights);
    return heights;
}

TEST(LocationConfig, TheMasterAddsTheKillZonesOnceAndTheWormholesComeLater) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        Value::Map& passage = site["wormholes"].EditArray()[0].EditMap();
        // The same position is expected of the port at the end, which shows that it takes its
        // place from the site's settings.
        passage["port_a_settings"] =
            Value::Map{{"geoLocation", Value::Map{{"position", Value::Map{{"x", 2}, {"y", 0}, {"z", 3}}}}}};
    });
    Client& host = sim.Enter("tester", "Edit Mode");
    // Besides the studio's own, below its floor.
    EXPECT_EQ(KillZoneHeights(host), (std::vector<float>{-100, -25, 250}));
    Client& guest = sim.Enter("colleague", "Edit Mode");
    // The guest has the same three heights, so its arrival added none; a second pair would make
    // five.
    EXPECT_EQ(KillZoneHeights(guest), KillZoneHeights(host));
    EXPECT_EQ(guest.FindAll<tooling::SessionController>().size(), 1u);

    // The port alone is not enough: its destination and position are looked at once its
    // configuration has come too.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            const auto port = guest.Find<content::ToolWormhole>();
            return port && guest.Ask([&] { return bool(port->WormholeConfig()); });
        },
        6s));
    const auto port = guest.Find<content::ToolWormhole>();
    EXPECT_EQ(guest.Ask([&] { return port->DestinationWorkspaceId(); }), "lab-debug");
    EXPECT_EQ(guest.Ask([&] { return port->GetNode().Position(); }), Vec3(2, 0, 3));
}

TEST(LocationConfig, TheNextLocationOfTheRunIsSetUpAnew) {
    Simulation sim;
    Client& user = sim.Enter("host", "Studio");
    // Kept to see it turn empty: after the next join the first location's scene must be gone, not
    // merely hidden.
    const Ref<scene::Scene> first = user.Ask([] { return scene::FindScene("Studio"); });
    user.Ask(room::Connection::LeaveRoom);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(user.FindNode("FloorMarkers/ExitMarker")); }, 60s));
    // Past the moment after the lobby's arrival that takes no join.
    sim.Run(3s);
    user.PokeTile("Workshop");
    sim.AwaitRoom(user);
    EXPECT_FALSE(first);
    const std::vector<float> heights = KillZoneHeights(user);
    // Two at one height would mean that the first location's zones were left over, none that the
    // second was not set up.
    for (const float height : {LocationConfig::kKillZoneBelow, LocationConfig::kKillZoneAbove})
        EXPECT_EQ(std::ranges::count(heights, height), 1);
    EXPECT_EQ(user.FindAll<tooling::SessionController>().size(), 1u);
    const auto spawn = user.Find<interaction::CameraRigSpawnPoint>();
    // The height is projected away, since the head is above the point that the feet stand on.
    ASSERT_TRUE(spawn);
    // The user stands on it.
    EXPECT_LT(Length(ProjectOnPlane(user.At("Head").Position() - spawn->GetNode().Position(), kUp)), 0.5f);
}

TEST(LocationConfig, TheDefaultVoiceZoneComesOnOnlyWhereTheLocationHasNone) {
    Simulation sim;
    const auto defaultZone = [](Client& user) {
        const auto controller = user.Find<tooling::SessionController>();
        // `Search::All` also finds a zone that is switched off, as the studio's is expected to be.
        // A plain search could not tell that from a zone that is missing.
        return user.Ask(
            [&] { return controller->GetNode().GetInChildren<voip::VoiceReceiptTrigger>(scene::Search::All); });
    };
    // The studio has rooms and zones of its own.
    Client& host = sim.Enter("host", "Studio");
    ASSERT_TRUE(defaultZone(host));
    EXPECT_FALSE(host.Ask([&] { return defaultZone(host)->IsActiveAndEnabled(); }));
    EXPECT_FALSE(host.log.Has("Enable default audio zone"));

    Client& planner = sim.Enter("planner", "Terrace");
    const auto zone = defaultZone(planner);
    ASSERT_TRUE(zone);
    EXPECT_TRUE(planner.Ask([&] { return zone->IsActiveAndEnabled(); }));
    EXPECT_EQ(zone->roomName, "global");
    EXPECT_TRUE(planner.log.Has("Enable default audio zone"));
}

}  // namespace
}  // namespace atrium::lobby
