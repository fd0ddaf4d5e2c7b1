#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/helpers/SceneHelpers.h"
#include "tools/room_tools/ladder/ToolLadder.h"
#include "tools/room_tools/scenery/SceneProps.h"

namespace atrium::test {
namespace {

using namespace room_tools;
using scene::Node;

/// The orb's slot among the points that the shaders see.
constexpr int kOrbSlot = 4;

/// The showroom's team takes in the studio's people.
}  // namespace
void OpenTheShowroom(Simulation& sim) {
    sim.EditEntry("teams", "venues", {{"members", Value::Array{"planner", "host", "user", "guest"}}});
}

namespace {
int ShownProduct(Client& client) {
    return client.Ask([] {
        const auto switcher = scene::FindFirst<ProductSwitcher>();
        for (size_t i = 0; i < switcher->objectList.size(); ++i) {
            if (switcher->objectList[i]->IsActiveSelf()) return int(i);
        }
        return -1;
    });
}

std::pair<int, float> LookOf(Client& client) {
    return client.Ask([] {
        const auto tree = scene::FindFirst<ChristmasTree>();
        return std::pair(tree->textureIndex, tree->switchRate);
    });
}

TEST(Showroom, ProductsAndTheTreesLookAreTheSameForAllAndTheFrameShowsThePostersMiddle) {
    Simulation sim;
    OpenTheShowroom(sim);
    Client &a = sim.Enter("host", "Showroom"), &b = sim.Enter("user", "Showroom");
    EXPECT_EQ(ShownProduct(b), -1);
    for (const char* button : {"Products/Show 1", "Products/Show 2"}) {
        a.Poke(button);
        a.Wait(0.5f);
    }
    a.Touch(a.At("Christmas Tree/Crown"));
    a.Wait(0.5f);
    a.RestHand();
    sim.Run(1s);
    const auto [look, rate] = LookOf(a);
    EXPECT_GE(rate, 0.2f);
    EXPECT_LE(rate, 0.45f);
    Client& c = sim.Enter("guest", "Showroom");
    sim.Run(2s);
    for (Client* client : {&b, &c}) {
        EXPECT_EQ(ShownProduct(*client), 1) << client->Profile();
        EXPECT_EQ(LookOf(*client), LookOf(a)) << client->Profile();
    }
    EXPECT_TRUE(c.log.Has("received image"));
    EXPECT_FALSE(c.log.Has("Error receiving backdrop image"));
    const auto [scale, offset] = c.Ask([] {
        graphics::Material& material = scene::FindFirst<PictureFrame>()->screenBackdrop->OwnMaterial();
        return std::pair(material.TextureScale(), material.TextureOffset());
    });
    EXPECT_NEAR(scale.x, 0.75f, 1e-3f) << "The frame is 4:3, the poster 16:9";
    EXPECT_NEAR(scale.y, 1, 1e-3f);
    EXPECT_NEAR(offset.x, 0.125f, 1e-3f);
}

TEST(Showroom, TeleportSoundSignAndGlowingFloorFollowTheUser) {
    Simulation sim;
    OpenTheShowroom(sim);
    Client& a = sim.Enter("host", "Showroom");

    // The button by the tree puts A on its ring, facing the way its arrow points.
    a.Poke(a.At("Teleport Points/Go 1/Pad"));
    sim.Run(1s);
    const Pose spot = a.At("Teleport Points/By the tree").WorldPose();
    const Vec3 area = a.Ask([] { return toolkit::Rig::PlayArea()->Position(); });
    EXPECT_LT(Distance(area, spot.position), 0.05f);
    const Vec3 facing = a.At("Head").Forward();
    EXPECT_GT(glm::dot(Normalized(Vec3(facing.x, 0, facing.z)), spot.Forward()), 0.95f);

    // The chime swells over half a second as A comes in, and what else moves goes on moving.
    Node& cube = a.At("Furniture/Crate");
    a.Use();
    scene::TweenPosition(cube, cube.Position() + Vec3(0, 1, 0), 3);
    const Ref<audio::AudioSource> chime = a.At("Sound Zone/Speaker Stand").Get<audio::AudioSource>();
    a.StandAt(a.At("Sound Zone").Position());
    sim.Run(0.25s);
    const float halfway = chime->volume;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.8f);
    sim.Run(0.5s);
    EXPECT_NEAR(chime->volume, 0.8f, 1e-3f);
    EXPECT_GT(cube.Position().y, 0.4f) << "The crate still rises";
    EXPECT_LT(cube.Position().y, 1.2f);

    // The sign turns to A wherever A stands.
    a.StandAt({3, 0, 0});
    sim.Run(0.5s);
    Node& sign = a.At("Welcome Sign");
    const Vec3 toA = a.At("Head").Position() - sign.Position();
    EXPECT_GT(glm::dot(Normalized(Vec3(toA.x, 0, toA.z)), -sign.Forward()), 0.95f) << "its face is towards A";

    // The floor glows round the orb that A carries.
    Node& orb = a.At("Proximity Orb");
    ASSERT_TRUE(a.Carry(orb, a.At("Glow Floor").Position() + Vec3(0.8f, 0.3f, 0.2f)));
    sim.Run(1s);
    const auto [count, first] = a.Ask([] {
        const graphics::PropertyBlock& globals = graphics::ShaderGlobals();
        const auto* positions = std::get_if<std::vector<Vec4>>(globals.Find("_ProximityPositions"));
        const auto* count = std::get_if<float>(globals.Find("_ProximityCount"));
        return std::pair(count ? int(*count) : -1, positions ? (*positions)[kOrbSlot] : Vec4());
    });
    EXPECT_GT(count, kOrbSlot);
    EXPECT_LT(Distance(Vec3(first), orb.Position()), 0.01f);
}

TEST(Showroom, TheLadderStandsAtTheSameHeightForAllAndANewSessionStartsLow) {
    Simulation sim;
    OpenTheShowroom(sim);
    Client &a = sim.Enter("host", "Showroom"), &b = sim.Enter("user", "Showroom");
    const auto heightOf = [](Client& client) { return client.Find<ToolLadder>()->CurrentLevel(); };
    Node& raise = *a.Find<ToolLadder>()->GetNode().FindDeep("Raise");
    for (int i = 0; i < 3; ++i) {
        a.StandBefore(raise, 0.5f);
        a.Poke(raise);
        a.Wait(0.4f);
    }
    sim.Run(1s);
    EXPECT_EQ(heightOf(a), 2) << "It has three heights";
    EXPECT_EQ(heightOf(b), 2);
    Client& c = sim.Enter("guest", "Showroom");
    sim.Run(2s);
    EXPECT_EQ(heightOf(c), 2);
    EXPECT_TRUE(c.Ask([&] { return c.Find<ToolLadder>()->ladderLevels[2]->IsActiveSelf(); }));
    for (Client* each : {&a, &b, &c}) each->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("planner", "Showroom");
    EXPECT_EQ(heightOf(again), 0) << "The height is not kept with the room";
}

}  // namespace
}  // namespace atrium::test
