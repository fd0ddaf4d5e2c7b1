// Two of the studio's screens, one on each video decoder: they load one after the other, the room plays, pauses,
// seeks, loops and sets the volume on them together, and a video that cannot be read gives way to the poster.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "foundation/model/media/MediaNode.h"
#include "tests/harness/Simulation.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadQueue.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayPanel.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/players/VideoPlayerAdapter.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using display::DisplayFacade;
using display::DisplayState;

constexpr const char* kWall = "Displays/Wall Display";
constexpr const char* kStand = "Displays/Stand 1/Display";

std::shared_ptr<model::VideoNode> Video(const std::string& name) {
    return std::make_shared<model::VideoNode>("Workspaces/studio/videos/" + name);
}

class VideoScreens : public testing::Test {
protected:
    /// In the studio, back from the first stand's screen, so that it and the wall screen are both in view. The
    /// stand's screen plays its videos on the frame decoder, the wall's on the clip decoder that the screens take.
    Client& Come(const std::string& user) {
        Client& client = sim.Enter(user, "Studio");
        client.device->delay = 0.01;
        Overlook(client);
        client.Ask([&] {
            Screen(client, kStand)->mediaManager->videoBackend = display::VideoBackend::Native;
            return 0;
        });
        sim.Run(1s);
        clients.push_back(&client);
        return client;
    }
    static Ref<DisplayFacade> Screen(const Client& client, const char* path) {
        return client.Ask([&] { return client.At(path).Get<DisplayFacade>(); });
    }
    static Ref<display::DisplayUIController> Panel(const Client& client, const char* path) {
        return client.Ask(
            [&] { return Screen(client, path)->GetNode().GetInChildren<display::DisplayUIController>(); });
    }
    template <class F>
    static auto On(const Client& client, const char* path, F function) {
        return client.Ask([&] { return function(*Screen(client, path)); });
    }
    static float TimeOf(const Client& client, const char* path) {
        return On(client, path, [](DisplayFacade& screen) { return screen.GetPlaybackManager()->CurrentTime(); });
    }
    static bool Plays(const Client& client, const char* path) {
        return On(client, path, [](DisplayFacade& screen) { return screen.GetPlaybackManager()->IsPlaying(); });
    }
    /// With a video loaded, and not playing.
    static bool Ready(const Client& client, const char* path) {
        return On(client, path, [](DisplayFacade& screen) {
            const auto shown = screen.CurrentMedia();
            return shown && shown->MediaType == model::MediaType::Video &&
                   screen.CurrentState() == DisplayState::Ready && screen.GetPlaybackManager()->IsReady();
        });
    }
    static bool Waits(const Client& client, const char* path) {
        return On(client, path,
                  [](DisplayFacade& screen) { return screen.mediaManager->loadingIndicator->IsVisible(); });
    }
    bool Everyone(const std::function<bool(const Client&)>& test) const {
        return std::all_of(clients.begin(), clients.end(), [&](Client* client) { return test(*client); });
    }
    /// The largest difference of the others' positions on a screen from the first one's.
    float Spread(const char* path) const {
        float spread = 0;
        for (Client* client : clients)
            spread = std::max(spread, std::abs(TimeOf(*client, path) - TimeOf(*clients[0], path)));
        return spread;
    }
    /// Walks up to the panel, presses the button with a finger, and goes back to where both screens are in view.
    void Press(Client& client, const Ref<interaction::ButtonBase>& button) {
        const Ref<scene::Node> node = client.Ask([&] { return Ref<scene::Node>(&button->GetNode()); });
        client.StandBefore(*node, 0.4f);
        client.Poke(*node);
        Overlook(client);
        sim.Run(0.5s);
    }
    static void Overlook(Client& client) {
        client.StandBefore(client.At(kStand), 3.f);
        client.LookAt((client.At(kStand).Position() + client.At(kWall).Position()) / 2.f);
    }
    /// Until the screen's playback buttons are free again, everywhere.
    bool Settled(const char* path) {
        return sim.RunUntil(
            [&] {
                return Everyone([&](const Client& client) {
                    return !client.Ask([&] { return Panel(client, path)->AreControlsLocked(); }) &&
                           !On(client, path, [](DisplayFacade& screen) { return screen.IsSyncBlocked(); });
                });
            },
            10s);
    }

