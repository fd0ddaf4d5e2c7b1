/*
 * Takes tools out of the studio's tool box with a simulated hand and checks them on two clients,
 * the one who holds the tool and a host who must see it. The helpers reach into a spawn point,
 * report what the right hand holds and drop it away from the box. A tool is followed between
 * clients by its relay view id, since each client has its own node for it. The waits matter: a
 * tool arrives a moment after the grip closes, and the other client sees a change only after the
 * simulation has run on.
 */
#include <gtest/gtest.h>

#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/drawing/pen/PenTemplates.h"
#include "tools/room_tools/pointer/ToolDisplayPointer.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/buttons/Build.h"
#include "world/room/Connection.h"

namespace atrium::test {
namespace {

using room_tools::Tool;
using room_tools::ToolBoxSpawn;
using ToolEnum = room_tools::ToolBoxSpawnBase::ToolEnum;
using scene::Node;

// A spawned box bears the id of its place in its name, so the place is looked up first and the
// box's name is built from it.
Node& BoxOf(Client& user) {
    return user.At(fmt::format("TOOL_ToolBox - {}", user.At("ToolBoxPlace").Id()));
}

/// What the right hand holds, or nothing.
Ref<Node> InHand(Client& user) {
    // The lambda runs as this client, so the rig asked is the user's own. A missing grabber and an
    // empty hand both give an empty reference.
    return user.Ask([] {
        const auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
        return grabber && grabber->Grabbed() ? grabber->Grabbed()->GetNode() : Ref<Node>();
    });
}

// Gives 0 for an empty reference, which a test can tell from a real id. A node that is passed in
// must carry a relay view.
int ViewIdOf(Client& user, const Ref<Node>& node) {
    return user.Ask([&] { return node ? node->Get<relay::View>()->Id() : 0; });
}

/// Reaches into a spawn point and squeezes the grip; the hand stays closed.
void TakeFrom(Client& user, Node& point) {
    // The fingertip stops 5 cm above the point and rests there for 0.2 s, so that the touch is
    // noticed before the grip closes. The 0.6 s afterwards cover the tool's way to the hand.
    user.StandBefore(point, 0.45f);
    user.MoveFingertipTo(point.Position() + kUp * 0.05f);
    user.Wait(0.2f);
    user.Press(Button::Grip);
    user.Wait(0.6f);
}

/// Lets it fall well away from the box, where no later reach into the box meets it.
void PutDown(Client& user) {
    // Up first and sideways second, so that the hand clears the box before it crosses to the side.
    user.MoveHandBy({0, 0.3f, -0.2f});
    user.MoveHandBy({0.9f, 0, -0.3f});
    user.Release();
    user.RestHand();
    user.Wait(0.5f);
}

TEST(ToolBox, APenComesToTheHandAndTheSameOneComesBackEvenWhenASpawnerIsGone) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    Node& point = *BoxOf(user).FindDeep("Pen")->Find("SpawnPoint");
    TakeFrom(user, point);
    const Ref<Node> pen = InHand(user);
    ASSERT_TRUE(pen);
    EXPECT_TRUE(pen->name.starts_with(drawing::kHandPenTemplate)) << pen->name;
    const int id = ViewIdOf(user, pen);
    sim.Run(0.5s);
    const std::vector<Ref<Tool>> seen = host.FindAll<Tool>();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(ViewIdOf(host, seen[0]->GetNode()), id) << "A sees the pen that B holds";
    PutDown(user);
    EXPECT_FALSE(InHand(user));

    // Another spawner goes; the pen's entry and the user's own pen stay.
    user.Ask([] {
        // Destroying the node changes the scene, so the lambda returns at once with the first
        // sticky spawner found and does not go on through the list.
        for (const Ref<ToolBoxSpawn>& spawn : scene::FindAll<ToolBoxSpawn>()) {
            if (spawn->tool == ToolEnum::Sticky) return spawn->GetNode().DestroyNow(), true;
        }
        return false;
    });
    const int spawned = host.log.Count("Spawning");
    // The same reach as in TakeFrom, written out because the test must look two frames after the
    // grip, when the hand is still empty. TakeFrom would return only after the pen has come.
    user.StandBefore(point, 0.45f);
    user.MoveFingertipTo(point.Position() + kUp * 0.05f);
    user.Wait(0.2f);
    user.Press(Button::Grip);
    user.Step(2);
    EXPECT_FALSE(InHand(user)) << "It comes a tenth of a second later";
    user.Wait(0.15f);
    EXPECT_EQ(InHand(user), pen);
    sim.Run(0.5s);
    EXPECT_EQ(host.FindAll<Tool>().size(), 1u);
    EXPECT_EQ(host.log.Count("Spawning"), spawned) << "Nothing is asked of the master";
    EXPECT_TRUE(user.Ask([] { return room_tools::ToolBoxSpawnBase::Tools().SpawnedPen; }));

