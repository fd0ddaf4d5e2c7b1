#include "foundation/model/media/MediaContainer.h"
#include "tools/display/facade/VideoSyncCorrector.h"
#include "tools/display/tests/RoomOfScreens.h"

namespace atrium::display {
namespace {

using namespace fixture;
using testing::Each;

class Watching : public RoomOfScreens {
protected:
    Watching() {
        Arrive("host");
        Arrive("user");
    }
    Screen& A() { return *screens[0]; }
    Screen& B() { return *screens[1]; }

    /// Takes the screen out of its user's sight, as its visibility controller reports it; the sight brings it back.
    static Sight& OutOfSight(Screen& screen) {
        screen.user.Use();
        Sight& sight = screen.facade->GetNode().AddChild("Sight").Add<Sight>();
        screen.facade->displayVisibilityController = sight;
        sight.Set(false);
        return sight;
    }
    static void BackInSight(Screen& screen, Sight& sight) {
        screen.user.Use();
        sight.Set(true);
        screen.Do([](DisplayFacade& facade) { facade.ResumeAfterOcclusion(); });
    }
};

TEST_F(Watching, TheMasterDecidesAndTheOthersFollow) {
    ASSERT_TRUE(A().Do([](DisplayFacade& screen) { return screen.IsMaster(); }));
    ASSERT_FALSE(B().Do([](DisplayFacade& screen) { return screen.IsMaster(); }));

    // B, who is not the master, picks a clip: it plays on both screens, from the master's decision.
    B().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    EXPECT_EQ(A().Shows(), "clock.mp4");
    EXPECT_EQ(B().Shows(), "clock.mp4");
    EXPECT_TRUE(Together(0.1f));
    EXPECT_FLOAT_EQ(B().Do([](DisplayFacade& screen) { return screen.GetPlaybackManager()->Volume(); }), 0.25f);

    sim.Run(2s);
    B().Do([](DisplayFacade& screen) { screen.Pause(); });
    EXPECT_FALSE(B().Playing()) << "a follower pauses at once";
    ASSERT_TRUE(sim.RunUntil([&] { return !A().Playing(); }, 1s));
    sim.Run(0.5s);
    // A pause within a second of the local position stops in place, rather than seek behind the loading sign.
    EXPECT_LT(Spread(), 0.2f) << "both stop near the master's position";
    EXPECT_EQ(A().State(), DisplayState::Ready);
    EXPECT_EQ(B().State(), DisplayState::Ready);

    // Volume and loop follow on both.
    B().Do([](DisplayFacade& screen) {
        screen.SetVolume(0.5f);
        screen.SetLoop(true);
    });
    sim.Run(0.5s);
    for (Screen* screen : {&A(), &B()}) {
        EXPECT_FLOAT_EQ(screen->Do([](DisplayFacade& display) { return display.GetPlaybackManager()->Volume(); }),
                        0.5f);
        EXPECT_TRUE(screen->clip->looping);
    }

    B().Do([](DisplayFacade& screen) { screen.Play(); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 2s));
    EXPECT_TRUE(Together(0.1f));

    // Stop shows the account's poster on both.
    A().Do([](DisplayFacade& screen) { screen.Stop(); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == kPoster && B().Shows() == kPoster; }, 3s));
    EXPECT_FALSE(A().Playing());
    EXPECT_FALSE(B().Playing());
}

TEST_F(Watching, AFollowerThatIsStillLoadingTheClipWhenItIsPlayedOrSoughtFollowsOnceItIsLoaded) {
    B().clip->openSeconds = 4;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    sim.Run(1s);
    ASSERT_EQ(A().State(), DisplayState::Ready);
    ASSERT_EQ(B().State(), DisplayState::Loading);
    A().Do([](DisplayFacade& screen) { screen.Play(); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing(); }, 8s)) << "the play waits for the clip";
    EXPECT_TRUE(Together(0.1f));

    // So does a seek of the paused clip.
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), false); });
    sim.Run(1s);
    ASSERT_EQ(B().State(), DisplayState::Loading);
    A().Do([](DisplayFacade& screen) { screen.Seek(20); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().State() == DisplayState::Ready && !B().Playing(); }, 8s));
    sim.Run(1s);
    EXPECT_NEAR(B().Time(), 20, 0.1f);
    EXPECT_FALSE(B().Playing());
}

