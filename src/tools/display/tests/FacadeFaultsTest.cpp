#include "platform/base/Json.h"
#include "tests/stage/Stage.h"
#include "tools/display/tests/RoomOfScreens.h"
#include "tools/display/triggers/MediaSnapshot.h"

namespace atrium::display {
namespace {

using namespace fixture;

TEST(ServerTime, DifferencesWrapAndASkewOfAFewMillisecondsIsNoTime) {
    struct Case {
        int32_t start, current, delta;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    for (Case each :
         std::initializer_list<Case>{{1000, 1500, 500}, {1500, 1499, 0}, {kMax - 9, kMin + 10, 20}, {0, 0, 0}}) {
        EXPECT_EQ(DisplayFacade::ServerTimeDelta(each.start, each.current), each.delta) << each.start;
        EXPECT_EQ(MediaSnapshot::CalculateServerTimestampDelta(each.start, each.current), each.delta) << each.start;
    }
}

TEST(Snapshot, KnowsWhereItsMediaHasGotTo) {
    test::Stage stage;
    MediaSnapshot looping(Video(), 8, true, 1, true, 10);
    MediaSnapshot once(Video(), 8, true, 1, false, 10);
    MediaSnapshot unknown(Video(), 4, true, 1, false, 0);
    stage.Run(3s);
    EXPECT_NEAR(looping.GetCurrentTimestampLocal(), 1, 0.05f);
    EXPECT_TRUE(looping.GetCurrentPlayState());
    EXPECT_NEAR(once.GetCurrentTimestampLocal(), 10, 0.05f);
    EXPECT_FLOAT_EQ(unknown.GetCurrentTimestamp(), 4);
    EXPECT_TRUE(unknown.GetCurrentPlayState());
    looping.MarkPaused();
    EXPECT_FALSE(looping.WasPlaying);
    looping.SetVolume(3);
    EXPECT_FLOAT_EQ(looping.Volume, 1);
}

TEST(Group, TheLowestPingLeadsAndLeavingForgetsEveryone) {
    test::Stage stage;
    GroupTriggerManager& group = scene::Node::Create("Screen").Add<GroupTriggerManager>();
    std::vector<int> joined;
    group.OnPlayerJoinedGroup.Add([&](int actor) { joined.push_back(actor); });
    group.AddRemotePlayer(7, 40);
    EXPECT_EQ(group.MemberCount(), 0) << "not in a group";
    group.EnterGroup("9");
    const int local = group.Members().front();
    group.AddRemotePlayer(7, 40);
    group.AddRemotePlayer(3, 40);
    group.AddRemotePlayer(9, 25);
    group.AddRemotePlayer(9, 25);
    EXPECT_EQ(joined, (std::vector<int>{7, 3, 9})) << "a member heard twice joins once";
    EXPECT_EQ(group.GroupMasterActorNumber, local) << "by its own ping";
    // Without the local player, the lowest ping leads, and the lower actor among equal pings.
    group.RemoveRemotePlayer(local);
    EXPECT_EQ(group.GroupMasterActorNumber, 9);
    group.RemoveRemotePlayer(9);
    EXPECT_EQ(group.GroupMasterActorNumber, 3);
    EXPECT_THAT(group.GetDebugInfo(), testing::StartsWith("Group '9': Master=P"));
    group.LeaveGroup();
    EXPECT_EQ(group.MemberCount(), 0);
    EXPECT_EQ(group.GroupMasterActorNumber, -1);
    EXPECT_EQ(group.GetDebugInfo(), "Not in group");
}

class Faults : public RoomOfScreens {
protected:
    Faults() {
        Arrive("host");
        Arrive("user");
    }
    Screen& A() { return *screens[0]; }
    Screen& B() { return *screens[1]; }
    void PlayTogether() {
        A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
        ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    }
};

TEST_F(Faults, ADecisionThatCameDuringAResyncIsFetchedOnceTheScreenIsFreeAgain) {
    PlayTogether();
    sim.Run(2s);
    B().Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Cooldown; }, 10s));
    A().Do([](DisplayFacade& screen) { screen.Seek(40); });
    sim.Run(0.5s);
    EXPECT_LT(B().Time(), 20) << "held back while cooling down";
    ASSERT_TRUE(sim.RunUntil([&] { return B().Time() > 40; }, 20s));
    EXPECT_TRUE(Together(0.3f, 10s));
}

