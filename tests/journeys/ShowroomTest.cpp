/*
 * Journeys of several simulated users through one room, the Showroom, checking that what one of
 * them changes is the same for the others. Each test builds its own Simulation, opens the room to
 * the four profiles, lets clients enter, acts with the hands of one and reads the props through
 * small helpers that run inside the client asked. Simulated time has to run between an act and its
 * check, so that the change can reach the others. Some tests bring in a guest late, who was not
 * there for the change, or end the session and enter again to see what the room keeps.
 */
#include <gtest/gtest.h>

#include "people/voice/zones/VoiceZones.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/controls/Controls.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/room_tools/helpers/SceneHelpers.h"
#include "tools/room_tools/ladder/ToolLadder.h"
#include "tools/room_tools/props/SmallTools.h"
#include "tools/room_tools/scenery/SceneProps.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using namespace room_tools;
using scene::Node;

/// The orb's slot among the points that the shaders see.
constexpr int kOrbSlot = 4;

/// The showroom's team takes in the studio's people.
}  // namespace
// Call this before the first Enter, as the tests here do. The four names are the profiles that
// they enter with, so a test that brings in another one has to add it here. It stands outside the
// unnamed namespace and so has external linkage, unlike the helpers below.
void OpenTheShowroom(Simulation& sim) {
    sim.EditEntry("teams", "venues", {{"members", Value::Array{"planner", "host", "user", "guest"}}});
}

namespace {
// Gives the index of the first product whose own active flag is set, or -1 when none is. A result
// of 1 therefore also says that product 0 is hidden.
int ShownProduct(Client& client) {
    return client.Ask([] {
        const auto switcher = scene::FindFirst<ProductSwitcher>();
        for (size_t i = 0; i < switcher->objectList.size(); ++i) {
            if (switcher->objectList[i]->IsActiveSelf()) return int(i);
        }
        return -1;
    });
}

// Both values travel as one pair so that a single comparison covers them. The rate is a float
// compared exactly between clients, so each must hold the very same number and not one of its own.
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
    // The second press must replace the first product: were both left showing, ShownProduct would
    // give 0 and the checks for 1 below would fail.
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
    // The guest enters after the presses and the touch, so it can know the product and the look
    // only from what the room hands to a newcomer.
    Client& c = sim.Enter("guest", "Showroom");
    sim.Run(2s);
    for (Client* client : {&b, &c}) {
        EXPECT_EQ(ShownProduct(*client), 1) << client->Profile();
        EXPECT_EQ(LookOf(*client), LookOf(a)) << client->Profile();
    }
    // The missing error line proves little alone, since it would also be missing if no image had
    // come; the line before it rules that out.
    EXPECT_TRUE(c.log.Has("received image"));
    EXPECT_FALSE(c.log.Has("Error receiving backdrop image"));
    const auto [scale, offset] = c.Ask([] {
        graphics::Material& material = scene::FindFirst<PictureFrame>()->screenBackdrop->OwnMaterial();
        return std::pair(material.TextureScale(), material.TextureOffset());
    });
    // The share of the poster's width that fits is (4/3) / (16/9) = 0.75 at full height. The 0.25
    // left over is split evenly between the sides, which gives the offset of 0.125.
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
    // Height is dropped from the head's direction, so looking up or down does not count. A dot
    // product of 0.95 allows about 18 degrees to either side.
    EXPECT_GT(glm::dot(Normalized(Vec3(facing.x, 0, facing.z)), spot.Forward()), 0.95f);

    // The chime swells over half a second as A comes in, and what else moves goes on moving.
    Node& cube = a.At("Furniture/Crate");
    a.Use();
    // The rise of 1 m takes 3 s, far longer than the 0.75 s over which the chime is watched, so a
    // swell that stopped other tweens would show in the crate's height.
    scene::TweenPosition(cube, cube.Position() + Vec3(0, 1, 0), 3);
    const Ref<audio::AudioSource> chime = a.At("Sound Zone/Speaker Stand").Get<audio::AudioSource>();
    a.StandAt(a.At("Sound Zone").Position());
    sim.Run(0.25s);
    // Taken 0.25 s into a swell of 0.5 s. The bounds are wide because only a gradual rise matters
    // here: a chime that jumped to its full 0.8 at once, or had not begun, fails.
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
    // The sign's readable side looks against its forward axis, hence the minus. Height is dropped
    // because the head is not level with the sign.
    EXPECT_GT(glm::dot(Normalized(Vec3(toA.x, 0, toA.z)), -sign.Forward()), 0.95f) << "its face is towards A";

