// The studio's wall screen, watched together: a newcomer lands where the room's clip is, the heartbeats pull it in,
// a pause pressed on its panel stops everyone, and when the master leaves the clip goes on under the next one.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tests/harness/Simulation.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayUIController.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using display::DisplayFacade;
using display::VideoSyncState;

class ScreensTogether : public testing::Test {
protected:
    Client& Come(const std::string& user) {
        Client& client = sim.Enter(user, "Studio");
        client.device->delay = 0.01;
        client.StandBefore(client.At("Displays/Wall Display"), 2.4f);
        sim.Run(1s);
        clients.push_back(&client);
        return client;
    }
    static Ref<DisplayFacade> Wall(const Client& client) {
        return client.Ask([&] { return client.At("Displays/Wall Display").Get<DisplayFacade>(); });
    }
    static float TimeOf(const Client& client) {
        return client.Ask([&] { return Wall(client)->GetPlaybackManager()->CurrentTime(); });
    }
    static bool Plays(const Client& client) {
        return client.Ask([&] { return Wall(client)->GetPlaybackManager()->IsPlaying(); });
    }
    static VideoSyncState Gate(const Client& client) {
        return client.Ask([&] { return Wall(client)->videoSyncState(); });
    }
    /// The largest difference of the others' pictures from the first one's.
    float Spread() const {
        float spread = 0;
        for (Client* client : clients) spread = std::max(spread, std::abs(TimeOf(*client) - TimeOf(*clients[0])));
        return spread;
    }
    /// The play/pause button of the wall screen's panel.
    void PressPlayPause(Client& client) {
        const Ref<scene::Node> button = client.Ask([&] {
            return Ref<scene::Node>(
                &Wall(client)->GetNode().GetInChildren<display::DisplayUIController>()->buttonPlayPause->GetNode());
        });
        client.StandBefore(*button, 0.4f);
        client.Poke(*button);
        sim.Run(0.5s);
    }

    Simulation sim;
    std::vector<Client*> clients;
};

TEST_F(ScreensTogether, ANewcomerLandsAtTheRoomsTimeAndTheClipOutlivesItsMaster) {
    Client &a = Come("host"), &b = Come("user");
    ASSERT_TRUE(a.Ask([] { return relay::Client::Current().IsMaster(); }));
    b.Ask([&] {
        Wall(b)->GetNode().GetInChildren<display::DisplayCoverflowController>()->ShowMediaNode(
            std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), {}, true, false);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(a) && Plays(b); }, 15s));
    sim.Run(10s);

    // C comes while the clip plays: it lands at the master's time, behind the loading sign, and is free to use the
    // panel once the cool-down is over.
    Client& c = Come("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(c); }, 15s));
    EXPECT_LT(std::abs(TimeOf(c) - TimeOf(a)), 0.5f);
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(c) == VideoSyncState::Idle; }, 10s));
    EXPECT_TRUE(sim.RunUntil([&] { return Spread() <= DisplayFacade::SpeedCorrectionThreshold; }, 20s));

    // C pauses on the panel: everyone stops near the same frame.
    PressPlayPause(c);
    ASSERT_TRUE(sim.RunUntil([&] { return !Plays(a) && !Plays(b) && !Plays(c); }, 5s));
    EXPECT_LT(Spread(), 1.0f);
    sim.Run(3s);
    PressPlayPause(b);
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(a) && Plays(b) && Plays(c); }, 5s));
    sim.Run(3s);

    // The master leaves: the clip goes on, and the next master confirms it after its cool-down.
    a.Kill();
    clients.erase(clients.begin());
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return b.Ask([] { return relay::Client::Current().IsMaster(); }) ||
                   c.Ask([] { return relay::Client::Current().IsMaster(); });
        },
        30s));
    Client& master = b.Ask([] { return relay::Client::Current().IsMaster(); }) ? b : c;
    EXPECT_EQ(Gate(master), VideoSyncState::Cooldown) << "it confirms the clip 3 s after taking over";
    EXPECT_TRUE(Plays(master));
    ASSERT_TRUE(sim.RunUntil(
        [&] { return Gate(b) == VideoSyncState::Idle && Gate(c) == VideoSyncState::Idle && Plays(b) && Plays(c); },
        20s));
    EXPECT_TRUE(master.Ask([&] { return Wall(master)->IsHeartbeating(); }));
    EXPECT_TRUE(sim.RunUntil([&] { return Spread() <= DisplayFacade::SpeedCorrectionThreshold; }, 20s));
}

}  // namespace
}  // namespace atrium::test
