/*
 * Walks a puppet user through the developer scene and checks that its exhibits answer to pushing,
 * pointing, carrying and waiting. Most tests start from a Visit, which has the scene loaded and a
 * few frames run. Time passes only as the tests step or wait, so their seconds are matched to the
 * delays of the exhibits. Exhibits are found by node path, so renaming a node in the scene breaks
 * the tests that name it.
 */
#include <gmock/gmock.h>

#include "app/scenes/Register.h"
#include "foundation/core/navigation/QVXDoozyNavigation.h"
#include "foundation/core/pools/SimpleGameObjectPool.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Body.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "tools/drawing/notes/StickyNoteMediaDisplay.h"

namespace atrium::scenes {

namespace {

using namespace test;
using scene::FindNode;

/// One app in the developer scene.
struct Visit {
    Visit() {
        Register();
        stage.Await(scene::LoadScene("Developer")->done);
        user.Step(3);
    }

    void Poke(std::string_view path) {
        // Two visits can be alive at once, and the lookups below go by the current app. Without
        // this, a poke of the host would search the guest's scene, which was made later.
        stage.app.MakeCurrent();
        user.StandBefore(*FindNode(path));
        user.Poke(*FindNode(path));
    }

    Stage stage;
    // The callback holds this visit's address and steps its stage, so the stage is declared first
    // and outlives the puppet, and a visit must stay where it was built.
    Puppet user{[this] { stage.Step(); }};
};

TEST(DeveloperScene, ClientFindsTheServerOfAnotherAppOnce) {
    auto clock = std::make_shared<VirtualClock>();
    VirtualNetwork network(clock, 1);
    Visit host;
    // Each app is attached right after it is built, so this address is the host's, which the guest
    // has to report below.
    std::string address = network.Attach().address;
    Visit guest;
    network.Attach();

    host.Poke("Discovery/Server/Start");
    guest.Poke("Discovery/Client/Start");
    // 500 frames of 0.02 s make 10 s on the shared clock. Both apps step after each advance, so
    // that questions and answers can cross within the same run.
    for (int frame = 0; frame < 500; ++frame) {
        clock->Advance(0.02);
        host.user.Step();
        guest.user.Step();
    }
    EXPECT_EQ(host.stage.log.Count("Sent response to "), 3);
    EXPECT_EQ(guest.stage.log.Count("UDPClient success. Server IP is: " + address), 1);
    guest.Poke("Discovery/Client/Stop");
    EXPECT_TRUE(guest.stage.log.Has("Client close"));
}

TEST(DeveloperScene, TheTrackingButtonsSendToTheDemosOwnAccount) {
    // Built by hand rather than through Visit, because the tracker's address has to be in the
    // environment when the stage is made.
    Stage stage({.environment = {{SettingVariable("demoTrackingTrackerUrl"), "http://tracker.test"}}});
    Register();
    VirtualNetwork network(stage.clock, 1);
    network.Attach();
    std::string bodies;
    network.ServeHttp("tracker.test", [&](const net::Request& request) {
        // Requests are gathered into one text, so the check below needs neither their order nor
        // their number.
        bodies += request.body + "\n";
        return net::Response{204};
    });
    Puppet user{[&] { stage.Step(); }};
    stage.Await(scene::LoadScene("Developer")->done);
    user.Step(3);
    for (const char* button : {"Event", "Page"}) {
        Vec3 at = FindNode(std::string("Tracking/Buttons/Row/") + button)->Position();
        user.StandAt(at - kForward * 1.1f);
        user.PointAndClick(at);
    }
    // Sending may take longer than the click, so the test runs on until both the event and the
    // page have arrived.
    EXPECT_TRUE(stage.RunUntil([&] {
        return Contains(bodies, "e_a=tracking-exhibit") && Contains(bodies, "Tracking");
    })) << bodies;
}

TEST(DeveloperScene, TriggerFadesAndTintsOnlyUntilItWasLeft) {
    Visit visit;
    auto greeting = FindNode("Trigger/Greeting/Text")->Get<graphics::Renderer>();
    auto stone = FindNode("Trigger/Stone")->Get<graphics::Renderer>()->SharedMaterial();
    Vec3 inside = FindNode("Trigger/Volume")->Position();

    visit.user.StandAt(inside);
    EXPECT_EQ(greeting->alpha, 0);
    visit.user.Wait(1.4f);
    EXPECT_EQ(greeting->alpha, 1);
    // The text is full after 1.4 s, but the stone's tint needs far longer: it is checked after
    // 15.4 s in all.
    visit.user.Wait(14);
    EXPECT_EQ(stone->GetColor("_LightmapTint"), Color::Rgb(0xFFC890));

    // First 2 m back, out of the volume, then inside again. The greeting has to stay hidden both
    // times, since coming back must not start it anew.
    for (Vec3 place : {inside - kForward * 2.f, inside}) {
        visit.user.StandAt(place);
        visit.user.Wait(2);
        EXPECT_EQ(greeting->alpha, 0);
    }
}

TEST(DeveloperScene, TheNotesSampleHandsItsVideoAgainAfterStart) {
    Visit visit;
    const Ref<drawing::StickyNoteMediaDisplay> display =
        FindNode("Note media/Note")->Get<drawing::StickyNoteMediaDisplay>();
    ASSERT_TRUE(display);
    visit.user.Wait(5.5f);
    EXPECT_TRUE(display->IsMediaVisible()) << "by itself, once the hall is open";
    visit.user.Wait(15);
    EXPECT_FALSE(display->IsMediaVisible());
    // The delay is bracketed from here: nothing after 4.5 s, and the video after 5.5 s.
    visit.Poke("A note's sample media/Start");
    visit.user.Wait(4.5f);
    EXPECT_FALSE(display->IsMediaVisible());
    visit.user.Wait(1);
    EXPECT_TRUE(display->IsMediaVisible());
}

TEST(DeveloperScene, CarouselGoesWhereItsHandleGoes) {
    Visit visit;
    Ref<scene::Node> list = FindNode("Carousel/List"), handle = FindNode("Carousel/Handle");
    Vec3 before = list->Position(), way{0.3f, 0.2f, 0};
    visit.user.StandBefore(*handle);
    ASSERT_TRUE(visit.user.Carry(*handle, handle->Position() + way));
    EXPECT_LT(Distance(list->Position(), before + way), 0.01f);

    // The handle must go with its list. The reference turns empty once the node is gone, which the
    // two frames leave time for.
    list->Destroy();
    visit.user.Step(2);
    EXPECT_FALSE(handle);
}

TEST(DeveloperScene, PhysicsPartsGoThroughSpinFastLieInTheHandByTheHandleAndFallAsleep) {
    Visit visit;
    // The post stood there before the ghost, which goes through it.
    Ref<scene::Node> ghost = FindNode("Physics/Ghost"), post = FindNode("Physics/Post");
    // A point within the post. If the post stopped the ghost, it could not come within 3 cm of it.
    const Vec3 inPost = post->Position() + kUp * 0.25f;
    visit.user.StandBefore(*ghost);
    ASSERT_TRUE(visit.user.Carry(*ghost, inPost));
    EXPECT_LT(Distance(ghost->Position(), inPost), 0.03f);
    // The hand has to be empty and out of the way before it pushes the next button.
    visit.user.Release();
    visit.user.RestHand();

    visit.Poke("Physics parts/Spin");
    visit.user.RestHand();
    visit.user.Step(5);
    EXPECT_GT(Length(FindNode("Physics/Wheel")->Get<physics::Body>()->AngularVelocity()), 30.f) << "past the usual 7";

    Ref<scene::Node> mug = FindNode("Handle Mug");
    visit.user.StandBefore(*mug);
    ASSERT_TRUE(visit.user.Grab(*mug));
    visit.user.Step(3);
    const Vec3 hand = toolkit::Rig::OnHand<toolkit::Grabber>(xr::Side::Right)->GetNode().Position();
    // Measured at the mug's handle and not at its middle, so a mug held by its body would fail.
    EXPECT_LT(Distance(mug->Find("Handle")->Position(), hand), 0.03f);
    visit.user.Release();
    visit.user.RestHand();

    visit.Poke("Physics parts/Drop");
    visit.user.RestHand();
    const auto said = [] { return FindNode("Physics parts/Line")->Get<graphics::TextRenderer>()->text; };
    // Waits at most 4 s, in steps of 0.1 s, and stops early when the line appears. The check after
    // it reports whatever the line says if it never does.
    for (int i = 0; i < 40 && said() != "The block has gone to sleep."; ++i) visit.user.Wait(0.1f);
    EXPECT_EQ(said(), "The block has gone to sleep.");
    EXPECT_TRUE(FindNode("Physics/Sleeper")->Get<physics::Body>()->IsSleeping());
}

TEST(DeveloperScene, ThePoolHandsBackWhatWasReturnedBeforeItMakesMore) {
    Visit visit;
    const Ref<core::SimpleGameObjectPool> pool = scene::FindFirst<core::SimpleGameObjectPool>();
    ASSERT_TRUE(pool);
    std::vector<Ref<scene::Node>> taken;
    // Pushes the button, then notes the active blocks it has not met before. Blocks waiting in the
    // pool are inactive and are passed over, and a block handed out a second time is already in
    // the list, so the list grows only with new ones.
    const auto take = [&] {
        visit.Poke("Core parts/Take");
        visit.user.RestHand();
        visit.user.Step(2);
        for (const Ref<scene::Node>& block : pool->GetNode().Children()) {
            if (block->name.starts_with("PoolBlock") && block->IsActiveSelf() &&
                std::ranges::find(taken, block) == taken.end())
                taken.push_back(block);
        }
    };
    for (int i = 0; i < 4; ++i) take();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(pool->CountAll(), 4) << "three made ahead, and one more when they ran out";
    // The fifth take finds all four blocks out. Both counts must stay at 4, which shows that a
    // block was reused and none was made.
    take();
    EXPECT_EQ(pool->CountAll(), 4);
    EXPECT_EQ(taken.size(), 4u) << "The oldest went back and came out again";
    EXPECT_TRUE(taken.front()->IsActiveSelf());
}

TEST(DeveloperScene, LinksAndSwitchesAnswerTheFingertip) {
    Visit visit;
    scene::Node& text = *FindNode("Handbook/Welcome/Text");
    // The caret's index counts the markup too, so the length of the tags and the first word, 35
    // characters, gives a point at the end of "This", within the link.
    Vec2 link = text.Get<graphics::TextRenderer>()
                    ->Layout()
                    .CaretAt(fmt::formatted_size("<link=\"Details\"><color=#000000>This"))
                    .Center();
    visit.user.StandBefore(text);
    // The layout gives a point in the text's own plane, which the finger needs in the world.
    visit.user.Poke(text.PointToWorld({link, 0}), kForward);
    EXPECT_TRUE(FindNode("Handbook/Details"));
    visit.Poke("Handbook/Menu/Back");
    EXPECT_FALSE(FindNode("Handbook/Details"));

    for (const char* button : {"Shop", "Count", "Convert"}) visit.Poke(std::string("This run/") + button);
    visit.user.PressKeys({Key::LeftControl, Key::K});
    std::vector<std::string> texts;
    for (const auto& label : FindNode("This run")->GetAllInChildren<graphics::TextRenderer>())
        texts.push_back(label->text);
    // The labels are compared as a set with others allowed, so captions and their order do not
    // matter.
    EXPECT_THAT(texts, testing::IsSupersetOf({"MyProduct", "1 (20 %)", "Lit", "on"}));
}

TEST(DeveloperScene, TheLocationsSwitchesTakeAwayTheWaterAndThePlantsAndBringThemBack) {
    Visit visit;
    const auto location = rendering::LocationPerformanceController::Instance();
    ASSERT_TRUE(location);
    for (auto [name, objects] : {std::pair("Water", location->disableWater), {"Plants", location->disablePlants}}) {
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(objects.empty());
        // The same switch is pushed twice: the first push hides the objects, the second brings
        // them back.
        for (bool shown : {false, true}) {
            visit.Poke(fmt::format("Surfaces/F1 counts the instances/{} switch", name));
            for (const Ref<scene::Node>& object : objects) EXPECT_EQ(object->IsActiveSelf(), shown) << name;
        }
    }
}

TEST(DeveloperScene, APlantComesOutOfItsBundleEachTime) {
    Visit visit;
    // The second press shows that unpacking still works after the bundle has been used once.
    for (int press = 0; press < 2; ++press) {
        visit.Poke("Bundles and models/Unpack");
        visit.stage.Run(1s);
        EXPECT_TRUE(FindNode("Packed Plant(Clone)"));
    }
    // Looks at the log of the whole visit, so an error from loading the hall fails this test as
    // well.
    EXPECT_THAT(visit.stage.log.Errors(), testing::IsEmpty());
}

}  // namespace

}  // namespace atrium::scenes