    // The floor glows round the orb that A carries.
    Node& orb = a.At("Proximity Orb");
    // The orb is set down away from the floor's middle, so a glow that stayed at the centre would
    // miss it by more than the 0.01 m allowed below.
    ASSERT_TRUE(a.Carry(orb, a.At("Glow Floor").Position() + Vec3(0.8f, 0.3f, 0.2f)));
    sim.Run(1s);
    const auto [count, first] = a.Ask([] {
        const graphics::PropertyBlock& globals = graphics::ShaderGlobals();
        // get_if gives null for a null pointer as well as for another type, so a property that was
        // not set ends as a count of -1 and fails the check below.
        const auto* positions = std::get_if<std::vector<Vec4>>(globals.Find("_ProximityPositions"));
        const auto* count = std::get_if<float>(globals.Find("_ProximityCount"));
        return std::pair(count ? int(*count) : -1, positions ? (*positions)[kOrbSlot] : Vec4());
    });
    // Slots count from 0, so slot 4 is in use only when the count is at least 5.
    EXPECT_GT(count, kOrbSlot);
    EXPECT_LT(Distance(Vec3(first), orb.Position()), 0.01f);
}

TEST(Showroom, TheLadderStandsAtTheSameHeightForAllAndANewSessionStartsLow) {
    Simulation sim;
    OpenTheShowroom(sim);
    Client &a = sim.Enter("host", "Showroom"), &b = sim.Enter("user", "Showroom");
    const auto heightOf = [](Client& client) { return client.Find<ToolLadder>()->CurrentLevel(); };
    Node& raise = *a.Find<ToolLadder>()->GetNode().FindDeep("Raise");
    // Three presses on three heights go 0, 1, 2 and then stay at 2. A ladder that wrapped round
    // would be back at 0.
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
    // Beyond the number, the newcomer's own object for that height has to be the active one.
    EXPECT_TRUE(c.Ask([&] { return c.Find<ToolLadder>()->ladderLevels[2]->IsActiveSelf(); }));
    // Everybody has to leave, and time has to pass, before the planner enters; with someone still
    // inside, the planner would join the running session and find the ladder at 2.
    for (Client* each : {&a, &b, &c}) each->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("planner", "Showroom");
    EXPECT_EQ(heightOf(again), 0) << "The height is not kept with the room";
}

TEST(Showroom, TheBellRingsOnceForEachTouchAndTheAlignTableSquaresWhatAHandHolds) {
    Simulation sim;
    OpenTheShowroom(sim);
    Client& a = sim.Enter("host", "Showroom");
    const auto ids = a.Ask([] {
        std::vector<int> ids;
        // Views with a scene id of 0 are passed over, since the block of ids concerns those that
        // belong to the scene itself.
        for (const auto& view : scene::FindAll<relay::View>(scene::Search::All)) {
            if (view->sceneId != 0) ids.push_back(view->sceneId);
        }
        return ids;
    });
    // all_of is true for an empty list, so the range check below would pass without a single view
    // if this one were missing.
    EXPECT_FALSE(ids.empty());
    EXPECT_TRUE(std::ranges::all_of(ids, [](int id) { return id >= 800 && id <= 900; })) << "its own block of ids";
    EXPECT_EQ(a.At("Christmas Tree").Get<relay::View>()->sceneId, 802) << "an id in the block stays";
    EXPECT_EQ(a.Ask([] { return scene::FindFirst<PhotonViewRanger>()->pvs.size(); }), ids.size())
        << "the ranger went through all of the showroom's views";

    // The bell nods once and comes to rest: its ringing clears the wish to ring.
    const auto bell = [&a] {
        // State and wish are read in one call, so both belong to the same moment.
        return a.Ask([&a] {
            const Ref<scene::Animator> animator = a.At("Products/Service Bell").Get<scene::Animator>();
            return std::pair(animator->CurrentState(), animator->GetBool("ring"));
        });
    };
    Node& ring = a.At("Products/Ring");
    a.StandBefore(ring, 0.4f);
    a.Poke(ring);
    EXPECT_TRUE(sim.RunUntil([&] { return bell().first == "Ringing"; }, 1s));
    // Long enough for the nod to end. The pair then checks both halves: the animator is back at
    // rest and the flag that started it is down.
    sim.Run(1.5s);
    EXPECT_EQ(bell(), std::pair(std::string("Rest"), false));

    // A holds the block askew and touches the table's button with the other hand: it is let go, square.
    Node& block = a.At("Align Block");
    EXPECT_TRUE(a.Ask([&] {
        const auto tag = a.At("Align Block/Tag").Get<physics::Collider>();
        const auto& ignored = block.Get<toolkit::Interactable>()->ignoredColliders;
        return std::ranges::find(ignored, tag) != ignored.end();
    })) << "the tag is no handle";
    a.StandBefore(block, 0.45f);
    ASSERT_TRUE(a.Grab(block));
    // None of these shifts is a multiple of 0.05 m, so a block that began on the grid is off it on
    // all three axes before the table squares it.
    a.MoveHandBy({0.013f, 0.07f, 0.021f});
    a.Poke(a.At("Align Table/Align"), Side::Left);
    sim.Run(0.5s);
    EXPECT_FALSE(a.Ask([&] { return block.Get<toolkit::Interactable>()->IsGrabbed(); }));
    const Vec3 at = block.Position(), angles = ToEuler(block.Rotation());
    // remainder measures to the nearest multiple, on either side: 0.149 gives -0.001, where fmod
    // would give 0.049 and fail a block that is in place. The angles below use the same on steps
    // of 15 degrees.
    for (const float each : {at.x, at.y, at.z}) EXPECT_NEAR(std::remainder(each, 0.05f), 0, 1e-3f) << each;
    for (const float each : {angles.x, angles.y, angles.z}) EXPECT_NEAR(std::remainder(each, 15.f), 0, 0.05f) << each;
}