TEST_F(Faults, AStateWhoseVideoNeverLoadsGivesUpAfterElevenLoadsAndFreesTheScreen) {
    PlayTogether();
    Screen& late = Arrive("guest", [](Screen& screen) { screen.clip->failsHere = true; });
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == kPoster; }, 40s));
    EXPECT_EQ(late.clip->opened, 11);
    ASSERT_TRUE(sim.RunUntil([&] { return late.Gate() == VideoSyncState::Idle; }, 5s));
    // Free again, it follows the room's next decision.
    late.clip->failsHere = false;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "other.mp4" && late.Playing(); }, 5s));
}

TEST_F(Faults, AScreenThatGaveUpOnThePausedClipAsksAgainLaterAndShowsItOnceItLoads) {
    PlayTogether();
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    // The clip stands paused: no beat of the master's would tell the newcomer that it is out of step.
    Screen& late = Arrive("guest", [](Screen& screen) { screen.clip->failsHere = true; });
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == kPoster; }, 40s));
    late.clip->failsHere = false;
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "clock.mp4" && late.Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_FALSE(late.Playing());
    EXPECT_NEAR(late.Time(), A().Time(), 0.1f);
    // Once it has the room's media, it asks no more.
    const int opened = late.clip->opened;
    sim.Run(60s);
    EXPECT_EQ(late.clip->opened, opened);
}

TEST_F(Faults, AMediaChangeReplacesAStateThatTheScreenWasStillTryingToLoad) {
    // B cannot load the room's clip, and goes on trying the master's state after its resynchronisation has ended.
    Screen& b = B();
    b.clip->failsHere = true;
    b.clip->openSeconds = 2;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && b.Shows() == kPoster; }, 10s));
    const int opened = b.clip->opened;
    b.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return b.Gate() == VideoSyncState::Idle && b.clip->opened > opened; }, 30s));
    // The master leaves, and B, now the master, puts a clip on the screen between two tries; its back end answers
    // again, but the new clip cannot be read. B shows the poster, not the clip of the state that it was trying.
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return b.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == DisplayState::Error; }, 5s));
    ASSERT_EQ(b.Shows(), "other.mp4") << "still trying";
    b.Do([](DisplayFacade& screen) { screen.LoadMedia(Video("broken.mp4"), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return b.Shows() == "broken.mp4"; }, 3s));
    b.clip->failsHere = false;
    sim.Run(15s);
    EXPECT_EQ(b.Shows(), kPoster);
    EXPECT_FALSE(b.Playing());
}

TEST_F(Faults, APosterThatFailedWhileTheBackEndDidNotAnswerShowsOnceItAnswersAgain) {
    B().clip->failsHere = true;
    B().image->failsHere = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("broken.mp4"), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == kPoster && A().State() == DisplayState::Ready; }, 10s));
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == kPoster && B().State() == DisplayState::Error; }, 10s));
    sim.Run(5s);
    EXPECT_EQ(B().State(), DisplayState::Error);
    B().clip->failsHere = B().image->failsHere = false;
    ASSERT_TRUE(sim.RunUntil([&] { return B().State() == DisplayState::Ready; }, 20s));
    EXPECT_EQ(B().Shows(), kPoster);
    // Something else put on the screen meanwhile is not replaced by the poster.
    B().image->failsHere = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Picture("broken.jpg"), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().State() == DisplayState::Error; }, 10s));
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    B().image->failsHere = false;
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "clock.mp4" && B().State() == DisplayState::Ready; }, 10s));
    sim.Run(20s);
    EXPECT_EQ(B().Shows(), "clock.mp4");
}