TEST_F(Watching, FollowersCorrectDriftByRateAndLargeDriftByTheMastersState) {
    B().clip->clockRate = 1.01f;
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));

    // B's clock runs fast: the heartbeats catch it before it is 0.08 s ahead, by what it gains from one to the next,
    // and slow it down within limits.
    float worst = 0, slowest = 1;
    for (int i = 0; i < 30 * 50; ++i) {
        sim.Step();
        worst = std::max(worst, Spread());
        slowest = std::min(slowest, B().clip->rate);
    }
    EXPECT_LT(worst, DisplayFacade::SpeedCorrectionThreshold + 0.005f) << "a steady drift passed the threshold";
    EXPECT_GE(slowest, DisplayFacade::MinPlaybackRate);
    EXPECT_LT(slowest, 1.f) << "B was slowed down";
    EXPECT_EQ(A().clip->rate, 1.f) << "the master is never corrected";

    // A jump of 6 s is too far for the rate: B hides behind the loading sign and takes the master's state.
    B().clip->time += 6;
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Syncing; }, 3s));
    EXPECT_TRUE(B().Do([](DisplayFacade& screen) { return screen.IsSyncBlocked(); }));
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_LT(Spread(), 0.5f);
    EXPECT_TRUE(B().Playing());
}

TEST_F(Watching, ALateJoinerLandsAtTheMastersTime) {
    A().Do([](DisplayFacade& screen) {
        screen.LoadMedia(Video(), true);
        screen.SetLoop(true);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    sim.Run(20s);

    Screen& late = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return late.Playing(); }, 10s));
    EXPECT_EQ(late.Shows(), "clock.mp4");
    // It seeks to the master's time plus the time the state took and the seek's own allowance.
    EXPECT_NEAR(late.Time(), A().Time() + DisplayFacade::SeekDurationBuffer, 0.15f);
    EXPECT_TRUE(late.clip->looping);
    // Its play button waits for the cool-down.
    EXPECT_NE(late.Gate(), VideoSyncState::Idle);
    ASSERT_TRUE(sim.RunUntil([&] { return late.Gate() == VideoSyncState::Idle; }, 5s));
    EXPECT_TRUE(Together(0.08f, 20s)) << "the heartbeats pull it to the master";
}

TEST_F(Watching, ALateJoinerFindsAPausedClipWhereTheMasterSoughtIt) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    sim.Run(3s);
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    A().Do([](DisplayFacade& screen) { screen.Seek(40); });
    sim.Run(1s);
    EXPECT_NEAR(B().Time(), 40, 0.05f);
    Screen& late = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "clock.mp4" && late.Gate() == VideoSyncState::Idle; }, 15s));
    EXPECT_FALSE(late.Playing());
    EXPECT_NEAR(late.Time(), 40, 0.05f);
}

TEST_F(Watching, ANewMasterShowsThePausedClipWhereTheOldOneSoughtItWhileItWasPuttingItselfInStep) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "clock.mp4" && B().Shows() == "clock.mp4"; }, 5s));
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Idle; }, 10s));
    B().Do([](DisplayFacade& screen) { screen.RequestHardSyncFromMaster(); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Cooldown; }, 5s));
    // The seek reaches B while its play button waits, and the master dies before B can ask where the room is.
    A().Do([](DisplayFacade& screen) { screen.Seek(40); });
    sim.Run(0.3s);
    ASSERT_NE(B().Gate(), VideoSyncState::Idle);
    A().user.Kill();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return A().Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 30s));
    ASSERT_TRUE(sim.RunUntil([&] { return A().Gate() == VideoSyncState::Idle; }, 10s));
    EXPECT_FALSE(A().Playing());
    EXPECT_NEAR(A().Time(), 40, 0.05f);
    Screen& late = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "clock.mp4" && late.Gate() == VideoSyncState::Idle; }, 15s));
    EXPECT_NEAR(late.Time(), 40, 0.05f);
}

TEST_F(Watching, WhenTheMasterLeavesTheClipGoesOnAndTheNewMasterConfirmsIt) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    sim.Run(3s);
    A().user.Kill();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return A().Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 30s));
    EXPECT_TRUE(A().Playing());
    EXPECT_EQ(A().Gate(), VideoSyncState::Cooldown);
    ASSERT_TRUE(sim.RunUntil([&] { return A().Gate() == VideoSyncState::Idle; }, 4s));
    EXPECT_TRUE(A().Playing());
    EXPECT_TRUE(A().Do([](DisplayFacade& screen) { return screen.IsHeartbeating(); }));
}