// This is the slider's value, which starts near 0, and not the height of the top above the floor;
// that one is 0.92 m more.
float TableHeight(Client& client) {
    return client.Ask([] { return scene::FindFirst<ToolTable>()->Slider()->GetValue(); });
}

/// Whether the booth speaks on its own, and whether the doorway's zone speaks in its place.
std::pair<bool, bool> BoothZones(Client& client) {
    return client.Ask([&] {
        return std::pair(client.At("BoothZone").Get<voice::RoomStateHandler>()->isActive,
                         client.At("DoorwayZone").Get<voice::RoomStateHandler>()->isActive);
    });
}

TEST(Showroom, TheTableDoorDeskAndEaselAreTheSameForAllAndTheTablesHeightIsKeptWithTheRoom) {
    Simulation sim;
    OpenTheShowroom(sim);
    Client &a = sim.Enter("host", "Showroom"), &b = sim.Enter("user", "Showroom");

    // A winds the table's top up by its crank.
    const auto topAt = [](Client& client) {
        return client.Ask([] {
            const Ref<scene::Node> top = scene::FindFirst<ToolTable>()->Slider()->GetNode().Find("Top");
            // A top that is missing or hidden gives -1, which no expected height comes near, so
            // the check fails instead of reading a null node.
            return top && top->IsActive() ? top->Position().y : -1.f;
        });
    };
    EXPECT_NEAR(topAt(a), 0.92f, 1e-3f);
    Node& crank = a.At("Lift/Handle");
    a.StandBefore(crank, 0.4f);
    ASSERT_TRUE(a.Grab(crank));
    a.MoveHandBy({0, 0.2f, 0});
    a.Release();
    sim.Run(1s);
    // What A's slider really reached is the measure for B, the newcomer and the next session. The
    // hand's own inaccuracy of up to 0.03 m is thus allowed for once and not in the later
    // comparisons.
    const float height = TableHeight(a);
    EXPECT_NEAR(height, 0.2f, 0.03f);
    EXPECT_NEAR(TableHeight(b), height, 1e-3f);
    EXPECT_NEAR(topAt(b), 0.92f + height, 1e-3f) << "the top rides on the crank's slider";

    // A pushes the door open as far as it goes: the booth's voice joins the doorway's, for both.
    EXPECT_EQ(BoothZones(b), std::pair(true, false));
    Node& door = a.At("Door");
    Node& handle = a.At("Door/Leaf/Handle");
    a.StandBefore(handle, 0.35f);
    ASSERT_TRUE(a.Grab(handle));
    const Vec3 hinge = a.At("Door/Leaf").Position();
    // Measured level, without height, because the door turns about an upright axis and the handle
    // keeps this distance from it.
    const float reach = Distance(Vec3(handle.Position().x, 0, handle.Position().z), Vec3(hinge.x, 0, hinge.z));
    // The hand goes round the hinge in steps of 20 degrees, since one straight move would leave
    // the handle's circle. In the door's frame, 0 degrees lies at (-reach, 0, 0) and 90 at (0, 0,
    // reach). The last step, 140, is past the stop at 125, so the door ends against its limit.
    for (float angle = 20; angle <= 140; angle += 20) {
        const float radians = glm::radians(angle);
        const Vec3 local{-std::cos(radians) * reach, 0, std::sin(radians) * reach};
        a.MoveHandTo(door.PointToWorld(door.PointToLocal(hinge) + local) + Vec3(0, 1.0f, 0), Side::Right, 0.15f);
    }
    a.Release();
    sim.Run(1s);
    const auto angleOf = [](Client& client) {
        return client.Ask([] { return scene::FindFirst<ToolDoor>()->Rotator()->GetValue(); });
    };
    EXPECT_NEAR(angleOf(a), 125, 1);
    EXPECT_NEAR(angleOf(b), 125, 1);
    for (Client* each : {&a, &b}) {
        EXPECT_TRUE(each->Ask([] { return scene::FindFirst<ToolDoor>()->IsDoorOpen(); })) << each->Profile();
        EXPECT_EQ(BoothZones(*each), std::pair(false, true)) << each->Profile();
    }

    // In the booth, A hides the desk's flow graph for both and brings its platform up.
    const auto desk = [](Client& client) {
        return client.Ask([] {
            const auto made = scene::FindFirst<ToolTaskDesk>();
            return std::pair(made->flowGraph->IsActiveSelf(), made->platform->IsActiveSelf());
        });
    };
    EXPECT_EQ(desk(b), std::pair(true, false));
    // Each button flips one half of the pair: from (true, false), Flow hides the graph and
    // Platform shows the platform, which leaves (false, true).
    for (const char* button : {"Task Desk/Menu/Flow", "Task Desk/Menu/Platform"}) {
        a.StandBefore(a.At(button), 0.4f);
        a.Poke(button);
        a.Wait(0.5f);
    }
    sim.Run(0.5s);
    for (Client* each : {&a, &b}) EXPECT_EQ(desk(*each), std::pair(false, true)) << each->Profile();
    // Its shapes button opens a book of the catalogue's symbols above it, for both.
    a.StandBefore(a.At("Task Desk/Menu/Shapes"), 0.4f);
    a.Poke("Task Desk/Menu/Shapes");
    const auto symbols = [](Client& client) {
        return client.Ask([] {
            const auto list = scene::FindFirst<content::CoverFlowList>();
            // No list exists until the book opens, so the null check lets RunUntil go on asking
            // until it does.
            return list && list->Config().type == model::MediaType::Symbol;
        });
    };
    EXPECT_TRUE(sim.RunUntil([&] { return symbols(a) && symbols(b); }, 3s));

    // A uncovers the easel's canvas: a newcomer finds it uncovered.
    Node& paint = a.At("Paint Canvas/Uncover");
    a.StandBefore(paint, 0.4f);
    a.Poke(paint);
    sim.Run(1s);
    const auto painted = [](Client& client) {
        return client.At("Paint Canvas/Board").Find("Painting")->IsActiveSelf();
    };
    // B was in the room when the canvas was uncovered, C was not; the two checks cover the live
    // change and the state given to a newcomer.
    EXPECT_TRUE(painted(b));
    Client& c = sim.Enter("guest", "Showroom");
    sim.Run(2s);
    EXPECT_TRUE(painted(c));
    EXPECT_FALSE(c.At("Paint Canvas/Board").Find("Cover")->IsActiveSelf());
    EXPECT_NEAR(TableHeight(c), height, 1e-3f);

    // Saved, A leaves by the sign; in the room's next session the table stands as high, the easel covered.
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(2s);
    Node& leave = a.At("Exit/Face/Leave");
    a.StandBefore(leave, 0.4f);
    a.Poke(leave);
    EXPECT_TRUE(sim.RunUntil([&] { return !a.Ask([] { return relay::Client::Current().InRoom(); }); }, 5s));
    // The saved room can be tested only once nobody is left in the running one, so B and C go as
    // well as A.
    for (Client* each : {&c, &b, &a}) each->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("planner", "Showroom");
    sim.Run(1s);
    EXPECT_NEAR(TableHeight(again), height, 1e-3f);
    // The easel was uncovered when the room was saved, yet it starts covered: unlike the table's
    // height, its state lasts only as long as the session.
    EXPECT_FALSE(painted(again));
}

}  // namespace
}  // namespace atrium::test
