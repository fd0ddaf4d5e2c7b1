// The studio's wall screen out of one user's sight while the room's clip plays: behind the booth's wall its sound
// fades and its decoder rests, back in view it is where the room is; from far off it rests too, and wakes nearer. A
// decoder that freezes is reopened where it was, ten times for one clip.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "foundation/rendering/occlusion/Occludable.h"
#include "platform/audio/AudioSource.h"
#include "platform/relay/Client.h"
#include "platform/video/ClipPlayer.h"
#include "tests/journeys/AtAScreen.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/visibility/DisplayVisibilityController.h"
#include "tools/display/visibility/VideoLodController.h"

namespace atrium::test {
namespace {

using display::DisplayFacade;
using display::VideoSyncState;

constexpr const char* kWall = "Displays/Wall Display";

class OutOfSight : public AtAScreen {
protected:
    OutOfSight() : AtAScreen(kWall, 2.6f) {}
    Ref<DisplayFacade> Wall(const Client& client) const { return Screen(client); }
    /// The clip decoder itself runs, whatever the screen intends.
    static bool Decodes(const Client& client) {
        return client.Ask([&] {
            const video::ClipControl* control = client.At(kWall).GetInChildren<video::ClipPlayer>()->Control();
            return control && control->IsPlaying();
        });
    }
    static float Loudness(const Client& client) {
        return client.Ask([&] { return client.At(kWall).Find("Sound")->Get<audio::AudioSource>()->volume; });
    }
    bool Hidden(const Client& client) const {
        return client.Ask([&] { return Wall(client)->IsDisplayOccluded(); });
    }
};

TEST_F(OutOfSight, BehindAWallTheScreenRestsAndComesBackWhereTheRoomIsAndFarOffItRestsUntilNearer) {
    Client &a = Come("host"), &b = Come("user");
    a.Ask([&] {
        Wall(a)->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        Wall(a)->SetLoop(true);
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil(
        [&] { return Decodes(a) && Decodes(b) && Wall(b)->videoSyncState() == VideoSyncState::Idle; }, 20s));
    sim.Run(2s);
    const float loud = Loudness(b);
    ASSERT_GT(loud, 0.f);

    // B walks into the booth, with its plaster wall between: the sound fades over 3 s, then the decoder rests.
    b.StandAt({7.0f, 0, 4.6f});
    b.LookAt(b.At(kWall).Position());
    ASSERT_TRUE(sim.RunUntil([&] { return Hidden(b); }, 3s));
    sim.Run(1s);
    EXPECT_GT(Loudness(b), 0.f) << "it fades rather than stops";
    EXPECT_LT(Loudness(b), loud);
    EXPECT_TRUE(sim.RunUntil([&] { return !Decodes(b); }, 4s));
    EXPECT_FLOAT_EQ(Loudness(b), 0.f);
    EXPECT_TRUE(Decodes(a)) << "only B's screen rests";
    sim.Run(5s);

    // Back in view, B's picture is where the room is.
    Watch(b);
    ASSERT_TRUE(sim.RunUntil([&] { return !Hidden(b) && Decodes(b); }, 3s));
    EXPECT_TRUE(sim.RunUntil([&] { return std::abs(TimeOf(b) - TimeOf(a)) < 0.3f; }, 5s));

    // Far off, with nothing in the way, the wall screen rests within 5 s and wakes within half a second nearer.
    b.Ask([&] {
        Wall(b)->Get<rendering::Occludable>()->SetEnabled(false);
        b.At(kWall).GetInChildren<display::DisplayVisibilityController>()->SetVisible(true);
        return 0;
    });
    b.StandBefore(b.At(kWall), 60);
    EXPECT_TRUE(sim.RunUntil([&] { return !Decodes(b); }, 5s));
    EXPECT_TRUE(b.Ask([&] { return b.At(kWall).Get<display::VideoLodController>()->IsPausedForDistance(); }));
    b.StandBefore(b.At(kWall), 53);
    EXPECT_TRUE(sim.RunUntil([&] { return Decodes(b); }, 0.5s));
    EXPECT_TRUE(Decodes(a));
}

TEST_F(OutOfSight, AFrozenVideoIsReopenedAtItsPositionTenTimesAndTheEleventhRecoveryFails) {
    Client &a = Come("host"), &b = Come("user");
    a.Ask([&] {
        Wall(a)->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        Wall(a)->SetLoop(true);
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil(
        [&] { return Decodes(a) && Decodes(b) && Wall(b)->videoSyncState() == VideoSyncState::Idle; }, 20s));
    sim.Run(2s);
    const Ref<display::AVProPlayerAdapter> adapter =
        b.Ask([&] { return b.At(kWall).GetInChildren<display::AVProPlayerAdapter>(); });
    ASSERT_TRUE(adapter);
    const auto freeze = [&](bool frozen) {
        b.Ask([&] {
            adapter->mediaPlayer->SetEnabled(!frozen);
            return 0;
        });
    };
    const auto ready = [&] { return b.Ask([&] { return adapter->IsReady(); }); };

    // B's decoder gives no frame for more than 3 s: the screen reopens the clip where it was.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        const float frozenAt = TimeOf(b);
        freeze(true);
        sim.Run(2.5s);
        EXPECT_TRUE(ready()) << "not before 3 s, attempt " << attempt;
        ASSERT_TRUE(sim.RunUntil([&] { return !ready(); }, 6s)) << attempt;
        freeze(false);
        ASSERT_TRUE(sim.RunUntil([&] { return ready() && Decodes(b); }, 5s)) << attempt;
        EXPECT_GE(TimeOf(b), frozenAt) << attempt;
        EXPECT_LT(TimeOf(b), frozenAt + 1) << "at its own position, attempt " << attempt;
        // The room's heartbeats then pull it towards the room's time.
        const float behind = TimeOf(a) - TimeOf(b);
        sim.Run(3s);
        EXPECT_LT(TimeOf(a) - TimeOf(b), behind - 0.05f) << attempt;
        // A seek by the master brings everybody together again.
        a.Ask([&] {
            Wall(a)->SeekAndPlay(std::fmod(TimeOf(a) + 5, 50.f));
            return 0;
        });
        ASSERT_TRUE(sim.RunUntil(
            [&] {
                return std::abs(TimeOf(b) - TimeOf(a)) < 0.3f && Decodes(b) &&
                       Wall(b)->videoSyncState() == VideoSyncState::Idle;
            },
            10s))
            << attempt;
        EXPECT_EQ(b.Ask([&] { return adapter->RecoveryAttempts(); }), attempt);
    }

    // The eleventh freeze of the same clip is given up, and told as the screen's error; A's plays on.
    const auto errors = std::make_shared<std::vector<std::string>>();
    b.Ask([&] {
        adapter->OnError.Add([errors](const std::string& message) { errors->push_back(message); });
        return 0;
    });
    freeze(true);
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([&] { return !errors->empty(); }); }, 7s));
    EXPECT_EQ(b.Ask([&] { return errors->front(); }), "Video recovery failed after multiple attempts");
    EXPECT_EQ(b.Ask([&] { return adapter->RecoveryAttempts(); }), 11);
    EXPECT_TRUE(Decodes(a));
    freeze(false);
}

}  // namespace
}  // namespace atrium::test
