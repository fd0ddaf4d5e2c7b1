#include "foundation/model/media/MediaNode.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::display {
namespace {

using namespace std::chrono_literals;
using test::Client;

Ref<DisplayFacade> WallDisplay(Client& user) {
    Ref<scene::Node> wall = user.FindNode("Displays/Wall Display");
    return user.Ask([&] { return wall->Get<DisplayFacade>(); });
}

float Position(Client& user, const Ref<DisplayFacade>& screen) {
    return user.Ask([&] { return screen->GetPlaybackManager()->CurrentTime(); });
}

bool Plays(Client& user, const Ref<DisplayFacade>& screen) {
    return user.Ask([&] { return screen->GetPlaybackManager()->IsPlaying(); });
}

TEST(StudioDisplays, TheStudiosScreensPlayTogetherOnTheClipDecoder) {
    test::Simulation sim;
    Client &host = test::JoinStudio(sim, "host"), &user = test::JoinStudio(sim, "user");
    sim.Run(1s);
    EXPECT_EQ(host.FindAll<DisplayFacade>().size(), 3u);
    const Ref<DisplayFacade> mine = WallDisplay(host), theirs = WallDisplay(user);
    // Both stand before it: a screen out of sight keeps its decoder still.
    host.StandBefore(mine->GetNode(), 2.5f);
    user.StandBefore(theirs->GetNode(), 2.2f);
    sim.Run(1s);

    // The user, not the master, picks a clip from the wall screen's video list.
    user.Ask([&] {
        Ref<DisplayCoverflowController> list = theirs->GetNode().GetInChildren<DisplayCoverflowController>();
        list->ShowMediaNode(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), {}, false, false);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(host, mine) && Plays(user, theirs); }, 15s));
    EXPECT_TRUE(user.Ask([&] { return theirs->GetNode().Get<DisplayUIController>()->AreControlsLocked(); }));
    sim.Run(3s);
    EXPECT_NEAR(Position(host, mine), Position(user, theirs), 0.15f);
    EXPECT_FALSE(user.Ask([&] { return theirs->GetNode().Get<DisplayUIController>()->AreControlsLocked(); }));
    // The picture comes through the clip decoder's adapter, into its pooled texture.
    EXPECT_TRUE(host.Ask([&] { return bool(mine->GetNode().GetInChildren<AVProPlayerAdapter>()->RenderTexture()); }));
}

}  // namespace
}  // namespace atrium::display
