// Two people at their desktops: the built server and apps as real processes, on real sockets, driven by real mouse
// and key events on displays of their own. A simulated twin of each app tells where to click.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <thread>

#include "app/lobby/pin_pad/PinInput.h"
#include "platform/base/Text.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

/// The middle of the screen, without the clock on the wall and the posters beside it.
constexpr Vec2 kAheadFrom{545, 270}, kAheadTo{1180, 600};
/// Where the host puts the cube, high enough that no avatar stands before it; and a place for the mouse out of the way.
/// The ceiling and the top of the wall, left of the clock.
constexpr Vec2 kAboveFrom{300, 60}, kAboveTo{780, 230};
constexpr Vec2 kPlace{650, 230}, kPlaceFrom{545, 120}, kPlaceTo{760, 340}, kAway{1275, 715};

/// Waits until the box around the pixel has stayed as it is for a while and so is done coming, and presses there.
void PressWhenShown(RealApp& app, BothHands& hands, Vec2 pixel) {
    app.AwaitStill(pixel - Vec2(24, 14), pixel + Vec2(24, 14));
    hands.Press(pixel);
}

/// The screen that a slot holds.
Ref<display::DisplayFacade> ScreenOf(const Client& twin, const tooling::ToolSelector& slot) {
    return twin.Ask([&] {
        return slot.ToolInstance ? slot.ToolInstance->GetInChildren<display::DisplayFacade>(scene::Search::All)
                                 : Ref<display::DisplayFacade>();
    });
}

/// Leaves by the wrist watch: its face, "Exit", and "Accept". Each is pressed once it has come there; the menus close
/// by themselves when nobody touches them for a few seconds, so no press waits for more than that. The buttons go with
/// the eyes: the twin, when there is one, does the same and tells where they are, and leaves too. Their pixels, which
/// it gives, suit anyone else who looks the same way.
std::vector<Vec2> LeaveByTheWatch(RealApp& app, BothHands* hands, std::vector<Vec2> pixels = {}) {
    if (hands) {
        hands->Tap("v");
        hands->MoveMouse(kAway);
    } else {
        app.display.Tap("v");
    }
    const char* buttons[] = {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"};
    Picture before;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (hands) pixels.push_back(hands->PixelOf(buttons[i]));
        const Vec2 pixel = pixels.at(i), from = pixel - Vec2(50, 25), to = pixel + Vec2(50, 25);
        for (auto end = std::chrono::steady_clock::now() + 2min;;) {
            const Picture still = app.AwaitStill(from, to);
            if (before.rgb.empty() || still.ChangeFrom(before, from, to).share > 0.2f ||
                std::chrono::steady_clock::now() > end)
                break;
        }
        before = app.display.Shot();
        if (hands) {
            hands->Click(pixel, kAway);
        } else {
            app.display.MoveMouse(pixel);
            app.display.Click();
            std::this_thread::sleep_for(std::max(Seconds(0.5), 2 * app.FrameTime()));
            app.display.MoveMouse(kAway);
        }
    }
    app.Await("Exit via wristwatch");
    app.Await("Finished Loading Lobby Scene");
    return pixels;
}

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
    void TearDown() override {
        // For whoever looks into a failure.
        const char* folder = std::getenv("ATRIUM_TEST_PICTURES");
        if (!folder) return;
        for (const auto& [name, log] : {std::pair("host", host.Output()),
                                        {"user", user.Output()},
                                        {"third", third.Output()},
                                        {"server", server.Output()}})
            WriteFile(Path(folder) / (name + std::string(".log")), AsBytes(log));
    }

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
        listing = app.AwaitStill(padFrom, padTo);
        listingFrom = padFrom, listingTo = padTo;
        EnterStudio(app);
        return twin;
    }

    /// Brings everyone into the studio as `Enter` does, all at once. The pad and the listing are the same for all, so
    /// one twin tells where to press for everybody; it enters with them, as the first of them.
    Client& EnterTogether(std::span<const std::pair<RealApp*, std::string>> people) {
        Client& twin = LaunchTwin(sim, people.front().second);
        std::map<char, Vec2> keys;
        for (const auto& [app, userId] : people) {
            for (char figure : sim.PinOf(userId))
                keys[figure] = PixelOf(twin.At(std::string("PinPad/Pad/Keys/") + figure));
        }
        const Vec2 middle = PixelOf(twin.At("PinPad/Pad/Card")), padFrom = middle - Vec2(150, 200),
                   padTo = middle + Vec2(150, 200);
        std::vector<Picture> pads;
        for (const auto& [app, userId] : people) {
            app->Await("Fade to Off done");
            pads.push_back(app->AwaitStill(padFrom, padTo));
            for (char figure : sim.PinOf(userId)) app->Press(keys[figure]);
        }
        twin.Type(sim.PinOf(people.front().second));
        EXPECT_TRUE(sim.RunUntil([&] { return bool(twin.Find<room_tools::WorkspaceTile>()); }));
        sim.Run(2s);
        for (const auto& tile : twin.FindAll<room_tools::WorkspaceTile>()) {
            if (tile->Workspace().config.title == "Studio")
                studioTile = PixelOf(*tile->GetNode().Find("Trigger Join/Enter"));
        }
        for (size_t i = 0; i < people.size(); ++i) {
            RealApp& app = *people[i].first;
            app.display.AwaitShot(
                [&](const Picture& shot) { return shot.ChangeFrom(pads[i], padFrom, padTo).share > 0.3f; });
            listing = app.AwaitStill(padFrom, padTo);
            app.Press(studioTile);
        }
        listingFrom = padFrom, listingTo = padTo;
        ClickOnTwin(sim, twin, studioTile);
        for (const auto& [app, userId] : people) {
            app->Await("Workspace load finished");
            app->Await("Fade to Off done");
        }
        sim.AwaitRoom(twin);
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
    RealApp host{server, profiles.Get(), "default"}, user{server, profiles.Get(), "second"},
        third{server, profiles.Get(), "third"};
    Simulation sim;
    Vec2 studioTile;
    /// As the last user to log in saw it.
    Picture listing;
    Vec2 listingFrom, listingTo;
};