TEST_F(Faults, AFormerMasterAsksAgainAndAPausedVideoKeepsItsPosition) {
    PlayTogether();
    sim.Run(2s);
    // B becomes master, and then gives the role back: it no longer decides for the room.
    B().Do([](DisplayFacade&) {
        relay::Room& room = *relay::Client::Current().CurrentRoom();
        room.SetMaster(relay::Client::Current().Me());
    });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
    EXPECT_EQ(B().Do([](DisplayFacade& screen) { return screen.CurrentDisplaySyncMode(); }), SyncMode::Master);
    sim.Run(4s);
    A().Do([](DisplayFacade&) {
        relay::Room& room = *relay::Client::Current().CurrentRoom();
        room.SetMaster(relay::Client::Current().Me());
    });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
    EXPECT_EQ(B().Do([](DisplayFacade& screen) { return screen.CurrentDisplaySyncMode(); }), SyncMode::Synchronized);
    EXPECT_TRUE(B().Do([](DisplayFacade& screen) { return screen.ShouldRequest(); }));
    ASSERT_TRUE(
        sim.RunUntil([&] { return A().Gate() == VideoSyncState::Idle && B().Gate() == VideoSyncState::Idle; }, 20s));

    // Paused, and paused again later: the position stays where the room stopped.
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    const float paused = A().Time();
    sim.Run(5s);
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    A().Do([](DisplayFacade& screen) { screen.Play(); });
    sim.Run(0.5s);
    EXPECT_NEAR(A().Time(), paused + 0.5f, 0.1f);
    EXPECT_NEAR(B().Time(), paused + 0.5f, 0.15f);
}

TEST_F(Faults, AScreenLeftShowingThePosterWhenTheClipIsSoughtStaysReady) {
    B().clip->failsHere = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == kPoster && B().State() == DisplayState::Ready; }, 40s));
    for (float to : {20.f, 30.f}) {
        A().Do([&](DisplayFacade& screen) { screen.Seek(to); });
        sim.Run(1s);
        EXPECT_NEAR(A().Time(), to, 0.1f);
        EXPECT_EQ(B().State(), DisplayState::Ready) << "a picture has nothing to seek";
        EXPECT_EQ(B().Shows(), kPoster);
    }
}

// The room's clip that a follower could not load, as while the back end did not answer, comes to it once it can:
// the follower asks the master again, rather than keep its poster while the others show the clip.
TEST_F(Faults, AFollowerThatCouldNotLoadTheRoomsClipTakesItOnceItLoads) {
    B().clip->failsHere = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == kPoster && B().State() == DisplayState::Ready; }, 40s));
    A().Do([](DisplayFacade& screen) { screen.Seek(20); });
    sim.Run(1s);
    B().clip->failsHere = false;
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "clock.mp4" && B().State() == DisplayState::Ready; }, 60s));
    sim.Run(2s);
    EXPECT_EQ(A().Shows(), "clock.mp4");
    EXPECT_FALSE(B().Playing());
    EXPECT_NEAR(B().Time(), A().Time(), 0.1f);
    EXPECT_NEAR(B().Time(), 20, 0.1f);
}

// The master's last clip reached C but not B, who was putting itself in step, and the master went while C was still
// putting in place the master's state of that clip: B's word as the new master wins on C too.
TEST_F(Faults, AScreenPuttingTheOldMastersStateInPlaceTakesTheNewMastersClipOnceInPlace) {
    Screen& b = B();
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    Screen& c = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return b.Shows() == "clock.mp4" && c.Shows() == "clock.mp4" && b.Gate() == VideoSyncState::Idle &&
                   c.Gate() == VideoSyncState::Idle;
        },
        15s));
    b.clip->seekSeconds = 2;
    b.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return b.clip->seeking; }, 3s));
    c.clip->openSeconds = 1.5f;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return c.Shows() == "other.mp4"; }, 2s));
    c.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    sim.Run(0.5s);
    ASSERT_EQ(b.Gate(), VideoSyncState::Syncing) << "B took no word of the new clip";
    ASSERT_EQ(c.Gate(), VideoSyncState::Syncing);
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return b.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return b.Gate() == VideoSyncState::Idle && c.Gate() == VideoSyncState::Idle && c.Shows() != "other.mp4";
        },
        30s));
    sim.Run(5s);
    EXPECT_EQ(b.Shows(), "clock.mp4");
    EXPECT_EQ(c.Shows(), "clock.mp4");
    EXPECT_EQ(c.State(), DisplayState::Ready);
    EXPECT_NEAR(c.Time(), b.Time(), 0.1f);
}