TEST_F(Watching, AClipThatPlaysOutUnderANewMasterStandsAtItsEndForANewcomer) {
    const auto shortClip = [](Screen& screen) { screen.clip->duration = 8; };
    for (Screen* screen : {&A(), &B()}) shortClip(*screen);
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    sim.Run(2s);
    // The master leaves mid-clip; B takes over, and the clip plays out on its screen.
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return A().Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 3s));
    ASSERT_TRUE(A().Playing());
    ASSERT_TRUE(sim.RunUntil([&] { return !A().Playing(); }, 8s));
    ASSERT_FLOAT_EQ(A().Time(), 8);

    // A newcomer finds it at its end, not where B took over.
    Screen& late = Arrive("guest", shortClip);
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "clock.mp4" && late.Gate() == VideoSyncState::Idle; }, 15s));
    EXPECT_FALSE(late.Playing());
    EXPECT_NEAR(late.Time(), 8, 0.15f);

    // Played again, it starts over on both screens.
    A().Do([](DisplayFacade& screen) { screen.Play(); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && late.Playing(); }, 5s));
    EXPECT_LT(A().Time(), 1.f);
    EXPECT_LT(late.Time(), 1.f);
}

TEST_F(Watching, OneWhoseLinkWasLostWhileTheClipWasPlayedComesBackIntoTheRoomPlayingInStep) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "clock.mp4" && B().Gate() == VideoSyncState::Idle; }, 10s));
    const auto inRoom = [&] { return B().Do([](DisplayFacade&) { return relay::Client::Current().InRoom(); }); };
    B().user.device->cutOff = true;
    ASSERT_TRUE(sim.RunUntil([&] { return !inRoom(); }, 30s));
    // The play reaches nobody but the master; the paused screen would not hear of it from the master's beats.
    A().Do([](DisplayFacade& screen) { screen.Play(); });
    sim.Run(2s);
    // It comes back into the room, as the room flow brings it, with its scene and screen still there.
    B().user.device->cutOff = false;
    const auto link = [&](auto step) { return B().Do([&](DisplayFacade&) { return step(relay::Client::Current()); }); };
    link([](relay::Client& client) { return client.IsReady() || (client.Connect(), false); });
    ASSERT_TRUE(sim.RunUntil([&] { return link([](relay::Client& client) { return client.IsReady(); }); }, 10s));
    link([](relay::Client& client) { return client.JoinRoom("studio"); });
    ASSERT_TRUE(sim.RunUntil(inRoom, 10s));
    EXPECT_TRUE(sim.RunUntil([&] { return B().Playing() && B().Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_TRUE(Together(0.1f));
}

TEST_F(Watching, APageThatAFollowerOpensFollowsOnEveryScreenThroughTheMaster) {
    B().Do([](DisplayFacade& screen) { screen.BroadcastWebUrlChange("https://start.test/a"); });
    EXPECT_EQ(B().Shows(), "nothing") << "a follower asks first";
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "https://start.test/a" && B().Shows() == A().Shows(); }, 3s));
    // A late joiner gets the start page for an ordinary page, as the master's state says.
    session::SessionManager::Current().SessionConfig->browserStartUrl = "https://start.test/";
    A().user.Use();
    session::SessionManager::Current().SessionConfig->browserStartUrl = "https://start.test/";
    Screen& late = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "https://start.test/"; }, 5s)) << late.Shows();
}

TEST_F(Watching, AFollowerWhoseClipAPageReplacedAsItPutItselfInStepWithTheMastersStateTakesDecisionsAgain) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    // The master's state comes to B together with a page for the room, which takes the clip's place on both screens
    // before B's seek to the state's time could start. B waited for its clip behind the loading sign for good, and
    // took none of the room's later decisions.
    const int follower = B().Do([](DisplayFacade&) { return relay::Client::Current().Me().ActorNumber(); });
    A().Do([&](DisplayFacade& screen) {
        screen.displaySyncManager->OnCurrentStateRequested(follower);
        screen.BroadcastWebUrlChange("https://start.test/a");
    });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "https://start.test/a"; }, 2s)) << B().Shows();
    EXPECT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Idle; }, 30s));
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), false); });
    EXPECT_TRUE(sim.RunUntil([&] { return B().Shows() == "other.mp4" && A().Shows() == "other.mp4"; }, 10s))
        << B().Shows();
}

