/*
 * Tests how a screen rests its video decoder while it is out of sight or too far away, and how it
 * comes back. The fixture puts two screens into a simulated room, gives each a
 * DisplayVisibilityController and loads a video on A, which B then plays too. The tests report
 * visibility by hand or move a screen, let simulated time run, and check the clips, the backdrops
 * and the sync gate.
 */
#include "platform/graphics/Camera.h"
#include "tools/display/tests/RoomOfScreens.h"
#include "tools/display/visibility/DisplayVisibilityController.h"
#include "tools/display/visibility/UserCamera.h"
#include "tools/display/visibility/VideoLodController.h"

namespace atrium::display {
namespace {

using namespace fixture;

/// The screens' visibility controllers, before the screens' own hooks run.
class OutOfSight : public RoomOfScreens {
protected:
    // SetVisible uses one index for both the screen and its controller, so eyes must be filled in
    // the order in which the screens arrive.
    OutOfSight() {
        for (const char* user : {"host", "user"}) {
            Screen& screen = Arrive(user);
            screen.user.Use();
            scene::Node& backdrop = screen.facade->GetNode().AddChild("Backdrop");
            backdrop.SetActive(false);
            screen.facade->screenBackdrop = backdrop;
            eyes.push_back(screen.facade->GetNode().AddChild("Eyes").Add<DisplayVisibilityController>(
                [&](DisplayVisibilityController& eye) { eye.displayFacade = screen.facade; }));
            screen.facade->displayVisibilityController = *eyes.back();
            // Well away from the user, who stands at the room's middle.
            screen.facade->GetNode().SetPosition({0, 1.5f, 8});
        }
        // The video is loaded on A alone. Waiting for both screens and then two seconds more gives
        // each test a video that is well under way.
        A().Do([](DisplayFacade& screen) { screen.LoadMedia(Video(), true); });
        sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s);
        sim.Run(2s);
    }
    Screen& A() { return *screens[0]; }
    Screen& B() { return *screens[1]; }
    void SetVisible(int who, bool visible) {
        screens[who]->user.Use();
        eyes[who]->SetVisible(visible);
    }
    bool Backdrop(Screen& screen) {
        screen.user.Use();
        return screen.facade->screenBackdrop->IsActiveSelf();
    }

    std::vector<Ref<DisplayVisibilityController>> eyes;
};

TEST_F(OutOfSight, AHiddenFollowerPausesItsDecoderAndComesBackAtTheRoomsPosition) {
    ASSERT_TRUE(B().Playing());
    std::vector<bool> told;
    B().user.Use();
    eyes[1]->OnVisibilityChangedForLoading.Add([&](bool visible) { told.push_back(visible); });
    SetVisible(1, false);
    EXPECT_FALSE(eyes[1]->IsVisibleForLoading());
    EXPECT_TRUE(B().clip->pausedForOcclusion);
    EXPECT_TRUE(Backdrop(B()));
    EXPECT_FALSE(B().clip->shown);
    EXPECT_TRUE(B().Do([](DisplayFacade& screen) { return screen.IsDisplayOccluded(); }));
    // Hiding twice changes nothing: the user is still not close, so the controller works out false
    // again, finds it equal to its stored flag and returns before raising the event.
    SetVisible(1, false);
    EXPECT_EQ(told, std::vector<bool>{false}) << "told once";

    // The follower's own clip stood still meanwhile; seen again, it asks the master where the room is.
    B().clip->playing = false;
    // The room plays on for three seconds, so the follower's old position is out of date when it
    // is seen again.
    sim.Run(3s);
    SetVisible(1, true);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_FALSE(B().clip->pausedForOcclusion);
    EXPECT_FALSE(Backdrop(B()));
    EXPECT_EQ(B().Gate(), VideoSyncState::Syncing);
    // The gate is Syncing at this point, so the wait ends only once the resynchronisation is over
    // and the clip runs.
    ASSERT_TRUE(sim.RunUntil([&] { return B().Playing() && B().Gate() != VideoSyncState::Syncing; }, 15s));
    EXPECT_TRUE(Together(0.15f));
}

TEST_F(OutOfSight, TheMasterResumesOnItsOwnAndAUserRightBeforeTheScreenKeepsItInView) {
    SetVisible(0, false);
    EXPECT_TRUE(A().clip->pausedForOcclusion);
    // Forced off here, so the check on shown below passes only if the return into view turns it
    // on.
    A().clip->shown = false;
    SetVisible(0, true);
    EXPECT_EQ(A().Gate(), VideoSyncState::Idle) << "the master asks nobody";
    EXPECT_TRUE(A().Playing());
    EXPECT_TRUE(A().clip->shown);

    // Right before the eyes: whatever hides its points, it stays in view.
    A().user.Use();
    const Ref<scene::Node> camera = UserCamera();
    ASSERT_TRUE(camera);
    // Only the controller's node moves. At 0.3 m it is inside the 0.5 m threshold, so the hidden
    // report counts as visible and the backdrop stays off.
    eyes[0]->GetNode().SetPosition(camera->Position() + Vec3(0, 0, 0.3f));
    SetVisible(0, false);
    EXPECT_TRUE(eyes[0]->IsVisibleForLoading());
    EXPECT_FALSE(Backdrop(A()));
}

TEST_F(OutOfSight, AMasterWhoseDecoderIsPausedOutOfSightBeatsByItsClock) {
    SetVisible(0, false);
    ASSERT_TRUE(A().clip->pausedForOcclusion);
    sim.Run(2s);
    // A follower that jumps ahead is put back by the master's beats, which go on while its decoder stands.
    B().clip->time += 6;
    // Syncing has to be seen first: a wait for Idle alone could end before the jump was noticed.
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Syncing; }, 3s));
    ASSERT_TRUE(sim.RunUntil([&] { return B().Gate() == VideoSyncState::Idle; }, 20s));
    EXPECT_TRUE(B().Playing());
    EXPECT_TRUE(Together(0.5f));
}