// As for a clip: the master's last picture or page reached C, a newcomer, in the master's state, but not B, who was
// putting itself in step, and the master went while C was still loading it. B's word as the new master wins on C.
class OldMastersMedia : public Faults {
protected:
    void StillLoadingWhenTheMasterGoes(std::shared_ptr<model::MediaNode> media) {
        Screen& b = B();
        A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
        ASSERT_TRUE(sim.RunUntil([&] { return b.Shows() == "clock.mp4" && b.Gate() == VideoSyncState::Idle; }, 15s));
        b.clip->seekSeconds = 8;
        b.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
        ASSERT_TRUE(sim.RunUntil([&] { return b.clip->seeking; }, 3s));
        A().Do([&](DisplayFacade& screen) { screen.LoadMedia(media, false); });
        Screen& c = Arrive("guest", [](Screen& screen) { screen.image->openSeconds = screen.web->openSeconds = 3; });
        ASSERT_TRUE(sim.RunUntil([&] { return c.State() == DisplayState::Loading && c.Shows() != "clock.mp4"; }, 3s));
        ASSERT_EQ(b.Gate(), VideoSyncState::Syncing) << "B took no word of " << c.Shows();
        A().user.Use();
        relay::Client::Current().LeaveRoom();
        screens.erase(screens.begin());
        ASSERT_TRUE(sim.RunUntil([&] { return b.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
        EXPECT_TRUE(sim.RunUntil(
            [&] {
                return b.Gate() == VideoSyncState::Idle && c.Shows() == "clock.mp4" && c.State() == DisplayState::Ready;
            },
            30s))
            << c.Shows();
        sim.Run(5s);
        EXPECT_EQ(b.Shows(), "clock.mp4");
        EXPECT_EQ(c.Shows(), "clock.mp4");
        EXPECT_NEAR(c.Time(), b.Time(), 0.1f);
    }
};

TEST_F(OldMastersMedia, APictureStillLoadingGivesWayToTheNewMastersClip) {
    StillLoadingWhenTheMasterGoes(Picture("slide.jpg"));
}

TEST_F(OldMastersMedia, APageStillLoadingGivesWayToTheNewMastersClip) {
    StillLoadingWhenTheMasterGoes(std::make_shared<model::WebNode>("https://start.test/a", model::MediaType::Web));
}

// The ask of a follower that could not load the room's clip reaches a master whose answer comes once another has
// taken over, and is refused: the follower asks the new master at once, and asks again until an answer comes.
TEST_F(Faults, AFollowerWhoseAskAfterAFailureIsLostWithTheMasterAsksTheNextOne) {
    Screen& next = Arrive("guest");
    B().clip->failsHere = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == kPoster && B().State() == DisplayState::Ready; }, 10s));
    B().clip->failsHere = false;
    // B asks 4 s after its failure; the master hears it 2 s later, and its answer takes as long again.
    A().user.device->delay = 2;
    sim.Run(4.5s);
    next.Do([](DisplayFacade&) {
        relay::Room& room = *relay::Client::Current().CurrentRoom();
        room.SetMaster(relay::Client::Current().Me());
    });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "clock.mp4" && B().State() == DisplayState::Ready; }, 5s));
    ASSERT_TRUE(next.Do([](DisplayFacade& screen) { return screen.IsMaster(); }));
    next.Do([](DisplayFacade& screen) { screen.Seek(20); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Idle && B().Time() > 19; }, 15s));
    EXPECT_FALSE(B().Playing());
    EXPECT_NEAR(B().Time(), 20, 0.1f);
}

