// The older screen of the lobby, standing in a room: B's requests reach every screen through the master client, a
// newcomer gets the media at the room's time, and only the master's decisions count.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "tools/display/legacy/MasterDisplayControl.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/display/legacy/ToolDisplaySyncPhoton.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/media/video/VideoPlayback.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "world/room/Connection.h"

namespace atrium::test {
namespace {

using display::legacy::ToolDisplayControl;

constexpr const char* kScreen = "Older screen/Screen";
constexpr const char* kPanel = "Older screen/The older screen/";

class OlderDisplay : public testing::Test {
protected:
    OlderDisplay() {
        sim.EditSite([](Value::Map& site) {
            site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
        });
        sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
            if (Contains(request.url, "/startscreen.html")) {
                return net::Response{200, "<html><body style=\"background:#1d7a78\">Start</body></html>"};
            }
            return {};
        };
        a = &sim.Enter("host", "Studio");
        b = &sim.Enter("user", "Studio");
        for (Client* client : {a, b}) client->device->delay = 0.01;
    }

    void Press(Client& client, const std::string& path) {
        client.StandBefore(client.At(path), 0.45f);
        client.Poke(client.At(path));
        sim.Run(0.3s);
    }
    static ToolDisplayControl& Control(const Client& client) { return *client.At(kScreen).Get<ToolDisplayControl>(); }
    static media::VideoPlayback& Video(const Client& client) {
        return *client.At(kScreen).GetInChildren<media::VideoPlayback>(scene::Search::All);
    }
    bool Playing(const Client& client) const {
        return client.Ask([&] { return Video(client).IsLoaded() && Video(client).IsPlaying(); });
    }
    float TimeOf(const Client& client) const {
        return client.Ask([&] { return Video(client).Time(); });
    }
    bool AllPlay(std::initializer_list<Client*> clients, bool playing) {
        return sim.RunUntil(
            [&] { return std::ranges::all_of(clients, [&](Client* c) { return Playing(*c) == playing; }); }, 15s);
    }
    void AwaitUnlocked(Client& client) {
        ASSERT_TRUE(sim.RunUntil([&] { return !client.Ask([&] { return Control(client).ControlsLocked; }); }, 10s));
    }