TEST_F(OutOfSight, AFarScreenSleepsByItsSizeAndWakesSomewhatCloser) {
    A().user.Use();
    // No displayConfig is set, so the test hands over the screen's size itself through
    // RecalculateScaledDistances.
    Ref<VideoLodController> distance = A().facade->GetNode().Add<VideoLodController>([&](VideoLodController& lod) {
        lod.displayFacade = A().facade;
        lod.mediaManager = A().media;
    });
    const Vec3 eye = UserCamera()->Position();
    const auto at = [&](float metres) {
        A().user.Use();
        A().facade->GetNode().SetPosition(eye + Vec3(0, 0, metres));
    };
    const auto sleeps = [&] {
        A().user.Use();
        return distance->IsPausedForDistance();
    };

    // A side of 0.8 m is below the base width and keeps the base distances; 2.46 m is twice 1.23 m
    // and doubles them. The second pair comes last on purpose: 60 m and 54 m stay in force for the
    // rest of the test.
    for (const auto& [side, pause, resume] : {std::tuple{0.8f, 30.f, 27.f}, std::tuple{2.46f, 60.f, 54.f}}) {
        A().user.Use();
        distance->RecalculateScaledDistances(side);
        EXPECT_NEAR(std::sqrt(distance->ScaledMaxDistanceSqr()), pause, 1e-3) << side;
        EXPECT_NEAR(std::sqrt(distance->ScaledReEnterDistanceSqr()), resume, 1e-3) << side;
    }
    at(40);
    // Longer than the 5 s between checks of a waking screen, so at least one check has run at 40
    // m, which is beyond the unscaled 30 m.
    sim.Run(5.5s);
    EXPECT_FALSE(sleeps()) << "a screen of 2.46 m is near enough at 40 m";
    at(60.5f);
    ASSERT_TRUE(sim.RunUntil(sleeps, 5.2s)) << "asleep within 5 s";
    EXPECT_TRUE(A().clip->pausedForOcclusion);
    A().clip->shown = false;
    at(55);
    // A sleeping screen is checked every half second, so several checks pass at 55 m without
    // waking it.
    sim.Run(2s);
    EXPECT_TRUE(sleeps()) << "between the two distances nothing changes";
    at(53);
    ASSERT_TRUE(sim.RunUntil([&] { return !sleeps(); }, 0.6s)) << "awake within half a second";
    EXPECT_TRUE(A().clip->shown) << "the player, shown again, resumes its decoder";
    EXPECT_TRUE(A().Playing());
}

}  // namespace
}  // namespace atrium::display