// B took the old master's state by a seek alone, as its clip was loaded already. As the master, it plays the clip
// again from its end while its back end does not answer: its reload fails, and the room falls back to the poster
// with it. It does not load the old master's state again, to play where that had run to, telling no one.
TEST_F(Faults, ANewMasterWhoseReloadFailsDoesNotPutBackAStateItOnceTookByASeek) {
    Screen& a = A();
    Screen& b = B();
    Screen& c = Arrive("guest");
    PlayTogether();
    ASSERT_TRUE(sim.RunUntil([&] { return c.Playing(); }, 5s));
    b.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return b.Gate() == VideoSyncState::Idle; }, 15s));
    a.user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return b.Do([](DisplayFacade& screen) { return screen.IsMaster(); }) && b.Gate() == VideoSyncState::Idle &&
                   c.Gate() == VideoSyncState::Idle;
        },
        20s));
    b.Do([](DisplayFacade& screen) { screen.Seek(59.5f); });
    ASSERT_TRUE(sim.RunUntil([&] { return !b.Playing() && !c.Playing(); }, 5s));
    b.clip->failsHere = true;
    b.Do([](DisplayFacade& screen) { screen.Play(); });
    sim.Run(2s);
    b.clip->failsHere = false;
    sim.Run(15s);
    EXPECT_EQ(b.Shows(), kPoster);
    EXPECT_EQ(c.Shows(), kPoster);
    EXPECT_FALSE(b.Playing());
}

// The master played its clip out while B was still loading it: B stands at the end too. Played from just before the
// end, the clip was over at once, and B started it again from its beginning on its own.
TEST_F(Faults, AClipThatPlayedOutWhileAFollowerLoadedItStandsAtItsEndThere) {
    Screen& b = B();
    b.clip->openSeconds = 3;
    b.clip->waitingForTexture = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    sim.Run(0.5s);
    A().Do([](DisplayFacade& screen) {
        screen.Seek(59);
        screen.Play();
    });
    ASSERT_TRUE(sim.RunUntil([&] { return b.clip->ready; }, 5s));
    sim.Run(1s);
    b.clip->waitingForTexture = false;
    sim.Run(3s);
    EXPECT_FALSE(A().Playing());
    EXPECT_FALSE(b.Playing());
    EXPECT_EQ(b.Shows(), "clock.mp4");
    EXPECT_NEAR(b.Time(), A().Time(), 0.2f);
}

// The master, B since A left, plays its clip again from the end, and loads it again for that: a follower who asks
// meanwhile is told the play that the room was told, not where the old master's last beat would have run to: past the
// end, where the follower would have stood while the others played.
TEST_F(Faults, AFollowerWhoAsksWhileTheMasterLoadsItsClipAgainToPlayItPlaysWithIt) {
    Screen& b = B();
    Screen& c = Arrive("guest");
    PlayTogether();
    ASSERT_TRUE(sim.RunUntil([&] { return c.Playing(); }, 5s));
    sim.Run(2s);
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return b.Do([](DisplayFacade& screen) { return screen.IsMaster(); }) && b.Gate() == VideoSyncState::Idle &&
                   c.Gate() == VideoSyncState::Idle;
        },
        20s));
    ASSERT_TRUE(sim.RunUntil([&] { return !b.Playing() && !c.Playing(); }, 70s));
    b.clip->openSeconds = 3;
    b.Do([](DisplayFacade& screen) { screen.Play(); });
    sim.Run(0.3s);
    ASSERT_TRUE(c.Playing());
    c.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return b.Playing(); }, 5s));
    sim.Run(5s);
    EXPECT_TRUE(c.Playing());
    EXPECT_NEAR(c.Time(), b.Time(), 4) << "within the master's reload";
}