TEST_F(Watching, ALoopingClipGoesRoundItsSeamWithoutAResync) {
    A().Do([](DisplayFacade& screen) {
        screen.LoadMedia(Video(), true);
        screen.SetLoop(true);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    sim.Run(2s);
    // B is just before the seam when the master's heartbeat says it has gone round: B is a little behind.
    B().clip->time = 59.9f;
    A().Do([&](DisplayFacade& screen) {
        screen.displaySyncManager->BroadcastVideoTimestamp(0.05f, relay::Client::Current().ServerTimestamp(), true);
    });
    sim.Run(0.3s);
    EXPECT_EQ(B().Gate(), VideoSyncState::Idle) << "no resynchronisation";
    EXPECT_GT(B().clip->rate, 1.f) << "a gentle catch-up";
}

TEST_F(Watching, AHiddenScreenAsksWhereTheVideoIsAndIsPutThere) {
    B().user.Use();
    Sight& sight = B().facade->GetNode().AddChild("Sight").Add<Sight>();
    VideoSyncCorrector& corrector =
        B().facade->GetNode().AddChild("Corrector").Add<VideoSyncCorrector>([&](VideoSyncCorrector& each) {
            each.visibilityController = sight;
            each.hiddenPeriodicCheckSeconds = 5;
        });
    ASSERT_EQ(&*corrector.syncManager, &*B().sync);
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    sim.Run(3s);

    B().user.Use();
    sight.Set(false);
    sim.Run(1s);
    B().clip->time -= 2;
    // Within one period the answer puts it back, which the rate alone could not have done.
    ASSERT_TRUE(sim.RunUntil([&] { return Spread() < 0.1f; }, 6s));
    EXPECT_TRUE(B().Playing());
    EXPECT_EQ(B().Gate(), VideoSyncState::Idle);
}

TEST_F(Watching, AStreamedPageReachesTheOthersAndItsEndBringsBackTheStartPage) {
    for (Screen* screen : {&A(), &B()}) {
        screen->user.Use();
        session::SessionManager::Current().SessionConfig->browserStartUrl = "https://start.test/";
    }
    std::vector<int> updates;
    B().Do([&](DisplayFacade& screen) { screen.OnWebStreamUpdated.Add([&](int view) { updates.push_back(view); }); });
    A().Do([](DisplayFacade& screen) { screen.BroadcastWebStreamUpdate(42); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "0:42_webstream.jpg"; }, 3s));
    EXPECT_EQ(B().State(), DisplayState::Ready);
    EXPECT_EQ(updates, std::vector<int>{42});
    // A late joiner asks the master, whose stream is not active on its screen: it gets the start page.
    Screen& late = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "https://start.test/"; }, 5s)) << late.Shows();

    A().Do([](DisplayFacade& screen) { screen.NotifyStreamingStopped(); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == "https://start.test/"; }, 3s)) << B().Shows();
    EXPECT_EQ(A().Shows(), "https://start.test/") << "the host's own screen goes back to the page too";
}

TEST_F(Watching, TheScreensShapeFollowsOnEveryScreen) {
    // Every aspect in turn, from the follower: each goes to the master and comes back to both.
    std::vector<float> seen;
    for (size_t i = 0; i < DisplayConfig::AspectDict.size(); ++i) {
        B().Do([](DisplayFacade& screen) { screen.NextAspect(); });
        sim.Run(0.5s);
        EXPECT_FLOAT_EQ(A().shape->targetAspect, B().shape->targetAspect);
        seen.push_back(A().shape->targetAspect);
    }
    std::vector<float> table;
    for (const auto& [name, aspect] : DisplayConfig::AspectDict) table.push_back(aspect);
    std::ranges::rotate(table, table.begin() + 1);
    EXPECT_EQ(seen, table) << "from 16:9, round to 16:9";

    // The presets come from the back end.
    for (Screen* screen : {&A(), &B()}) screen->Do([](DisplayFacade&) { DisplayConfigScriptable::Instance(); });
    sim.Run(1s);
    A().Do([](DisplayFacade& screen) { screen.NextPreset(); });
    sim.Run(0.5s);
    EXPECT_NE(A().shape->SelectedPreset(), "custom");
    EXPECT_EQ(B().shape->SelectedPreset(), A().shape->SelectedPreset());
}