TEST_F(OnTheDesktop, TwoPeopleMeetBuildAndComeBack) {
    host.Start();
    Client& hostTwin = Enter(host, "host");
    const Picture hostsListing = listing;
    ClickOnTwin(sim, hostTwin, studioTile);
    sim.AwaitRoom(hostTwin);
    user.Start();
    Enter(user, "user").Kill();
    host.Await("Player entered room");

    // Both stand where the room is entered, and look the same way. The host takes a cube from the list, carries it up
    // before them, and makes it bigger with the other hand. The guest sees it there, as wide as the twin has it.
    BothHands hands(host, sim, hostTwin);
    const Picture empty = user.AwaitStill(kPlaceFrom, kPlaceTo);
    hands.MoveMouse(hands.PixelOf("Primitives/Container/Cube"));
    hands.PressButton(3);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(hostTwin.Find<room_tools::PrimitiveItem>()); }));
    const Ref<scene::Node> twinCube = hostTwin.Find<room_tools::PrimitiveItem>()->GetNode();
    const float scale = twinCube->LossyScale().x;
    hands.MoveMouse(kPlace);
    const auto [smallFrom, smallTo] = hostTwin.Ask([&] { return ScreenBox(*twinCube); });
    hands.KeyDown("ctrl");
    hands.Wheel(1);
    hands.Wait(1s);
    hands.Wheel(5);
    hands.Wait(1s);
    hands.KeyUp("ctrl");
    hands.ReleaseButton(3);
    hands.MoveMouse(kAway);
    EXPECT_GT(twinCube->LossyScale().x, 1.5f * scale);
    const auto [least, most] = hostTwin.Ask([&] { return ScreenBox(*twinCube); });

    const auto changeAtPlace = [&](const Picture& shot) { return shot.ChangeFrom(empty, kPlaceFrom, kPlaceTo); };
    user.display.AwaitShot([&](const Picture& shot) { return changeAtPlace(shot).share > 0.05f; });
    const Picture::Change seen = changeAtPlace(user.AwaitStill(kPlaceFrom, kPlaceTo));
    // The box around a turned cube is wider than the cube looks, by up to a half.
    const float width = seen.most.x - seen.least.x;
    EXPECT_GT(width, 1.1f * (smallTo.x - smallFrom.x)) << "The guest sees it no bigger";
    EXPECT_LT(width, 1.1f * (most.x - least.x)) << "The guest sees it too big";
    EXPECT_NEAR(seen.middle.x, (least.x + most.x) / 2, 30) << "The guest sees it elsewhere";
    const Picture placed = host.AwaitStill(kPlaceFrom, kPlaceTo);

    // The guest walks ahead; the host sees the guest's avatar come, and go further away: less of the body is then
    // below the eyes.
    const Picture hostsView = host.AwaitStill(kAheadFrom, kAheadTo);
    const auto comes = [](const Picture::Change& seen) { return seen.share > 0.01f; };
    user.WalkUntil("w", host, hostsView, kAheadFrom, kAheadTo, comes);
    const Picture::Change guest = host.AwaitStill(kAheadFrom, kAheadTo).ChangeFrom(hostsView, kAheadFrom, kAheadTo);
    ASSERT_GT(guest.share, 0.01f) << "The host sees nobody come";
    const auto goesOn = [&](const Picture::Change& seen) {
        return seen.share > 0.005f && std::abs(seen.middle.y - guest.middle.y) > 25;
    };
    user.WalkUntil("w", host, hostsView, kAheadFrom, kAheadTo, goesOn);
    EXPECT_TRUE(goesOn(host.AwaitStill(kAheadFrom, kAheadTo).ChangeFrom(hostsView, kAheadFrom, kAheadTo)))
        << "The host does not see the guest walk on";

    // The host overtakes the guest, up to the wall ahead, and steps to the right along it; the guest sees that.
    const Picture guestsView = user.AwaitStill(kAheadFrom, kAheadTo);
    host.display.KeyDown("w");
    AwaitSomebody(user, guestsView, comes);
    // The wall stops the walk.
    const Picture::Change hostSeen = user.AwaitStill(kAheadFrom, kAheadTo).ChangeFrom(guestsView, kAheadFrom, kAheadTo);
    host.display.KeyUp("w");
    // By the wall the host stands further off than where it was first seen, and so looks smaller.
    ASSERT_GT(hostSeen.share, 0.005f) << "The guest sees nobody come";
    const auto stepsAside = [&](const Picture::Change& seen) {
        return seen.share > 0.005f && seen.middle.x > hostSeen.middle.x + 80;
    };
    host.WalkUntil("d", user, guestsView, kAheadFrom, kAheadTo, stepsAside);
    EXPECT_TRUE(stepsAside(user.AwaitStill(kAheadFrom, kAheadTo).ChangeFrom(guestsView, kAheadFrom, kAheadTo)))
        << "The guest does not see the host step aside";

    // The host's app is killed: the guest becomes the master, and leaves by the wrist watch. The host's twin shows
    // where its buttons are, since the watch goes with the eyes. Each is pressed once it has come there; the menus
    // close by themselves when nobody touches them for a few seconds, so no press waits for more than that.
    host.Kill();
    user.Await("Switched to new MasterClient");
    BothHands guestsHands(user, sim, hostTwin);
    LeaveByTheWatch(user, &guestsHands);

    // Everything ends, and starts again. The host's app asks for no PIN, and the cube is where it was, as big.
    user.Kill();
    server.Kill();
    server.Start();
    host.Start();
    host.display.AwaitShot(
        [&](const Picture& shot) { return shot.DistanceTo(hostsListing, listingFrom, listingTo) < 6; });
    EXPECT_FALSE(host.Has("Has no stored token"));
    EnterStudio(host);
    host.display.MoveMouse(kAway);
    const Picture again = host.AwaitStill(kPlaceFrom, kPlaceTo);
    EXPECT_LT(again.DistanceTo(placed, kPlaceFrom, kPlaceTo), 6) << "The cube is not as it was";

    EXPECT_EQ(host.Errors(), std::vector<std::string>());
    EXPECT_EQ(user.Errors(), std::vector<std::string>());
    EXPECT_EQ(ErrorsIn(server.Output()), std::vector<std::string>());
}