// B, who could not load the room's playing clip, is still trying the master's state when the master leaves: as the
// new master, it tells a newcomer that the clip plays where that state has it by now, not that it stands at 0.
TEST_F(Faults, ANewMasterStillLoadingTheRoomsClipTellsANewcomerThatItPlays) {
    Screen& b = B();
    b.clip->failsHere = true;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && b.Shows() == kPoster; }, 10s));
    b.Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == DisplayState::Error && b.Shows() == "clock.mp4"; }, 5s));
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return b.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
    Screen& late = Arrive("guest");
    sim.Run(2s);
    b.clip->failsHere = false;
    ASSERT_TRUE(sim.RunUntil([&] { return b.Playing(); }, 10s));
    sim.Run(3s);
    EXPECT_TRUE(late.Playing());
    EXPECT_NEAR(late.Time(), b.Time(), 0.5f);
}

// A newcomer whose back end does not answer is still trying the master's clip when the master shows a picture: the
// master's next state, of that picture, replaces the clip's. It kept the clip's seek, ran it on the picture, and put
// itself in step for good, deaf to every later state and decision of the room.
TEST_F(Faults, AStateOfAPictureEndsTheClipThatAScreenWasStillPuttingInStep) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    Screen& late = Arrive("guest", [](Screen& screen) { screen.clip->failsHere = true; });
    ASSERT_TRUE(sim.RunUntil([&] { return late.clip->opened >= 2; }, 10s));
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Picture("slide.jpg"), false); });
    sim.Run(0.2s);
    ASSERT_EQ(late.Gate(), VideoSyncState::Syncing) << "the change came while the clip was being put in step";
    late.Do([](DisplayFacade& screen) { screen.displaySyncManager->RequestCurrentState(); });
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "slide.jpg" && late.State() == DisplayState::Ready; }, 5s));
    EXPECT_TRUE(sim.RunUntil([&] { return late.Gate() == VideoSyncState::Idle; }, 5s));
    // Free again, it follows the room's next decision.
    late.clip->failsHere = false;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), true); });
    EXPECT_TRUE(sim.RunUntil([&] { return late.Shows() == "other.mp4" && late.Playing(); }, 10s)) << late.Shows();
}

// A follower puts the paused clip on the screen again and seeks it while the master's screen is still loading it: the
// master's clip goes to the sought place once it is ready. It refused the seek, stood at the start, and told everyone
// else the sought place.
TEST_F(Faults, AClipSoughtWhileTheMastersScreenLoadsItGoesThereOnceLoaded) {
    Screen& b = B();
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(
        sim.RunUntil([&] { return A().State() == DisplayState::Ready && b.State() == DisplayState::Ready; }, 10s));
    A().clip->openSeconds = 3;
    b.Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().State() == DisplayState::Loading; }, 5s));
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == DisplayState::Ready; }, 5s));
    b.Do([](DisplayFacade& screen) { screen.Seek(20); });
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return A().State() == DisplayState::Ready &&
                   !A().Do([](DisplayFacade& screen) { return screen.IsSyncBlocked(); });
        },
        10s));
    sim.Run(2s);
    EXPECT_FALSE(A().Playing());
    EXPECT_NEAR(A().Time(), 20, 0.2f);
    EXPECT_NEAR(b.Time(), 20, 0.2f);
}

TEST_F(Faults, AMediaChangeDuringASeekEndsTheSeekAndAnotherVideoStartsAtItsBeginning) {
    PlayTogether();
    B().Do([](DisplayFacade& screen) {
        screen.StateMachine()->RequestSeek(10, false);
        ASSERT_EQ(screen.CurrentState(), DisplayState::Seeking);
    });
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "other.mp4" && B().Playing(); }, 5s));

    // Inside a zone, the room changes to another video: the snapshot starts that one from its beginning.
    sim.Run(5s);
    B().Do([](DisplayFacade& screen) { screen.EnterTrigger("7", TriggerContext::InsideAsync, Video("zone.mp4")); });
    sim.Run(1s);
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("third.mp4"), true); });
    sim.Run(1s);
    auto snapshot = B().Do([](DisplayFacade& screen) { return screen.globalMediaTracker->GetSnapshot(); });
    ASSERT_TRUE(snapshot && snapshot->Media);
    EXPECT_EQ(snapshot->Media->FilePath, "third.mp4");
    EXPECT_LT(snapshot->GetCurrentTimestampLocal(), 1.5f);
}

}  // namespace
}  // namespace atrium::display