TEST_F(Watching, AScreenOutOfSightWaitsToPlayAndComesBackAtTheRoomsPosition) {
    Sight& sight = OutOfSight(B());
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing(); }, 5s));
    sim.Run(3s);
    EXPECT_FALSE(B().Playing()) << "a hidden screen does not start its picture";
    EXPECT_TRUE(B().Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    EXPECT_FALSE(B().clip->shown);

    // Back in view (as the screen's visibility controller reports it): it asks the master and lands where the room is.
    BackInSight(B(), sight);
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing() && B().Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_LT(Spread(), 0.4f);
    EXPECT_TRUE(B().clip->shown);
}

TEST_F(Watching, AMasterWhoseScreenIsOutOfSightKeepsTheClipPlayingWhereTheRoomSoughtIt) {
    Screen& hidden = B();
    Sight& sight = OutOfSight(hidden);
    Screen& watcher = Arrive("guest");
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && watcher.Playing(); }, 5s));
    sim.Run(1s);
    A().Do([](DisplayFacade& screen) { screen.Seek(5); });
    sim.Run(1s);
    ASSERT_TRUE(hidden.Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));

    // The master leaves; the screen that waits out of sight to play takes over, and then confirms the clip to the
    // others as playing, not as paused where it was last sought. (The watcher's decoder takes a few frames to show the
    // picture after its resynchronisation's seek, as a real one does.)
    watcher.clip->waitingForTexture = true;
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return hidden.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 3s));
    sim.Run(0.5s);
    watcher.clip->waitingForTexture = false;
    ASSERT_TRUE(sim.RunUntil([&] { return watcher.Gate() == VideoSyncState::Cooldown; }, 3s));
    ASSERT_TRUE(sim.RunUntil([&] { return hidden.Gate() == VideoSyncState::Idle; }, 5s));
    sim.Run(1s);
    EXPECT_TRUE(watcher.Playing()) << "paused at " << watcher.Time() << " s";
    EXPECT_TRUE(hidden.Do([](DisplayFacade& screen) { return screen.IsHeartbeating(); }));

    // A seek that the hidden master decides moves the room's clock: a newcomer lands with the others, not where the
    // clip would have got to without it, and so does the master's own screen once it is seen.
    const double soughtAt = sim.clock->Seconds();
    watcher.Do([](DisplayFacade& screen) { screen.Seek(10); });
    const auto roomsTime = [&] { return 10 + float(sim.clock->Seconds() - soughtAt); };
    const auto there = [&](Screen& screen) {
        return screen.Playing() && screen.Gate() == VideoSyncState::Idle &&
               std::abs(screen.Time() - roomsTime()) < 0.3f;
    };
    EXPECT_TRUE(sim.RunUntil([&] { return there(watcher); }, 10s)) << watcher.Time() << " s for " << roomsTime();
    Screen& late = Arrive("owner");
    EXPECT_TRUE(sim.RunUntil([&] { return there(late); }, 10s)) << late.Time() << " s for " << roomsTime();
    BackInSight(hidden, sight);
    ASSERT_TRUE(sim.RunUntil([&] { return hidden.Playing(); }, 5s));
    EXPECT_NEAR(hidden.Time(), roomsTime(), 0.3f);
}

/// Seen during its cool-down as the new master, or only after it.
class TakingOverOutOfSight : public Watching, public testing::WithParamInterface<bool> {};

