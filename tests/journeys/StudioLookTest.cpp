#include <gtest/gtest.h>

#include "platform/graphics/Renderer.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

TEST(StudioLook, TheBoothsFurnishingsHideBehindItsWallButNotBehindItsGlass) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    scene::Node& furnishings = host.At("Props/Furnishings");
    const Vec3 middle = furnishings.PointToWorld({0.3f, 0.6f, 0.5f});
    const auto isDrawn = [&] { return !furnishings.GetInChildren<graphics::Renderer>()->forceHidden; };

    // South of the booth and east of its door, with only plaster between.
    host.StandAt(middle + Vec3(1.3f, 0, -4.6f));
    host.LookAt(middle);
    host.Wait(0.5f);
    EXPECT_FALSE(isDrawn());

    // Before its glass front.
    host.StandAt(middle + Vec3(-3.8f, 0, 0));
    host.LookAt(middle);
    host.Wait(0.5f);
    EXPECT_TRUE(isDrawn());
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

TEST(StudioLook, AQualityWithoutGlassSurfacesDrawsNoPanes) {
    Simulation sim;
    for (const auto& [title, drawn] : {std::pair("Studio", true), std::pair("Bare", false)}) {
        Client& user = sim.Enter(drawn ? "host" : "tester", title);
        size_t panes = 0;
        for (const auto& renderer : user.FindAll<graphics::Renderer>()) {
            if (renderer->GetNode().name != "Glass") continue;
            ++panes;
            EXPECT_EQ(renderer->IsEnabled(), drawn) << title;
        }
        EXPECT_GE(panes, 3u) << title;
    }
}

}  // namespace
}  // namespace atrium::test
