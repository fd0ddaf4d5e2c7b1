#include "tools/display/tests/RoomOfScreens.h"

namespace atrium::display {
namespace {

using namespace fixture;

/// A clip plays for the room; zones of each kind are aimed at the screen.
class Zones : public RoomOfScreens {
protected:
    Zones() {
        Arrive("host");
        Arrive("user");
        A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
        EXPECT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
        sim.Run(2s);
    }
    Screen& A() { return *screens[0]; }
    Screen& B() { return *screens[1]; }
    static void Enter(Screen& screen, const std::string& id, TriggerContext context, const std::string& clip) {
        screen.Do([&](DisplayFacade& display) { display.EnterTrigger(id, context, Video(clip)); });
    }
    static void Exit(Screen& screen) {
        screen.Do([](DisplayFacade& display) { display.ExitTrigger(); });
    }
};

TEST_F(Zones, AnIndividualZoneDivertsOneScreenAndGivesItBackAtTheRoomsTime) {
    Enter(B(), "7", TriggerContext::InsideAsync, "zone.mp4");
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "zone.mp4" && B().Playing(); }, 3s));
    sim.Run(4s);
    EXPECT_EQ(A().Shows(), "clock.mp4") << "only B sees the zone's video";
    EXPECT_TRUE(A().Playing());
    // The room pauses and plays again meanwhile: B's screen stays on the zone, its snapshot follows the room.
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    EXPECT_TRUE(B().Playing());
    EXPECT_EQ(B().Shows(), "zone.mp4");
    A().Do([](DisplayFacade& screen) { screen.Play(); });
    sim.Run(2s);

    Exit(B());
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "clock.mp4" && B().Playing(); }, 10s));
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_LT(Spread(), 0.5f) << "B is where the room is";

    // The master does the same, and B's clip goes on undisturbed.
    const float before = B().Time();
    Enter(A(), "7", TriggerContext::InsideAsync, "zone.mp4");
    sim.Run(4s);
    EXPECT_EQ(A().Shows(), "zone.mp4");
    EXPECT_EQ(B().Shows(), "clock.mp4");
    EXPECT_NEAR(B().Time(), before + 4, 0.2f) << "B's clip was neither paused nor moved";
    EXPECT_EQ(B().Gate(), VideoSyncState::Idle);
    Exit(A());
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "clock.mp4" && A().Playing(); }, 10s));
    EXPECT_TRUE(Together(0.3f, 10s));
}

TEST_F(Zones, AScreenThatStopsWaitingForItsExactSeekLeavesItToThePlayer) {
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    const auto clip = [&] { return A().user.Ask([&] { return A().clip.Get(); }); };
    clip()->holdsExactSeeks = true;
    Enter(A(), "7", TriggerContext::InsideAsync, "zone.mp4");
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "zone.mp4"; }, 3s));
    // The room's clip comes back paused: the screen seeks to its exact frame, and waits for the player.
    Exit(A());
    ASSERT_TRUE(sim.RunUntil([&] { return clip()->exactSeeks.size() == 1; }, 10s));
    // The zone again cancels the wait; the seek ends after it.
    Enter(A(), "7", TriggerContext::InsideAsync, "zone.mp4");
    clip()->exactSeek.Complete();
    sim.Run(1s);
    // A seek that another supersedes ends the wait too: the screen shows the room's clip again.
    Exit(A());
    ASSERT_TRUE(sim.RunUntil([&] { return clip()->exactSeeks.size() == 2; }, 10s));
    clip()->exactSeek.Cancel();
    EXPECT_TRUE(sim.RunUntil([&] { return A().Shows() == "clock.mp4" && A().Gate() == VideoSyncState::Idle; }, 10s));
}

TEST_F(Zones, ASynchronisedZoneSwitchesEveryoneAndBringsAllBackAtTheTimeReached) {
    const float start = A().Time();
    Enter(A(), "8", TriggerContext::InsideSync, "zone.mp4");
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "zone.mp4" && B().Shows() == "zone.mp4"; }, 3s));
    sim.Run(5s);
    Exit(A());
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "clock.mp4" && B().Shows() == "clock.mp4"; }, 10s));
    ASSERT_TRUE(
        sim.RunUntil([&] { return A().Playing() && B().Playing() && B().Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_GT(A().Time(), start + 5) << "the room's clip ran on meanwhile";
    EXPECT_TRUE(Together(0.3f, 10s));
}

TEST_F(Zones, InAGroupZoneTheSecondJoinsTheFirstAndOutsidersSeeNoChange) {
    Screen& C = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return C.Playing() && C.Gate() == VideoSyncState::Idle; }, 15s));

    Enter(B(), "9", TriggerContext::InsideGroup, "zone.mp4");
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "zone.mp4" && B().Playing(); }, 3s));
    EXPECT_TRUE(B().group->IsGroupMaster()) << "alone in the group";
    sim.Run(5s);
    Enter(C, "9", TriggerContext::InsideGroup, "zone.mp4");
    ASSERT_TRUE(sim.RunUntil([&] { return C.Shows() == "zone.mp4" && C.Playing(); }, 5s));
    sim.Run(1s);
    EXPECT_NEAR(C.Time(), B().Time(), 0.4f) << "C joined B's position";
    EXPECT_EQ(B().group->MemberCount(), 2);
    EXPECT_EQ(C.group->MemberCount(), 2) << "C learnt of B, who was there first";
    EXPECT_EQ(C.group->GroupMasterActorNumber, B().group->GroupMasterActorNumber) << "both follow the same leader";
    EXPECT_EQ(A().Shows(), "clock.mp4") << "the outsider sees no change";
    EXPECT_TRUE(A().Playing());

    // Leaving forgets the group: a later group starts from nobody.
    Exit(C);
    sim.Run(0.5s);
    EXPECT_EQ(C.group->MemberCount(), 0);
    EXPECT_EQ(B().group->MemberCount(), 1);
    ASSERT_TRUE(sim.RunUntil([&] { return C.Shows() == "clock.mp4" && C.Playing(); }, 10s));

    // One who leaves the room leaves its group too, and can no longer be elected there.
    Enter(C, "9", TriggerContext::InsideGroup, "zone.mp4");
    sim.Run(1s);
    ASSERT_EQ(B().group->MemberCount(), 2);
    C.user.Kill();
    screens.pop_back();
    ASSERT_TRUE(sim.RunUntil([&] { return B().group->MemberCount() == 1; }, 30s));
    EXPECT_TRUE(B().group->IsGroupMaster());
}

}  // namespace
}  // namespace atrium::display