TEST_P(TakingOverOutOfSight, AScreenThatWaitedToPlayKeepsTheRoomsClipPlayingAndPlaysItOnceItIsSeen) {
    const bool seenDuringCooldown = GetParam();
    Screen& hidden = B();
    Sight& sight = OutOfSight(hidden);
    Screen& watcher = Arrive("guest");
    // Another follower waits out of sight too: its resynchronisation after the change of master is quickly over.
    Screen& away = Arrive("owner");
    OutOfSight(away);
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && watcher.Playing(); }, 5s));
    for (Screen* waiting : {&hidden, &away})
        ASSERT_TRUE(waiting->Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    sim.Run(5s);

    // The master leaves, and the screen that waits out of sight takes over.
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return hidden.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 3s));
    sim.Run(0.5s);
    ASSERT_EQ(hidden.Gate(), VideoSyncState::Cooldown);
    const auto seen = [&] { BackInSight(hidden, sight); };
    if (seenDuringCooldown) seen();
    ASSERT_TRUE(sim.RunUntil([&] { return hidden.Gate() == VideoSyncState::Idle; }, 5s));
    sim.Run(1s);
    // The new master confirms the clip as playing, not as paused where its picture waited.
    EXPECT_TRUE(away.Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    EXPECT_TRUE(watcher.Playing()) << "paused at " << watcher.Time() << " s";
    EXPECT_GT(watcher.Time(), 8.f);
    if (!seenDuringCooldown) seen();
    sim.Run(1s);
    EXPECT_TRUE(hidden.Playing()) << "paused at " << hidden.Time() << " s";
    EXPECT_NEAR(hidden.Time(), watcher.Time(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Watching, TakingOverOutOfSight, testing::Bool());

TEST_F(Watching, ASeekThatComesWhileTheScreenIsStillSeekingIsTakenOnceTheFirstIsDone) {
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(
        sim.RunUntil([&] { return A().State() == DisplayState::Ready && B().State() == DisplayState::Ready; }, 10s));
    for (Screen* screen : {&A(), &B()}) screen->clip->seekSeconds = 1;
    // The follower seeks twice in quick succession, as one who drags the bar does: both screens end at the second.
    B().Do([](DisplayFacade& screen) { screen.Seek(20); });
    sim.Run(0.3s);
    B().Do([](DisplayFacade& screen) { screen.Seek(40); });
    sim.Run(4s);
    for (Screen* screen : {&A(), &B()}) {
        EXPECT_NEAR(screen->Time(), 40, 0.05f);
        EXPECT_FALSE(screen->Playing());
        EXPECT_EQ(screen->State(), DisplayState::Ready);
    }
}

// A new master's cool-down holds back users' play and pause, not where it tells the room the clip goes: its screen
// takes its own second seek too, as everyone else's does.
TEST_F(Watching, ANewMasterThatSeeksTwiceDuringItsCooldownStandsWhereItToldTheRoom) {
    Screen& other = Arrive("guest");
    A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), false); });
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return std::ranges::all_of(screens, [](const auto& screen) {
                return screen->State() == DisplayState::Ready && screen->Gate() == VideoSyncState::Idle;
            });
        },
        15s));
    Screen& master = B();
    master.clip->seekSeconds = 1;
    A().user.Use();
    relay::Client::Current().LeaveRoom();
    screens.erase(screens.begin());
    ASSERT_TRUE(sim.RunUntil([&] { return master.Do([](DisplayFacade& screen) { return screen.IsMaster(); }); }, 5s));
    ASSERT_EQ(master.Gate(), VideoSyncState::Cooldown);
    master.Do([](DisplayFacade& screen) { screen.Seek(20); });
    sim.Run(0.3s);
    master.Do([](DisplayFacade& screen) { screen.Seek(40); });
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return master.Gate() == VideoSyncState::Idle && other.Gate() == VideoSyncState::Idle &&
                   std::abs(other.Time() - 40) < 0.05f;
        },
        30s));
    for (Screen* screen : {&master, &other}) {
        EXPECT_NEAR(screen->Time(), 40, 0.05f) << screen->user.Profile();
        EXPECT_FALSE(screen->Playing());
    }
}

TEST_F(Watching, AClipThatPlaysOutWhileTheMastersScreenIsOutOfSightStandsPausedWhereItIsThenSought) {
    const auto shortClip = [](Screen& screen) { screen.clip->duration = 8; };
    for (Screen* screen : {&A(), &B()}) shortClip(*screen);
    Sight& sight = OutOfSight(A());
    B().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing(); }, 5s));
    ASSERT_TRUE(A().Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    ASSERT_TRUE(sim.RunUntil([&] { return !B().Playing(); }, 10s));
    sim.Run(2s);

    // The clip has played out for the room: sought, it stands paused there for everyone, the newcomer and the master
    // once it is seen too.
    B().Do([](DisplayFacade& screen) { screen.Seek(3); });
    sim.Run(1s);
    EXPECT_FALSE(A().Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    EXPECT_FALSE(B().Playing());
    EXPECT_NEAR(B().Time(), 3, 0.05f);
    Screen& late = Arrive("guest", shortClip);
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "clock.mp4" && late.Gate() == VideoSyncState::Idle; }, 15s));
    sim.Run(1s);
    EXPECT_FALSE(late.Playing());
    EXPECT_NEAR(late.Time(), 3, 0.1f);
    BackInSight(A(), sight);
    sim.Run(1s);
    EXPECT_FALSE(A().Playing());
    EXPECT_NEAR(A().Time(), 3, 0.1f);
}

