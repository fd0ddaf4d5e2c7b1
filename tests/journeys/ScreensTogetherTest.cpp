// The studio's wall screen, watched together: a clip picked from the panel's list by one who is not the master plays
// for both, the panel waits for it, a pause and a stop reach everyone; a newcomer lands where the room's clip is, the
// heartbeats pull it in, and when the master leaves the clip goes on under the next one.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tests/journeys/AtAScreen.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayPanel.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/tests/AtTheMediaList.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using display::DisplayFacade;
using display::VideoSyncState;

class ScreensTogether : public AtAScreen {
protected:
    ScreensTogether() : AtAScreen("Displays/Wall Display", 2.4f) {}
    Ref<DisplayFacade> Wall(const Client& client) const { return Screen(client); }
    void PressPlayPause(Client& client) { Press(client, Panel(client)->buttonPlayPause); }
    bool Locked(const Client& client) const {
        return client.Ask([&] { return Panel(client)->AreControlsLocked(); });
    }
    bool ShowsPoster(const Client& client) const {
        return client.Ask([&] {
            const auto shown = Wall(client)->CurrentMedia();
            return Wall(client)->CurrentState() == display::DisplayState::Ready && shown &&
                   shown->MediaType == model::MediaType::Image && shown->FilePath.ends_with("display_posterframe.jpg");
        });
    }
};

TEST_F(ScreensTogether, AClipPickedFromThePanelsListPlaysForBothAndItsPauseAndStopReachEveryone) {
    Client &a = Come("host"), &b = Come("user");
    ASSERT_FALSE(b.Ask([] { return relay::Client::Current().IsMaster(); }));

    // B opens the screen's list of videos on its panel and puts the clock on the screen.
    Press(b, Panel(b)->buttonBrowserVideosAll);
    ASSERT_TRUE(sim.RunUntil([&] { return !ShownTiles(b).empty() && ShownTiles(b)[0]->IsInteractable(); }, 10s));
    Ref<media::MediaNodeElement> clock;
    for (const Ref<media::MediaNodeElement>& tile : ShownTiles(b)) {
        if (b.Ask([&] { return tile->MediaNode()->FilePath.ends_with("/Clock.mp4"); })) clock = tile;
    }
    ASSERT_TRUE(clock) << "the list has the clock";
    b.StandBefore(clock->GetNode(), 0.45f);
    b.MoveFingertipTo(clock->GetNode().Position());
    b.Wait(0.2f);
    const Ref<scene::Node> menu = TheList(b)->Highlighter()->videoNodeMenu;
    ASSERT_TRUE(menu->IsActive()) << "the list has a screen";
    b.MoveFingertipTo(menu->Find("ShowOnDisplay")->Position());
    b.RestHand();
    b.StandBefore(b.At("Displays/Wall Display"), 2.4f);

    // It plays for both at the first volume step; the panel waits until 2 s after the start.
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(b); }, 15s));
    const double started = sim.clock->Seconds();
    EXPECT_TRUE(Locked(b));
    ASSERT_TRUE(sim.RunUntil([&] { return !Locked(b); }, 5s));
    EXPECT_NEAR(sim.clock->Seconds() - started, 2.0, 0.25) << "the panel's lock after a start";
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(a) && Gate(a) == VideoSyncState::Idle; }, 10s));
    for (Client* client : {&a, &b}) {
        EXPECT_EQ(client->Ask([&] { return Wall(*client)->GetPlaybackManager()->Volume(); }), display::kVolumeSteps[1]);
        EXPECT_TRUE(client->Ask([&] { return Wall(*client)->CurrentMedia()->FilePath.ends_with("Clock.mp4"); }));
    }
    sim.Run(3s);

    // B pauses: both stop within a second, at one position.
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(b) == VideoSyncState::Idle && !Locked(b); }, 10s));
    const Ref<scene::Node> pause = b.Ask([&] { return Ref<scene::Node>(&Panel(b)->buttonPlayPause->GetNode()); });
    b.StandBefore(*pause, 0.4f);
    b.Poke(*pause);
    const double pressed = sim.clock->Seconds();
    ASSERT_TRUE(sim.RunUntil([&] { return !Plays(a) && !Plays(b); }, 5s));
    EXPECT_LE(sim.clock->Seconds() - pressed, 1.0);
    sim.Run(1s);
    EXPECT_LE(Spread(), 0.1f);

    // B stops: the account's poster, on both.
    ASSERT_TRUE(sim.RunUntil([&] { return !Locked(b); }, 5s));
    Press(b, Panel(b)->buttonStop);
    EXPECT_TRUE(sim.RunUntil([&] { return ShowsPoster(a) && ShowsPoster(b); }, 10s));
}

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
    bool signSeen = false;
    sim.onFrame = [&] {
        const Client& newcomer = *sim.Clients().back();
        if (newcomer.Profile() == "guest" && newcomer.FindNode("Displays/Wall Display")) signSeen |= Waits(newcomer);
    };
    Client& c = Come("guest");
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(c) && !Waits(c); }, 15s));
    sim.onFrame = {};
    EXPECT_TRUE(signSeen) << "C waited behind the loading sign";
    EXPECT_LT(std::abs(TimeOf(c) - TimeOf(a)), 0.5f);
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(c) == VideoSyncState::Idle; }, 10s));
    EXPECT_TRUE(sim.RunUntil([&] { return Spread() <= DisplayFacade::SpeedCorrectionThreshold; }, 20s));

    // C's picture jumps 6 s ahead, as after a stall: too far for the rate, it takes the room's state again behind
    // the loading sign.
    c.Ask([&] { return Wall(c)->GetPlaybackManager()->Seek(TimeOf(c) + 6, true), 0; });
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(c) == VideoSyncState::Syncing; }, 4s));
    EXPECT_TRUE(Waits(c));
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(c) == VideoSyncState::Idle && Plays(c); }, 25s));
    EXPECT_LT(Spread(), 0.5f);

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
