/*
 * Checks that toggles, sliders and a quick room join work between two guests. Furnish registers
 * the templates, the first guest spawns one, and the tests act on one guest's copy and read the
 * other's by the same id. Run lets time pass between an action and its check, so that changes can
 * travel.
 */
#include "platform/physics/Colliders.h"
#include "world/interaction/buttons/BasicJoin.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/buttons/NetworkedControllable.h"
#include "world/room/tests/Party.h"

namespace atrium::interaction {

using namespace std::chrono_literals;

class SharedControls : public test::Party {
    void Furnish() override {
        scene::RegisterTemplate("Toggle", [](scene::Node& root) {
            scene::Node& node = AddToggle(root, "Mute", {.label = "Mute"}).GetNode();
            root.Add<relay::View>().ownership = relay::Ownership::TakeOver;
            node.Add<NetworkedButtonPhoton>();
        });
        scene::RegisterTemplate("Slider", [](scene::Node& root) {
            root.Add<relay::View>();
            root.Add<room::PhotonSyncFloatObservable>();
            root.Add<NetworkedControllable>();
            scene::Node& knob = root.AddChild("Knob");
            physics::AddSphereCollider(knob, 0.02f);
            knob.Add<toolkit::LinearControl>();
        });
    }
};

TEST_F(SharedControls, APressFlipsAToggleOnceForEverybodyAndAStrangeStateIsDropped) {
    Guest &a = Join(), &b = Join();
    int id = Spawn(a, "Toggle");
    for (bool localFirst : {false, true}) {
        b.At<NetworkedButtonPhoton>(id).LocalFirst = localFirst;
        b.At<Toggle>(id).Press();
        // With LocalFirst off, the presser's own copy still shows no press right after Press().
        EXPECT_EQ(b.At<Toggle>(id).State() == ButtonState::Pressed, localFirst);
        b.At<Toggle>(id).Release();
        b.At<NetworkedButtonPhoton>(id).SendState(9, NetworkedButton::Targets::All);
        Run(0.3s);
        for (Guest* guest : {&a, &b}) {
            // One press per round: the first (localFirst false) turns the toggle on, the second
            // turns it off again. A press counted twice would leave it as it was.
            EXPECT_EQ(guest->At<Toggle>(id).IsActive, !localFirst);
            EXPECT_EQ(guest->At<Toggle>(id).State(), ButtonState::Normal);
        }
    }
}

TEST_F(SharedControls, ASlidersCopyFollowsUnlessItIsDisabled) {
    Guest &a = Join(), &b = Join();
    int id = Spawn(a, "Slider");
    // The copy looks for its control and its interactable for 0.2 s each before it listens.
    Run(0.5s);
    for (float value : {0.4f, 0.9f}) {
        a.At<toolkit::Control>(id).SetValue(value);
        Run(1s);
        // Round one sets 0.4 and the copy follows. The copy is then disabled, so the 0.9 of round
        // two must leave it at 0.4.
        EXPECT_EQ(b.At<toolkit::Control>(id).GetValue(), 0.4f);
        b.At<NetworkedControllable>(id).SetEnabled(false);
    }
}

TEST_F(SharedControls, TheDevelopersJoinTakesAnOpenRoomOrElseMakesOne) {
    Guest &a = Join(), &b = Join();
    // Both leave the shared room first, so that neither starts its join inside one.
    for (Guest* guest : {&a, &b}) guest->Use().LeaveRoom(false);
    Run(0.5s);

    auto join = [&](Guest& guest) -> BasicJoin& {
        guest.Use();
        return scene::Node::Create("Join").Add<BasicJoin>();
    };
    BasicJoin& first = join(a);
    // The first join gets a second to finish, so that the second guest finds an open room.
    Run(1s);
    EXPECT_EQ(a.Use().CurrentRoom()->Name(), "Developer");
    BasicJoin& second = join(b);
    Run(1s);
    ASSERT_TRUE(b.Use().InRoom());
    EXPECT_EQ(b.Use().CurrentRoom()->Name(), "Developer");
    for (BasicJoin* each : {&first, &second}) EXPECT_EQ(each->roomProperties.Find("Configuration")->AsInt32(), 0);
    float color = a.Use().Me().GetProperties().Find("PlayerColor")->AsFloat();
    EXPECT_TRUE(color >= 0 && color <= 1);
    // Both end in a room of the same name, so only the logs tell who made it.
    EXPECT_TRUE(a.log.Has("made: Developer"));
    EXPECT_FALSE(b.log.Has("made: Developer"));
}

}  // namespace atrium::interaction