TEST_F(Watching, AMasterWhoseScreenIsOutOfSightShowsThePausedClipWhereItToldTheRoom) {
    Sight& sight = OutOfSight(A());
    B().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing(); }, 5s));
    ASSERT_TRUE(A().Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    B().Do([](DisplayFacade& screen) { screen.Seek(5); });
    sim.Run(6s);
    const auto seen = [&] {
        BackInSight(A(), sight);
        sim.Run(1s);
    };
    const auto hidden = [&] {
        A().user.Use();
        sight.Set(false);
        A().Do([](DisplayFacade& screen) { screen.SetVideoOcclusionVisible(false); });
    };

    // A follower pauses: the hidden master stops the room where its clock has taken the clip, and its own picture,
    // which waited at the seek, shows that place once it is seen.
    B().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    ASSERT_FALSE(B().Playing());
    ASSERT_NEAR(B().Time(), 11, 0.3f);
    seen();
    EXPECT_FALSE(A().Playing());
    EXPECT_NEAR(A().Time(), B().Time(), 0.3f);

    // Hidden again, the master waits to play the next clip while the follower plays it, and pauses it itself: the
    // room stops where the clip has got to, not where the master's picture waited.
    hidden();
    B().Do([](DisplayFacade& screen) { screen.LoadMedia(Video("other.mp4"), true); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing() && B().Shows() == "other.mp4"; }, 5s));
    ASSERT_TRUE(A().Do([](DisplayFacade& screen) { return screen.HasPendingAutoPlay(); }));
    sim.Run(5s);
    A().Do([](DisplayFacade& screen) { screen.Pause(); });
    sim.Run(1s);
    ASSERT_FALSE(B().Playing());
    EXPECT_NEAR(B().Time(), 5, 0.5f);
    seen();
    EXPECT_NEAR(A().Time(), B().Time(), 0.3f);
    Screen& late = Arrive("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return late.Shows() == "other.mp4" && late.Gate() == VideoSyncState::Idle; }, 15s));
    EXPECT_NEAR(late.Time(), B().Time(), 0.3f);
}

TEST_F(Watching, AMediaListSharesWithTheRoomOrPlaysForOneUserAlone) {
    model::MediaContainer mine;
    mine.AddMedia(Video("mine.mp4"));
    B().Do(
        [&](DisplayFacade& screen) { screen.SetMediaToDisplay(mine, model::SyncOption::SyncIndividual, true, false); });
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing(); }, 3s));
    sim.Run(1s);
    EXPECT_EQ(A().Shows(), "nothing") << "only B chose to see it";
    EXPECT_EQ(B().Do([](DisplayFacade& screen) { return screen.CurrentDisplaySyncMode(); }), SyncMode::Asynchronous);

    model::MediaContainer shared;
    shared.AddMedia(Video("shared.mp4"));
    // A group's option shares with the room too: the screen is synchronised, not a group's.
    B().Do([&](DisplayFacade& screen) { screen.SetMediaToDisplay(shared, model::SyncOption::SyncGroup, true, false); });
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == "shared.mp4" && B().Shows() == "shared.mp4"; }, 3s));
    EXPECT_EQ(B().Do([](DisplayFacade& screen) { return screen.CurrentDisplaySyncMode(); }), SyncMode::Synchronized);

    B().Do([](DisplayFacade& screen) { screen.SetMediaToDisplay({}, model::SyncOption::SyncAll, true, false); });
    EXPECT_TRUE(B().user.log.Has("[DisplayFacade] SetMediaToDisplay received empty media container"));
}

}  // namespace
}  // namespace atrium::display
