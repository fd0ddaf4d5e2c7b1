// People at their desktops: two meet, build and come back; three spend a working day in the studio; one finds the
// server down and comes back with it.
#include <fmt/core.h>

#include <algorithm>
#include <iostream>

#include "platform/audio/AudioClip.h"
#include "platform/base/Files.h"
#include "platform/base/Text.h"
#include "tests/journeys/desktop/Desks.h"
#include "tests/stage/SpeechFixtures.h"
#include "tools/room_tools/shapes/ShapeItem.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

/// A sentence and eight seconds of quiet after it, as one who dictates pauses between sentences: a file for the
/// microphone to say over and over.
Path Dictation(const Path& folder) {
    constexpr int kRate = 16000;
    std::vector<float> samples = FixtureSamples("coffee", kRate);
    samples.resize(samples.size() + 8 * kRate);
    const Path file = folder / "dictation.wav";
    WriteFile(file, audio::AudioClip::FromSamples("dictation", std::move(samples), kRate)->ToWav());
    return file;
}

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

    // The host overtakes the guest, up to the wall ahead, and steps back from it; the guest sees the host come nearer,
    // and so look bigger. (Along the wall, the screens and stands there soon hide whoever walks; what the host's hand
    // touched by the wall may have changed too.) On the way the host crosses the mat before the front slot, which
    // brings a screen into the slot, right behind the host in the guest's view, once somebody has stood on it for a
    // second: both ways the host goes over it in one go.
    const Picture guestsView = user.AwaitStill(kAheadFrom, kAheadTo);
    host.display.KeyDown("w");
    AwaitSomebody(user, guestsView, comes);
    // The wall stops the walk.
    const Picture::Change hostSeen = user.AwaitStill(kAheadFrom, kAheadTo).ChangeFrom(guestsView, kAheadFrom, kAheadTo);
    host.display.KeyUp("w");
    ASSERT_GT(hostSeen.share, 0.005f) << "The guest sees nobody come";
    const auto stepsBack = [&](const Picture::Change& seen) {
        return seen.share > 2 * hostSeen.share + 0.02f && seen.middle.y > hostSeen.middle.y;
    };
    const auto guestSees = [&] {
        return user.AwaitStill(kAheadFrom, kAheadTo).ChangeFrom(guestsView, kAheadFrom, kAheadTo);
    };
    // Out of the mat's reach from wherever the wall stopped the walk, and still a few metres ahead of the guest.
    host.display.Hold("s", host.WalkingTime(3.6f));
    if (!stepsBack(guestSees())) host.WalkUntil("s", user, guestsView, kAheadFrom, kAheadTo, stepsBack);
    const char* const mat = host.Has("A zone's screen stands in slot Front") ? ", with the mat's screen behind" : "";
    EXPECT_TRUE(stepsBack(guestSees())) << "The guest does not see the host step back" << mat;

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

TEST_F(OnTheDesktop, ThreePeopleWorkADayInTheStudioAndFindItAllThereAgain) {
    // Each part of the day says how long it took, for whoever looks for its slow parts.
    auto last = std::chrono::steady_clock::now();
    const auto lap = [&last](const char* part) {
        const auto now = std::chrono::steady_clock::now();
        std::cout << fmt::format("{} took {:.0f} s\n", part, std::chrono::duration<double>(now - last).count())
                  << std::flush;
        last = now;
    };
    RealApp* apps[] = {&host, &user, &third};
    // The second says a sentence into the microphone, over and over.
    user.arguments = {"--microphone", Dictation(profiles.Get()).string()};
    for (RealApp* app : apps) app->Start();
    const std::pair<RealApp*, std::string> people[] = {{&host, "host"}, {&user, "user"}, {&third, "guest"}};
    Client& hostTwin = EnterTogether(people);
    for (RealApp* app : apps) app->display.MoveMouse(kAway);
    BothHands hands(host, sim, hostTwin);
    WorkingDay day{*this, hostTwin, hands, apps};
    lap("Entering");

    // They meet before the front wall, and work. One goes through the wormhole to the workshop and back, and to the
    // lobby for another look.
    const std::pair<const char*, void (*)(WorkingDay&)> steps[] = {
        {"GiveTheFrontSlotAScreen", GiveTheFrontSlotAScreen},
        {"DrawOnTheWhiteboard", DrawOnTheWhiteboard},
        {"DrawInTheAir", DrawInTheAir},
        {"DictateANoteOntoTheCanvas", DictateANoteOntoTheCanvas},
        {"PlayTheClockOnTheScreen", PlayTheClockOnTheScreen},
        {"StreamALinkedPage", StreamALinkedPage},
        {"ThrowTheBallToTheHost", ThrowTheBallToTheHost},
        {"SetTheVaseOnTheTable", SetTheVaseOnTheTable},
        {"RunACountdown", RunACountdown},
        {"PhotographTheGroup", PhotographTheGroup},
        {"SetTheGrid", SetTheGrid},
        {"GoThroughTheWormholeAndBack", GoThroughTheWormholeAndBack},
        {"WearAnotherLook", WearAnotherLook},
    };
    for (const auto& [name, step] : steps) {
        ASSERT_NO_FATAL_FAILURE(step(day)) << name;
        lap(name);
    }

    // All leave by the watch, the host last, and everything ends. It all starts again: nobody is asked for a PIN, and
    // what they made is where it was for everybody.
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
        PressTheStudioTile(*app);
    }
    for (RealApp* app : apps) {
        app->Await("Workspace load finished");
        app->Await("Fade to Off done");
    }
    for (RealApp* app : apps) app->display.MoveMouse(kAway);
    lap("Leaving and coming back");
    for (const auto& check : day.afterRestart) check();
    lap("The checks after coming back");

    for (RealApp* app : apps) EXPECT_EQ(day.ErrorsOf(*app), std::vector<std::string>()) << app->Profile();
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