    Simulation sim;
    std::vector<Client*> clients;
};

TEST_F(VideoScreens, TwoScreensOnEitherDecoderLoadInTurnAndTheRoomDrivesBoth) {
    Client& a = Come("host");
    for (const char* path : {kWall, kStand})
        ASSERT_FALSE(On(a, path, [](DisplayFacade& screen) { return screen.IsDisplayOccluded(); })) << path;
    EXPECT_TRUE(a.Ask([&] { return bool(Screen(a, kWall)->GetNode().GetInChildren<display::AVProPlayerAdapter>()); }));

    // A puts a clip on each screen, and B comes. B's screens take the room's clips through the load queue, which
    // starts one decoder at a time: the second keeps its loading sign up until the first is ready, and is ready
    // itself only after the queue's pause.
    On(a, kStand, [](DisplayFacade& screen) { return screen.LoadMedia(Video("Silent Clock.mp4"), false), 0; });
    On(a, kWall, [](DisplayFacade& screen) { return screen.LoadMedia(Video("Clock.mp4"), false), 0; });
    ASSERT_TRUE(sim.RunUntil([&] { return Ready(a, kWall) && Ready(a, kStand); }, 15s));
    struct Turns {
        bool started = false, together = false;
        /// Each screen's sign was up on every frame until one of them was ready.
        std::map<const char*, bool> waited{{kWall, true}, {kStand, true}};
        const char* first = nullptr;
        double firstReady = 0, secondReady = 0;
    } turn;
    // Watched from the first frame that B has the studio, with the stand's screen on the frame decoder at once.
    sim.onFrame = [&] {
        for (Client* client : sim.Clients()) {
            if (client == &a || !client->FindNode(kWall) || !client->FindNode(kStand)) continue;
            const Client& each = *client;
            On(each, kStand,
               [](DisplayFacade& screen) { return screen.mediaManager->videoBackend = display::VideoBackend::Native; });
            const bool wall = Ready(each, kWall), stand = Ready(each, kStand);
            const double now = each.Ask([] { return Time::Now(); });
            turn.started |= Waits(each, kWall) || Waits(each, kStand);
            if (!turn.started || turn.secondReady) continue;
            if (!turn.first) {
                for (const char* path : {kWall, kStand}) turn.waited[path] &= Waits(each, path) || Ready(each, path);
            }
            if (!turn.first && (wall || stand)) {
                turn.first = wall ? kWall : kStand;
                turn.firstReady = now;
                turn.together = wall && stand;
            }
            if (wall && stand) turn.secondReady = now;
        }
    };
    Client& b = Come("user");
    ASSERT_TRUE(sim.RunUntil([&] { return turn.secondReady > 0; }, 20s));
    sim.onFrame = {};
    EXPECT_FALSE(turn.together) << "both started at once";
    EXPECT_TRUE(turn.waited[turn.first == kWall ? kStand : kWall])
        << "the second's sign went before the first was ready";
    EXPECT_GE(turn.secondReady - turn.firstReady, display::DisplayLoadQueue::DelayAfterVisibleVideoLoadSeconds);
    EXPECT_FALSE(Waits(b, kWall) || Waits(b, kStand));
    EXPECT_TRUE(b.Ask([&] {
        return Screen(b, kStand)->mediaManager->GetActivePlayer() ==
               static_cast<display::IMediaPlayer*>(
                   Screen(b, kStand)->GetNode().GetInChildren<display::VideoPlayerAdapter>().Get());
    })) << "the stand's screen plays on the frame decoder";

    for (const char* path : {kWall, kStand}) {
        SCOPED_TRACE(path);
        // A plays on the panel; B pauses on its own.
        ASSERT_TRUE(Settled(path));
        Press(a, Panel(a, path)->buttonPlayPause);
        ASSERT_TRUE(sim.RunUntil([&] { return Everyone([&](const Client& c) { return Plays(c, path); }); }, 5s));
        ASSERT_TRUE(Settled(path));
        EXPECT_TRUE(sim.RunUntil([&] { return Spread(path) <= DisplayFacade::SpeedCorrectionThreshold; }, 10s));
        Press(b, Panel(b, path)->buttonPlayPause);
        ASSERT_TRUE(sim.RunUntil([&] { return Everyone([&](const Client& c) { return !Plays(c, path); }); }, 5s));
        ASSERT_TRUE(Settled(path));

        // A seeks to 2.5 s: both stand there, paused.
        On(a, path, [](DisplayFacade& screen) { return screen.Seek(2.5f), 0; });
        ASSERT_TRUE(sim.RunUntil(
            [&] {
                return Everyone([&](const Client& c) {
                    return !On(c, path, [](DisplayFacade& s) { return s.GetPlaybackManager()->IsSeeking(); }) &&
                           std::abs(TimeOf(c, path) - 2.5f) < 0.05f;
                });
            },
            10s));
        sim.Run(1s);
        for (Client* client : clients) {
            EXPECT_FALSE(Plays(*client, path)) << client->Profile();
            EXPECT_NEAR(TimeOf(*client, path), 2.5f, 0.05f) << client->Profile();
        }

        // Loop and the loudest but one step, from either side.
        Press(b, Panel(b, path)->buttonLoop);
        Press(a, Panel(a, path)->volumeButtons[3].button.As<interaction::ButtonBase>());
        ASSERT_TRUE(sim.RunUntil(
            [&] {
                return Everyone([&](const Client& c) {
                    return On(c, path, [](DisplayFacade& s) {
                        return s.IsLooping() && s.GetPlaybackManager()->Volume() == display::kVolumeSteps[3];
                    });
                });
            },
            5s));
    }

    // The looping wall clip plays past its end on both, and B's stays with A's.
    Press(b, Panel(b, kWall)->buttonPlayPause);
    ASSERT_TRUE(sim.RunUntil([&] { return Everyone([&](const Client& c) { return Plays(c, kWall); }); }, 5s));
    const float duration = On(a, kWall, [](DisplayFacade& s) { return s.GetPlaybackManager()->Duration(); });
    On(a, kWall, [&](DisplayFacade& screen) { return screen.Seek(duration - 1), 0; });
    sim.Run(4s);
    EXPECT_TRUE(Everyone([&](const Client& c) { return Plays(c, kWall) && TimeOf(c, kWall) < duration - 1; }));
    EXPECT_TRUE(sim.RunUntil([&] { return Spread(kWall) <= DisplayFacade::SpeedCorrectionThreshold; }, 20s));
}

TEST_F(VideoScreens, AVideoThatCannotBeReadGivesWayToThePosterForEveryone) {
    Come("host");
    Client& b = Come("user");
    const auto poster = [](const Client& client, const char* path) {
        return On(client, path, [](DisplayFacade& screen) {
            const auto shown = screen.CurrentMedia();
            return screen.CurrentState() == DisplayState::Ready && shown &&
                   shown->MediaType == model::MediaType::Image && shown->FilePath.ends_with("display_posterframe.jpg");
        });
    };
    for (const char* path : {kWall, kStand}) {
        SCOPED_TRACE(path);
        On(b, path, [](DisplayFacade& screen) { return screen.LoadMedia(Video("Clock.mp4"), true), 0; });
        ASSERT_TRUE(sim.RunUntil([&] { return Everyone([&](const Client& c) { return Plays(c, path); }); }, 20s));
        On(b, path, [](DisplayFacade& screen) { return screen.LoadMedia(Video("Broken.mp4"), true), 0; });
        EXPECT_TRUE(sim.RunUntil(
            [&] { return Everyone([&](const Client& c) { return poster(c, path) && !Waits(c, path); }); }, 35s));
    }
}

}  // namespace
}  // namespace atrium::test