TEST_F(OnTheDesktop, ThreePeopleMeetAtTheFrontSlotsNewScreenAndFindItThereAgain) {
    RealApp* apps[] = {&host, &user, &third};
    for (RealApp* app : apps) app->Start();
    const std::pair<RealApp*, std::string> people[] = {{&host, "host"}, {&user, "user"}, {&third, "guest"}};
    Client& hostTwin = EnterTogether(people);
    for (RealApp* app : apps) app->display.MoveMouse(kAway);

    // They meet before the front wall. The host gives its slot a screen from the slot's menu, and all three see it.
    BothHands hands(host, sim, hostTwin);
    const auto pixelOf = [&](const Ref<scene::Node>& node) { return hostTwin.Ask([&] { return PixelOf(*node); }); };
    const Ref<tooling::ToolSelector> slot =
        hostTwin.Ask([] { return tooling::ToolManager::GetToolSelectorById("Front"); });
    ASSERT_TRUE(slot);
    const Picture bare = user.AwaitStill(kAheadFrom, kAheadTo);
    PressWhenShown(host, hands, pixelOf(hostTwin.Ask([&] { return slot->GetNode().Find("btn_AddNewTool"); })));
    PressWhenShown(
        host, hands, pixelOf(hostTwin.Ask([&] {
            return Ref<scene::Node>(slot->toolList[int(model::ToolEnum::Display)].menuButton->GetButton()->GetNode());
        })));
    ASSERT_TRUE(sim.RunUntil([&] { return bool(ScreenOf(hostTwin, *slot)); }, 20s));
    sim.Run(2s);
    hands.MoveMouse(kAway);
    const Ref<display::DisplayFacade> screen = ScreenOf(hostTwin, *slot);
    const auto [screenFrom, screenTo] = hostTwin.Ask([&] { return ScreenBox(screen->GetNode()); });
    const auto showsScreen = [&](const Picture& shot) {
        return shot.ChangeFrom(bare, screenFrom, screenTo).share > 0.3f;
    };
    for (RealApp* app : apps) {
        EXPECT_TRUE(showsScreen(app->display.AwaitShot(showsScreen))) << app->Profile() << " sees no screen";
    }

    // All leave by the watch, the host last, and everything ends. It all starts again: nobody is asked for a PIN, and
    // the screen stands in the slot for everybody.
    BothHands thirdsHands(third, sim, hostTwin);
    const std::vector<Vec2> watch = LeaveByTheWatch(user, nullptr, LeaveByTheWatch(third, &thirdsHands));
    LeaveByTheWatch(host, nullptr, watch);
    for (RealApp* app : apps) app->Kill();
    server.Kill();
    server.Start();
    for (RealApp* app : apps) app->Start();
    for (RealApp* app : apps) {
        app->display.AwaitShot(
            [&](const Picture& shot) { return shot.DistanceTo(listing, listingFrom, listingTo) < 6; });
        EXPECT_FALSE(app->Has("Has no stored token"));
        app->Press(studioTile);
    }
    for (RealApp* app : apps) {
        app->Await("Workspace load finished");
        app->Await("Fade to Off done");
    }
    for (RealApp* app : apps) {
        app->display.MoveMouse(kAway);
        EXPECT_TRUE(showsScreen(app->AwaitStill(screenFrom, screenTo))) << app->Profile() << " sees no screen again";
    }

    for (RealApp* app : apps) EXPECT_EQ(app->Errors(), std::vector<std::string>()) << app->Profile();
    EXPECT_EQ(ErrorsIn(server.Output()), std::vector<std::string>());
}