    user.Ask([] { return room::Connection::Current().OnLeave(), true; });
    EXPECT_TRUE(user.Ask([] {
        const auto& shared = room_tools::ToolBoxSpawnBase::Tools();
        return shared.SpawnedToolsDict.empty() && !shared.SpawnedPen;
    })) << "Leaving the room forgets every tool";
}

TEST(ToolBox, AStickyPadComesBackToTheHandAndThrownAwayGoesForEverybody) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    TakeFrom(user, *BoxOf(user).FindDeep("Notes")->Find("SpawnPoint"));
    const Ref<Node> pad = InHand(user);
    ASSERT_TRUE(pad);
    const int id = ViewIdOf(user, pad);
    sim.Run(0.5s);
    ASSERT_TRUE(host.Ask([&] { return bool(relay::View::Find(id)); }));
    // Put down and reached for again, the same pad comes back to the hand, turned to its handle.
    PutDown(user);
    TakeFrom(user, *BoxOf(user).FindDeep("Notes")->Find("SpawnPoint"));
    ASSERT_EQ(InHand(user), pad) << "the user's own pad, not a new one";
    user.Poke(*pad->Find("Delete"), Side::Left);
    sim.Run(0.5s);
    EXPECT_FALSE(user.Ask([&] { return bool(relay::View::Find(id)); }));
    EXPECT_FALSE(host.Ask([&] { return bool(relay::View::Find(id)); })) << "A no longer sees it";
}

TEST(ToolBox, ThePointersBeamWorksAButtonOnlyWhileAHandHoldsIt) {
    Simulation sim;
    Client& user = JoinStudio(sim, "host");
    TakeFrom(user, *BoxOf(user).FindDeep("Pointer")->Find("SpawnPoint"));
    const Ref<Node> pointer = InHand(user);
    ASSERT_TRUE(pointer && pointer->Get<room_tools::ToolDisplayPointer>());
    const auto beam = [&] {
        return user.Ask([&] { return pointer->Get<room_tools::ToolDisplayPointer>()->laser->IsActive(); });
    };
    // The counter and the listener live outside the lambda because the buttons it makes go on
    // using both after it has returned.
    int clicks = 0;
    Object listener;
    // A button a metre along the beam, facing it.
    const auto buttonAhead = [&] {
        user.Ask([&] {
            const Node& tip = *pointer->FindDeep("Tip");
            Node& target = Node::Create("Target");
            target.SetWorldPose({tip.Position() + tip.Forward(), tip.Rotation()});
            interaction::AddButton(target, "Button", {.label = "Go", .size = {0.4f, 0.3f}}).OnClick.Add(&listener, [&] {
                ++clicks;
            });
            return true;
        });
        user.Step(2);
    };
    EXPECT_TRUE(beam());
    buttonAhead();
    user.Click(Button::Trigger);
    user.Wait(0.3f);
    EXPECT_EQ(clicks, 1);

    PutDown(user);
    EXPECT_FALSE(beam());
    // The pointer now lies elsewhere, so a second button is set before its tip. The count can then
    // stay at 1 only because the beam is off, not because it misses the first button.
    buttonAhead();
    user.Click(Button::Trigger);
    user.Wait(0.3f);
    EXPECT_EQ(clicks, 1) << "Lying on the floor, it works nothing";
}

TEST(ToolBox, EverySpawnPointOfTheStudioGivesItsToolToTheHandThatGrabsIt) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    Node& box = BoxOf(user);
    Node& flyout = *box.FindDeep("Flyout");
    // Some spawn points sit in the flyout's tray, so it is opened and given time to unfold before
    // the loop reaches for them.
    user.StandBefore(flyout, 0.45f);
    user.Poke(flyout);
    user.RestHand();
    user.Wait(0.8f);

    std::vector<std::string> taken;
    for (const Ref<ToolBoxSpawn>& spawn : user.FindAll<ToolBoxSpawn>()) {
        // The scene may hold spawn points that belong to no tool box; those are passed over.
        if (!spawn->GetNode().GetInParents<room_tools::ToolBox>()) continue;
        SCOPED_TRACE(spawn->toolPrefab);
        TakeFrom(user, spawn->GetNode());
        const Ref<Node> tool = InHand(user);
        ASSERT_TRUE(tool);
        EXPECT_TRUE(tool->name.starts_with(spawn->toolPrefab)) << tool->name;
        const int id = ViewIdOf(user, tool);
        EXPECT_NE(id, 0);
        sim.Run(0.5s);
        EXPECT_TRUE(host.Ask([&] { return bool(relay::View::Find(id)); })) << "A sees it";
        taken.push_back(spawn->toolPrefab);
        // Put away, so that it lies in the way of no later reach.
        PutDown(user);
        // The host removes its own copy of the view, found by the shared id. The half second that
        // follows lets the removal reach the user before the next grab.
        host.Ask([&] { return relay::Views::Current().Destroy(*relay::View::Find(id)); });
        sim.Run(0.5s);
    }
    for (const char* tool :
         {drawing::kHandPenTemplate, "TOOL_StickyBlock", "TOOL_DisplayPointer", "TOOL_PartyPopper"}) {
        EXPECT_NE(std::ranges::find(taken, tool), taken.end()) << tool;
    }
}

}  // namespace
}  // namespace atrium::test
