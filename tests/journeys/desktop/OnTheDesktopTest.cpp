// Two people at their desktops: the built server and apps as real processes, on real sockets, driven by real mouse
// and key events on displays of their own. A simulated twin of each app tells where to click.
#include <gtest/gtest.h>

#include "app/lobby/pin_pad/PinInput.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

/// The middle of the screen, without the clock on the wall and the posters beside it.
constexpr Vec2 kAheadFrom{545, 270}, kAheadTo{1180, 600};

/// Waits until the watcher, who stands still, sees somebody in the box who was not there before, and gives what
/// changed.
Picture::Change AwaitSomebody(RealApp& watcher, const Picture& before,
                              const std::function<bool(const Picture::Change&)>& passes) {
    Picture::Change seen;
    watcher.display.AwaitShot([&](const Picture& shot) {
        seen = shot.ChangeFrom(before, kAheadFrom, kAheadTo);
        return seen.share > 0.005f && passes(seen);
    });
    return seen;
}

class OnTheDesktop : public testing::Test {
protected:
    void SetUp() override { server.Start(); }

    /// Types the PIN on the pad by mouse, presses the workspace's tile, and waits until the room is in view. The twin
    /// stays in the listing.
    Client& Enter(RealApp& app, const std::string& userId) {
        Client& twin = LaunchTwin(sim, userId);
        app.Await("Fade to Off done");
        const Vec2 middle = PixelOf(twin.At("PinPad/Pad/Card")), padFrom = middle - Vec2(150, 200),
                   padTo = middle + Vec2(150, 200);
        const Picture pad = app.AwaitStill(padFrom, padTo);
        for (char figure : sim.PinOf(userId)) app.Press(PixelOf(twin.At(std::string("PinPad/Pad/Keys/") + figure)));

        twin.Type(sim.PinOf(userId));
        EXPECT_TRUE(sim.RunUntil([&] { return bool(twin.Find<room_tools::WorkspaceTile>()); }));
        sim.Run(2s);
        for (const auto& tile : twin.FindAll<room_tools::WorkspaceTile>()) {
            if (tile->Workspace().config.title == "Studio")
                studioTile = PixelOf(*tile->GetNode().Find("Trigger Join/Enter"));
        }
        app.display.AwaitShot([&](const Picture& shot) { return shot.ChangeFrom(pad, padFrom, padTo).share > 0.3f; });
        app.AwaitStill(padFrom, padTo);
        EnterStudio(app);
        return twin;
    }

    /// From the listing.
    void EnterStudio(RealApp& app) {
        app.Press(studioTile);
        app.Await("Workspace load finished");
        app.Await("Fade to Off done");
    }

    RealServer server;
    TemporaryFolder profiles;
    RealApp host{server, profiles.Get(), "default"}, user{server, profiles.Get(), "second"};
    Simulation sim;
    Vec2 studioTile;
};

TEST_F(OnTheDesktop, TwoPeopleMeet) {
    host.Start();
    Enter(host, "host").Kill();
    user.Start();
    Enter(user, "user").Kill();
    host.Await("Player entered room");

    // Both stand where the room is entered, and look the same way. The guest walks ahead; the host sees the guest's
    // avatar come, and go further away: less of the body is then below the eyes.
    const Picture hostsView = host.AwaitStill(kAheadFrom, kAheadTo);
    user.display.Hold("w", 0.8s);
    const auto comes = [](const Picture::Change& seen) { return seen.share > 0.01f; };
    const Picture::Change guest = AwaitSomebody(host, hostsView, comes);
    ASSERT_GT(guest.share, 0.01f) << "The host sees nobody come";
    user.display.Hold("w", 0.5s);
    EXPECT_LT(
        AwaitSomebody(host, hostsView, [&](const auto& seen) { return seen.middle.y < guest.middle.y - 25; }).middle.y,
        guest.middle.y - 25)
        << "The host does not see the guest go away";

    // The host overtakes the guest, and steps to the right; the guest sees that.
    const Picture guestsView = user.AwaitStill(kAheadFrom, kAheadTo);
    host.display.Hold("w", 2.1s);
    const Picture::Change hostSeen = AwaitSomebody(user, guestsView, comes);
    ASSERT_GT(hostSeen.share, 0.01f) << "The guest sees nobody come";
    host.display.Hold("d", 0.4s);
    EXPECT_GT(AwaitSomebody(user, guestsView, [&](const auto& seen) { return seen.middle.x > hostSeen.middle.x + 80; })
                  .middle.x,
              hostSeen.middle.x + 80)
        << "The guest does not see the host step aside";

    EXPECT_EQ(host.Errors(), std::vector<std::string>());
    EXPECT_EQ(user.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test