TEST_F(OnTheDesktop, TheAppSaysWhenTheServerIsDownAndIsBackInTheRoomWithIt) {
    host.Start();
    Enter(host, "host").Kill();
    host.display.MoveMouse(kAway);
    const Picture room = host.AwaitStill(kAheadFrom, kAheadTo);

    // The server is killed: the app keeps trying to reach it, and its connection panel says so in the room.
    server.Kill();
    host.Await("Disconnected from the room service");
    host.Await("Trying to reconnect");
    const Picture down =
        host.display.AwaitShot([&](const Picture& shot) { return shot.DistanceTo(room, kAheadFrom, kAheadTo) > 3; });
    EXPECT_GT(down.DistanceTo(room, kAheadFrom, kAheadTo), 3) << "Nothing is seen to say so";

    // Back up, it finds that the room has ended with the server, and enters it afresh.
    server.Start();
    host.Await("The room has ended meanwhile");
    host.Await("Workspace load finished");
    const Picture back = host.display.AwaitShot(
        [&](const Picture& shot) { return shot.DistanceTo(room, kAboveFrom, kAboveTo) < 3; }, 2min);
    EXPECT_LT(back.DistanceTo(room, kAboveFrom, kAboveTo), 3);

    // The only errors are those of the lost connection, which the app said in the room.
    const std::string_view provoked[] = {"Disconnected from the room service", "Disconnected. We need to reconnect",
                                         "Connection blocked", "No connection to api server"};
    for (const std::string& error : host.Errors())
        EXPECT_TRUE(std::ranges::any_of(provoked, [&](std::string_view text) { return Contains(error, text); }))
            << error;
    EXPECT_EQ(ErrorsIn(server.Output()), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test
