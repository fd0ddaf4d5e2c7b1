// Two workspaces joined by a wormhole: a group that stands in a port's area travels together and arrives before the
// other port.

#include <gtest/gtest.h>

#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tools/content/wormholes/ToolWormhole.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

std::string RoomOf(const Client& client) {
    return client.Ask([] {
        relay::Client& link = relay::Client::Current();
        return link.InRoom() ? link.CurrentRoom()->Name() : std::string();
    });
}

Vec3 FeetOf(const Client& client) {
    return client.Ask([] { return ProjectOnPlane(toolkit::Rig::Head()->Position(), kUp); });
}

bool HasPorts(Simulation& sim, Client& user) {
    return sim.RunUntil(
        [&] {
            const auto ports = user.FindAll<content::ToolWormhole>();
            return ports.size() == 2 && std::ranges::all_of(ports, [&](const auto& port) {
                       return user.Ask([&] { return bool(port->WormholeConfig()); });
                   });
        },
        10s);
}

TEST(Wormhole, AGroupInThePortsAreaTravelsTogetherAndArrivesBeforeTheOtherPort) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio"), &c = sim.Enter("admin", "Studio");
    ASSERT_TRUE(HasPorts(sim, a));
    // The gate at (-7.3, 0, 1.6) faces +x; its area of 1.6 m lies 0.8 m before it.
    a.StandAt({-6.5f, 0, 1.5f});
    b.StandAt({-6.3f, 0, 1.9f});
    c.StandAt({-4.5f, 0, 1.6f});
    sim.Run(1s);

    a.Poke(a.At("Wormhole studio-workshop/Visual/Stand/Card/Travel"));
    ASSERT_TRUE(sim.RunUntil([&] { return RoomOf(a) == "workshop" && RoomOf(b) == "workshop"; }, 60s));
    sim.AwaitRoom(a);
    sim.AwaitRoom(b);
    // The workshop's end stands at (4, 0, 1.5), facing -x: they arrive half a metre before it.
    for (Client* traveller : {&a, &b}) EXPECT_LT(Length(FeetOf(*traveller) - Vec3(3.5f, 0, 1.5f)), 0.6f);
    EXPECT_EQ(RoomOf(c), "studio");
}

}  // namespace
}  // namespace atrium::test
