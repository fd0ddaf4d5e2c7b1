#include <gtest/gtest.h>

#include "app/room_flow/portal/ToolPortal.h"
#include "platform/voip/VoiceTriggers.h"
#include "tests/harness/Simulation.h"
#include "world/objects/PhotonKillZone.h"
#include "world/tooling/session/SessionController.h"

namespace atrium::lobby {
namespace {

using namespace test;

std::vector<float> KillZoneHeights(Client& user) {
    std::vector<float> heights;
    for (const auto& zone : user.FindAll<objects::PhotonKillZone>()) heights.push_back(zone->GetNode().Position().y);
    std::ranges::sort(heights);
    return heights;
}

TEST(LocationConfig, TheMasterAddsTheKillZonesOnceAndTheWormholesComeLater) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        Value::Map& passage = site["wormholes"].EditArray()[0].EditMap();
        passage["port_a_settings"] =
            Value::Map{{"geoLocation", Value::Map{{"position", Value::Map{{"x", 2}, {"y", 0}, {"z", 3}}}}}};
    });
    Client& host = sim.Enter("tester", "Edit Mode");
    // Besides the studio's own, below its floor.
    EXPECT_EQ(KillZoneHeights(host), (std::vector<float>{-100, -25, 250}));
    Client& guest = sim.Enter("colleague", "Edit Mode");
    EXPECT_EQ(KillZoneHeights(guest), KillZoneHeights(host));
    EXPECT_EQ(guest.FindAll<tooling::SessionController>().size(), 1u);

    ASSERT_TRUE(sim.RunUntil([&] { return bool(guest.FindNode("Wormholes/Wormhole lab-passage")); }, 4s));
    const auto portal = guest.At("Wormholes/Wormhole lab-passage").Get<room_flow::ToolPortal>();
    EXPECT_EQ(portal->TargetId(), "lab-debug");
    EXPECT_EQ(portal->GetNode().Position(), Vec3(2, 0, 3));
}

TEST(LocationConfig, TheDefaultVoiceZoneComesOnOnlyWhereTheLocationHasNone) {
    Simulation sim;
    const auto defaultZone = [](Client& user) {
        const auto controller = user.Find<tooling::SessionController>();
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