    Simulation sim;
    Client *a = nullptr, *b = nullptr;
};

TEST_F(OlderDisplay, BsRequestsReachBothScreensThroughTheMasterAndANewcomerGetsTheRoomsTime) {
    ASSERT_TRUE(a->Ask([] { return relay::Client::Current().IsMaster(); }));
    ASSERT_TRUE(a->Ask([&] { return bool(Control(*a).MasterControl()); }));
    EXPECT_FALSE(b->Ask([&] { return bool(Control(*b).MasterControl()); }));

    // B, not the master, puts the clock on: both play it, at nearly the same time.
    Press(*b, std::string(kPanel) + "Clock");
    ASSERT_TRUE(AllPlay({a, b}, true));
    sim.Run(3s);
    EXPECT_NEAR(TimeOf(*a), TimeOf(*b), 0.3f);
    const std::string path = a->Ask([&] { return Control(*a).MasterControl()->CurrentRecord().MediaNode->FilePath; });
    EXPECT_EQ(path, "Workspaces/studio/videos/Clock.mp4");

    // B's pause stops both, at the same frame within a second.
    AwaitUnlocked(*b);
    Press(*b, std::string(kScreen) + "/Menu/Items/PlayPause");
    ASSERT_TRUE(AllPlay({a, b}, false));
    sim.Run(1s);
    EXPECT_NEAR(TimeOf(*a), TimeOf(*b), 1.0f);
    const float paused = TimeOf(*a);
    sim.Run(2s);
    EXPECT_NEAR(TimeOf(*a), paused, 0.05f);

    // And B's play goes on for both.
    AwaitUnlocked(*b);
    Press(*b, std::string(kScreen) + "/Menu/Items/PlayPause");
    ASSERT_TRUE(AllPlay({a, b}, true));
    sim.Run(5s);

    // C comes in while it plays, and lands where the room is.
    Client& c = sim.Enter("guest", "Studio");
    c.device->delay = 0.01;
    ASSERT_TRUE(AllPlay({&c}, true));
    sim.Run(2s);
    EXPECT_NEAR(TimeOf(c), TimeOf(*a), 0.5f);
    EXPECT_NEAR(TimeOf(c), TimeOf(*b), 0.5f);
    EXPECT_TRUE(c.Ask([&] { return Video(c).VideoNode->FilePath == "Workspaces/studio/videos/Clock.mp4"; }));

    // A pause that B sends as if it were the master changes no screen: only the master's decisions count.
    b->Ask([&] { Control(*b).NetworkSync()->Send_Pause(display::legacy::Targets::All); });
    sim.Run(1s);
    EXPECT_TRUE(Playing(*a));
    EXPECT_TRUE(Playing(c));
    EXPECT_TRUE(a->log.Has("only the master client decides it"));

    // The master leaves: B takes the record over from its own player, and answers C's pause for both.
    a->Ask([] { room::Connection::LeaveRoom(); });
    ASSERT_TRUE(sim.RunUntil([&] { return b->Ask([] { return relay::Client::Current().IsMaster(); }); }));
    ASSERT_TRUE(sim.RunUntil([&] { return b->Ask([&] { return bool(Control(*b).MasterControl()); }); }, 2s));
    EXPECT_TRUE(Playing(*b) && Playing(c));
    AwaitUnlocked(c);
    Press(c, std::string(kScreen) + "/Menu/Items/PlayPause");
    ASSERT_TRUE(AllPlay({b, &c}, false));

    // B's stop reaches everyone.
    AwaitUnlocked(*b);
    Press(*b, std::string(kScreen) + "/Menu/Items/Stop");
    sim.Run(3s);
    EXPECT_TRUE(b->Ask([&] { return !Control(*b).MasterControl()->CurrentRecord().MediaNode; }));
    EXPECT_TRUE(c.Ask([&] { return !Video(c).IsLoaded(); }));

    // C's web button puts the start page on both screens, through the master.
    AwaitUnlocked(c);
    Press(c, std::string(kScreen) + "/Menu/Items/Web");
    for (Client* client : {b, &c}) {
        EXPECT_TRUE(sim.RunUntil(
            [&] {
                return client->Ask([&] {
                    const Ref<media::WebDisplay> web = client->At(kScreen).GetInChildren<media::WebDisplay>();
                    return Control(*client).CurrentDisplayType() == model::DisplayTypeEnum::Web && web &&
                           Contains(web->GetUrl(), "/startscreen.html");
                });
            },
            10s))
            << client->Profile();
    }

    // C's keys bring the room's keyboard to C, typing into its page.
    AwaitUnlocked(c);
    sim.Run(0.5s);
    Press(c, std::string(kScreen) + "/Menu/Items/Keyboard");
    EXPECT_TRUE(sim.RunUntil(
        [&] {
            return c.Ask([] {
                const Ref<drawing::KeyboardController>& keys = drawing::KeyBoardSpawner::KeyboardInstance();
                return keys && keys->isVisible;
            });
        },
        5s));
}

TEST_F(OlderDisplay, AScreenWhoseViewHasNoIdYetPlaysAtOnceHereAndWaitsWithTheRest) {
    int plays = 0, seeks = 0;
    const Ref<display::legacy::ToolDisplaySyncPhoton> sync = a->Ask([&] {
        scene::Node& node = scene::Node::Create("Unshared");
        node.Add<relay::View>();
        auto& made = node.Add<display::legacy::ToolDisplaySyncPhoton>();
        made.OnPlayReceived.Add([&] { ++plays; });
        made.OnSeekReceived.Add([&](float) { ++seeks; });
        return Ref(&made);
    });
    a->Ask([&] {
        sync->Send_Play(display::legacy::Targets::All);
        sync->Send_Seek(3, display::legacy::Targets::All);
        sync->Send_RequestMedia(sync->LocalPlayerId());
    });
    sim.Run(0.5s);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(seeks, 0);
    EXPECT_FALSE(a->log.Has("Dropped the call"));
}

}  // namespace
}  // namespace atrium::test
