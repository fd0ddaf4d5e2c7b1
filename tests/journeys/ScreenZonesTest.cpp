// The trigger zones before the lounge's screen in the studio, walked into and out of while the room's clip plays:
// one's own zone shows its clip to that user alone and gives the room's clip back where the room is, the synchronised
// zone takes everybody's screen along with the master, and in the group zone the second learns of the first, comes to
// where the first is, and on leaving is back where the room is while the first stays.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "tests/journeys/AtAScreen.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/triggers/GroupTriggerManager.h"

namespace atrium::test {
namespace {

using display::DisplayFacade;
using display::VideoSyncState;

constexpr const char* kLounge = "Displays/Stand 2/Display";

class ScreenZones : public AtAScreen {
protected:
    ScreenZones() : AtAScreen(kLounge, 4.2f) {}
    Ref<DisplayFacade> Lounge(const Client& client) const { return Screen(client); }
    /// The file's name, without its folders.
    std::string Shows(const Client& client) const {
        return client.Ask([&] {
            const auto media = Lounge(client)->CurrentMedia();
            return media ? media->FilePath.substr(media->FilePath.rfind('/') + 1) : std::string("nothing");
        });
    }
    display::GroupTriggerManager& Group(const Client& client) const { return *Lounge(client)->groupTriggerManager; }
    bool ShowsAndPlays(const Client& client, const std::string& file, Duration limit = 10s) {
        return sim.RunUntil(
            [&] { return Shows(client) == file && Plays(client) && Gate(client) != VideoSyncState::Syncing; }, limit);
    }
    /// Walks onto a zone's mat, facing the screen.
    static void StepOnto(Client& client, const char* zone) {
        const scene::Node& mat = client.At(std::string("Displays/Stand 2/Zones/") + zone);
        client.StandAt(mat.Position());
        client.LookAt(client.At(kLounge).Position());
    }
};

TEST_F(ScreenZones, EachZoneDivertsTheScreensOfThoseItShouldAndGivesThemBackWhereTheRoomIs) {
    Client &a = Come("host"), &b = Come("user");
    ASSERT_TRUE(a.Ask([] { return relay::Client::Current().IsMaster(); }));
    a.Ask([&] {
        Lounge(a)->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        Lounge(a)->SetLoop(true);
        return 0;
    });
    ASSERT_TRUE(ShowsAndPlays(a, "Clock.mp4", 15s) && ShowsAndPlays(b, "Clock.mp4", 15s));
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(b) == VideoSyncState::Idle; }, 10s));
    sim.Run(3s);

    // B steps onto its own zone: only B's screen shows the zone's clip, and on leaving B is where the room is.
    StepOnto(b, "Individual");
    ASSERT_TRUE(ShowsAndPlays(b, "Individual.mp4"));
    sim.Run(4s);
    EXPECT_EQ(Shows(a), "Clock.mp4");
    EXPECT_TRUE(Plays(a));
    Watch(b);
    ASSERT_TRUE(ShowsAndPlays(b, "Clock.mp4"));
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(b) == VideoSyncState::Idle; }, 20s));
    EXPECT_LT(std::abs(TimeOf(b) - TimeOf(a)), 0.5f) << "B is back where the room is";

    // The master does the same: B's clip goes on undisturbed.
    const float before = TimeOf(b);
    StepOnto(a, "Individual");
    ASSERT_TRUE(ShowsAndPlays(a, "Individual.mp4"));
    sim.Run(4s);
    EXPECT_EQ(Shows(b), "Clock.mp4");
    EXPECT_EQ(Gate(b), VideoSyncState::Idle);
    EXPECT_GT(TimeOf(b), before + 3.5f) << "B's clip was neither paused nor sent back";
    // B comes and goes on the synchronised zone meanwhile, which the master drives: A's screen stays in A's own.
    StepOnto(b, "Synchronised");
    sim.Run(3s);
    Watch(b);
    // The zone's load, which A's screen never took, holds its commands for 15 s; then its end comes.
    sim.Run(15s);
    EXPECT_EQ(Shows(a), "Individual.mp4") << "the synchronised zone's end left A's own zone alone";
    EXPECT_EQ(Shows(b), "Clock.mp4");
    Watch(a);
    ASSERT_TRUE(ShowsAndPlays(a, "Clock.mp4"));
    EXPECT_TRUE(sim.RunUntil([&] { return std::abs(TimeOf(b) - TimeOf(a)) < 0.3f; }, 15s));

    // The synchronised zone switches everybody with the master, and brings all back at the time reached meanwhile.
    const float start = TimeOf(a);
    StepOnto(a, "Synchronised");
    ASSERT_TRUE(ShowsAndPlays(a, "Synchronised.mp4") && ShowsAndPlays(b, "Synchronised.mp4"));
    sim.Run(5s);
    Watch(a);
    ASSERT_TRUE(ShowsAndPlays(a, "Clock.mp4") && ShowsAndPlays(b, "Clock.mp4", 20s));
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(b) == VideoSyncState::Idle; }, 20s));
    EXPECT_GT(TimeOf(a), start + 5) << "the room's clip ran on meanwhile";
    EXPECT_TRUE(sim.RunUntil([&] { return std::abs(TimeOf(b) - TimeOf(a)) < 0.3f; }, 15s));

    // In the group zone the second comes to the first one's position; the one outside sees no change.
    Client& c = Come("guest");
    ASSERT_TRUE(ShowsAndPlays(c, "Clock.mp4", 20s));
    StepOnto(b, "Group");
    ASSERT_TRUE(ShowsAndPlays(b, "Group.mp4"));
    sim.Run(4s);
    StepOnto(c, "Group");
    ASSERT_TRUE(ShowsAndPlays(c, "Group.mp4"));
    sim.Run(1s);
    EXPECT_LT(std::abs(TimeOf(c) - TimeOf(b)), 0.5f) << "C came to where B's group was";
    const int actorB = b.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    EXPECT_TRUE(c.Ask([&] { return Group(c).MemberCount() == 2 && Group(c).IsPlayerInGroup(actorB); }))
        << "C learnt of B, who was there before it";
    EXPECT_EQ(b.Ask([&] { return Group(b).MemberCount(); }), 2);
    EXPECT_EQ(Shows(a), "Clock.mp4");
    EXPECT_TRUE(Plays(a));

    // C leaves the group: back where the room is, while B's group clip runs on.
    Watch(c);
    ASSERT_TRUE(ShowsAndPlays(c, "Clock.mp4", 15s));
    ASSERT_TRUE(sim.RunUntil([&] { return Gate(c) == VideoSyncState::Idle; }, 20s));
    EXPECT_LT(std::abs(TimeOf(c) - TimeOf(a)), 0.5f);
    EXPECT_EQ(Shows(b), "Group.mp4");
    EXPECT_EQ(b.Ask([&] { return Group(b).MemberCount(); }), 1) << "B's group forgot C";
    EXPECT_EQ(c.Ask([&] { return Group(c).MemberCount(); }), 0);
}

}  // namespace
}  // namespace atrium::test
