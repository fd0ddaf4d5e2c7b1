#include <gtest/gtest.h>

#include "app/room_flow/portal/ToolPortal.h"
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

}  // namespace
}  // namespace atrium::lobby
