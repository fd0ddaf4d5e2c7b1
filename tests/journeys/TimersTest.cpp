/*
 * Simulated users work the timer tools of one shared room, and each test checks that the time,
 * mode and state agree between them. TimerTool ties one client to one tool: its readers go through
 * the client's Ask, and its actions poke or point at the buttons as a hand would. A change made by
 * one user reaches the others only after simulated time, so tests wait with RunUntil before they
 * compare. Two tests also save the room, end both clients and enter again to see what a spawned
 * timer keeps. The last two drive the host with a mouse instead of hands.
 */
#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/graphics/Camera.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "tools/timers/display/DigitTimeDisplay.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using timers::TimerState;
using timers::UnifiedTimerController;

/// One timer tool as one user sees it and works it, by hand.
struct TimerTool {
    Client& user;
    std::string path = scenes::kStudioMeetingTimer;
    /// For a timer that has no fixed path.
    Ref<scene::Node> node;

    // A given node wins over the path. Tests with a spawned timer pass an empty path, which is
    // then not looked at.
    scene::Node& Root() const { return node ? *node : user.At(path); }
    template <class F>
    auto Do(F f) const {
        return user.Ask([&] { return f(*Root().Get<UnifiedTimerController>()); });
    }
    float Shows() const {
        return Do([](UnifiedTimerController& tool) { return tool.GetCurrentTime(); });
    }
    TimerState State() const {
        return Do([](UnifiedTimerController& tool) { return tool.ActiveTimer()->State(); });
    }
    int Mode() const {
        return Do([](UnifiedTimerController& tool) { return tool.ActiveMode(); });
    }
    const timers::DigitTimeDisplay& Display() const {
        return *user.Ask([&] { return Root().GetInChildren<timers::DigitTimeDisplay>(); });
    }
    // The text of the countdown page's input, which is apart from the running time: it can go on
    // showing the time that was set while Shows counts down.
    std::string Input() const {
        return user.Ask([&] { return Root().GetInChildren<timers::BasicCountdownInput>()->GetFormattedTime(false); });
    }
    // Counts over the user's whole list of sounds, so a ring played twice gives 2, and one played
    // on joining would show as well.
    int Alarms() const { return int(std::count(user.sounds.begin(), user.sounds.end(), "TimerAlarm")); }

    // Press and Click do not step up to the timer by themselves, so a test calls this before the
    // first of them.
    void StandBefore() const { user.StandBefore(*Root().Find("Face"), 0.55f); }
    /// One of the round buttons below the time, or a tab.
    void Press(const std::string& button) const {
        user.Poke(*Root().Find("Face/" + button));
        user.RestHand();
        user.Wait(0.2f);
    }
    /// A button of the countdown page, which is pointed at.
    void Click(const std::string& button) const {
        // The button is searched for by name at any depth below the root, while Press takes a path
        // below the face.
        user.PointAndClick(user.Ask([&] { return Root().FindDeep(button)->Position(); }));
        user.Wait(0.2f);
    }
};

/// Whether both dots of the segment display's colon are drawn in the digits' warning red.
bool ColonIsRed(const Client& user, const timers::DigitTimeDisplay& display) {
    // The cast is to a reference, so a display of another type throws instead of giving null. The
    // count of two is needed too: all_of is true for an empty range, and a colon without dots
    // would pass as red.
    return user.Ask([&] {
        const auto& digits = dynamic_cast<const timers::UnityDigitTimeDisplay&>(display);
        const auto dots = digits.colonSeparator->GetAllInChildren<graphics::Renderer>(scene::Search::All);
        return dots.size() == 2 && std::ranges::all_of(dots, [&](const Ref<graphics::Renderer>& dot) {
                   return dot->SharedMaterial() == digits.warningMaterial;
               });
    });
}

TEST(Timers, ACountdownRunsAndEndsTogetherForEverybody) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    TimerTool a{host}, b{user};
    // An untouched timer stands at five minutes, the 300 s that the other tests build on.
    EXPECT_NEAR(b.Shows(), 300, 1e-3);
    // If B were the master, the steps below would not show that the edits and the start of another
    // user reach the room.
    ASSERT_FALSE(user.Ask([] { return relay::Client::Current().IsMaster(); }));

    // B, who is not the master, makes it forty seconds with the page's buttons and starts it.
    b.StandBefore();
    // The preset sets 30 s and one step of the plus button adds ten, which makes the 40 awaited on
    // both sides.
    b.Click("Preset30s");
    b.Click("PlusSeconds");
    ASSERT_TRUE(sim.RunUntil([&] { return std::abs(a.Shows() - 40) < 1e-3f && std::abs(b.Shows() - 40) < 1e-3f; }, 2s));
    b.Press("Buttons/Play");
    ASSERT_TRUE(sim.RunUntil([&] { return a.State() == TimerState::Running && b.State() == TimerState::Running; }));

    // The findings are gathered over the whole run and checked once after it, so a lasting fault
    // gives one failure and not one for each frame.
    float worst = 0;
    bool colonOnEven = true, redInTheEnd = true;
    while (a.State() == TimerState::Running) {
        sim.Step();
        worst = std::max(worst, std::abs(a.Shows() - b.Shows()));
        const float shown = b.Shows();
        const timers::DigitTimeDisplay& display = b.Display();
        // Away from the changes of a second, where the two may lie a frame apart.
        if (std::abs(shown - std::round(shown)) > 0.1f && shown > 0.5f) {
            if (display.colonVisible != (int(std::floor(shown)) % 2 == 0)) colonOnEven = false;
            // Both the colour that the display reports and the material on the colon's dots must
            // be the warning one.
            if (shown < 9.5f && (display.CurrentColor() != display.warningColor || !ColonIsRed(user, display))) {
                redInTheEnd = false;
            }
        }
    }
    EXPECT_LT(worst, 0.5f);
    EXPECT_TRUE(colonOnEven);
    EXPECT_TRUE(redInTheEnd);
    // The loop ended on A's state, and B may get there a little later.
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == TimerState::Expired; }, 1s));
    // These two seconds give a second ring the time to turn up before the counts are taken.
    sim.Run(2s);
    for (const TimerTool* tool : {&a, &b}) {
        EXPECT_TRUE(tool->user.Shows("Time's Up!"));
        EXPECT_EQ(tool->Alarms(), 1);
        EXPECT_EQ(tool->user.log.Count(" rings: its countdown is over"), 1) << "The ring is not logged once";
    }

    // Play after the end resets both to the time that was set.
    b.Press("Buttons/Play");
    // The reset goes to the 40 s that were set, not to the 300 s the timer began with.
    ASSERT_TRUE(sim.RunUntil([&] { return std::abs(a.Shows() - 40) < 1e-3f && std::abs(b.Shows() - 40) < 1e-3f; }, 2s));
    EXPECT_EQ(b.State(), TimerState::Stopped);
}

TEST(Timers, APauseIsEditedForAllAndARunningTimeIsNot) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    TimerTool a{host}, b{user};
    // A second timer in the room, which nobody touches.
    host.Ask([] {
        return relay::Views::Current().SpawnForRoom(timers::kTimerToolTemplate,
                                                    {{-5.75f, 0.74f, -0.9f}, Euler(0, -90, 0)});
    });
    // The count is 1 although the meeting table's timer is in the room as well: RoomTimer is found
    // on the spawned one only, which is how it is told apart further down.
    ASSERT_TRUE(sim.RunUntil([&] { return user.FindAll<timers::RoomTimer>().size() == 1; }, 5s));

    a.StandBefore();
    a.Press("Buttons/Play");
    sim.Run(30.5s);
    // While the countdown runs, the same button pauses it.
    a.Press("Buttons/Play");
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == TimerState::Paused; }, 1s));
    sim.Run(1s);
    // Cut to whole seconds, because the two users may stop a fraction of a second apart. Five
    // minutes less the 30.5 s run gives the 269.5 expected below.
    const int paused = int(a.Shows());
    EXPECT_NEAR(a.Shows(), 269.5f, 1.5f);  // the press takes a moment
    for (const TimerTool* tool : {&a, &b}) {
        EXPECT_EQ(int(tool->Shows()), paused) << tool->user.Profile();
        EXPECT_EQ(tool->Input(), a.Input());
        EXPECT_EQ(tool->Display().CurrentText(), a.Display().CurrentText());
        EXPECT_EQ(tool->Display().CurrentColor(), tool->Display().pausedColor);
        EXPECT_TRUE(tool->user.Shows("Paused"));
    }
    const std::string pausedInput = a.Input();

    b.StandBefore();
    b.Click("PlusMinute");
    sim.Run(2s);
    for (const TimerTool* tool : {&a, &b}) {
        // A's tool must show the added minute too, though B made the edit.
        EXPECT_EQ(int(tool->Shows()), paused + 60) << tool->user.Profile();
        EXPECT_EQ(tool->Input(), a.Input());
        EXPECT_NE(tool->Input(), pausedInput);
        EXPECT_EQ(tool->State(), TimerState::Paused);
    }

    // While it runs, an edit changes nothing but the input.
    b.Press("Buttons/Play");
    sim.Run(1s);
    b.Click("PlusMinute");
    sim.Run(1s);
    // Say the pause was at 269: play went on from about 329, and over two seconds later the time
    // must be below that. Had the edit counted, it would stand near 387.
    EXPECT_LT(a.Shows(), float(paused + 60));
    EXPECT_LT(b.Shows(), float(paused + 60));

    // Two hours are more than the digits hold.
    b.Press("Buttons/Stop");
    sim.Run(0.5s);
    // Set on the input directly, without clicks. Two hours are 7200 s, while the four digits end
    // at 99:59, which is 5999 s, so the display has to hold at its highest value.
    user.Ask([&] { b.Root().GetInChildren<timers::BasicCountdownInput>()->SetTime(2, 0, 0); });
    sim.Run(2s);
    EXPECT_EQ(a.Display().CurrentText(), "99:59");
    EXPECT_EQ(b.Display().CurrentText(), "99:59");

    // The spawned timer must still be stopped at its first 300 s, which shows that edits on one
    // tool do not reach another.
    const auto other = user.Ask([] { return scene::FindFirst<timers::RoomTimer>()->Get<UnifiedTimerController>(); });
    EXPECT_EQ(user.Ask([&] { return other->GetCurrentTime(); }), 300);
    EXPECT_EQ(user.Ask([&] { return other->ActiveTimer()->State(); }), TimerState::Stopped);
}

TEST(Timers, ANewcomerAndANewMasterKeepTheRoomsTime) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    TimerTool a{host}, b{user};
    a.StandBefore();
    a.Press("Buttons/Play");
    sim.Run(20s);

    Client& guest = sim.Enter("guest", "Studio");
    TimerTool c{guest};
    // Read straight after entering, with no further time run, so a wrong time that is put right
    // later would be caught.
    EXPECT_LT(std::abs(c.Shows() - a.Shows()), 0.5f) << "a newcomer shows the room's time at once";
    EXPECT_EQ(c.State(), TimerState::Running);
    EXPECT_EQ(c.Alarms(), 0);

    // The master leaves: the others count on without a jump, and their buttons work.
    host.Ask([] { return relay::Client::Current().LeaveRoom(false); });
    float jump = 0, last = b.Shows();
    for (int i = 0; i < 150; ++i) {
        sim.Step();
        // Compares B with itself one step earlier. Plain counting moves it by one frame's time,
        // while a restart or a skip at the change of master would go over 0.2 s.
        jump = std::max(jump, std::abs(b.Shows() - last));
        last = b.Shows();
    }
    EXPECT_LT(jump, 0.2f);
    c.StandBefore();
    // The guest presses and both must stop, so the button works whichever of the two has become
    // master.
    c.Press("Buttons/Stop");
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == TimerState::Stopped && c.State() == TimerState::Stopped; }, 2s));
    sim.Run(1s);
    EXPECT_EQ(b.Display().CurrentText(), c.Display().CurrentText());
    EXPECT_NEAR(b.Shows(), c.Shows(), 0.05);
    EXPECT_EQ(c.Alarms(), 0);
}

TEST(Timers, ASpawnedTimerComesBackInItsSavedModeWithItsCountdownTime) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    host.Ask([] {
        return relay::Views::Current().SpawnForRoom(timers::kTimerToolTemplate,
                                                    {{-5.75f, 0.74f, -0.9f}, Euler(0, -90, 0)});
    });
    ASSERT_TRUE(sim.RunUntil([&] { return user.FindAll<timers::RoomTimer>().size() == 1; }, 5s));
    // Taking the first one found is enough, as the tests make sure beforehand that there is
    // exactly one.
    const auto spawned = [](const Client& client) {
        return client.Ask([] { return Ref<scene::Node>(scene::FindFirst<timers::RoomTimer>()->GetNode()); });
    };
    TimerTool a{host, "", spawned(host)}, b{user, "", spawned(user)};

    // A makes it twelve minutes on the countdown page, then picks the stopwatch.
    a.StandBefore();
    // Ten minutes and two more make 720 s. The timer is stopped, so the values can be compared
    // exactly.
    a.Click("Preset10m");
    a.Click("PlusMinute");
    a.Click("PlusMinute");
    ASSERT_TRUE(sim.RunUntil([&] { return a.Shows() == 720 && b.Shows() == 720; }, 2s)) << a.Shows();
    a.Press("Tabs/Tab Stopwatch");
    ASSERT_TRUE(sim.RunUntil([&] { return a.Mode() == 1 && b.Mode() == 1; }, 2s));

    // Saved, and a new session: the stopwatch, stopped at 00:00, and twelve minutes on the countdown tab.
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    // Both users go, so that nobody is left in the room to hand the timer on to those who enter
    // later.
    for (Client* client : {&user, &host}) client->Kill();
    sim.Run(30s);
    // The order of entry is reversed: the user who did not make the save comes in first.
    Client& again = sim.Enter("user", "Studio");
    Client& other = sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return again.FindAll<timers::RoomTimer>().size() == 1 && other.FindAll<timers::RoomTimer>().size() == 1;
        },
        15s))
        << again.FindAll<timers::RoomTimer>().size() << " "
        << other.FindAll<timers::RoomTimer>(scene::Search::All).size();
    TimerTool c{again, "", spawned(again)}, d{other, "", spawned(other)};
    for (const TimerTool* tool : {&c, &d}) {
        // The timer may be found before its saved mode has been applied, so the mode is awaited
        // apart from the count above.
        ASSERT_TRUE(sim.RunUntil([&] { return tool->Mode() == 1; }, 5s)) << tool->user.Profile();
        EXPECT_EQ(tool->State(), TimerState::Stopped);
        EXPECT_EQ(tool->Display().CurrentText(), "00:00");
    }
    d.StandBefore();
    d.Press("Tabs/Tab Countdown");
    ASSERT_TRUE(sim.RunUntil([&] { return c.Mode() == 0 && d.Mode() == 0; }, 2s));
    for (const TimerTool* tool : {&c, &d}) {
        // The countdown's time was saved while the stopwatch was the active mode, and it must show
        // again once the tab is turned back.
        EXPECT_EQ(tool->Shows(), 720) << tool->user.Profile();
        EXPECT_EQ(tool->Display().CurrentText(), "12:00");
        EXPECT_EQ(tool->Input(), "12:00");
    }
}

TEST(Timers, ADesktopUserTakesACountdownFromTheBoxAndFindsItAgainAtTheTimeThatWasSet) {
    Simulation sim;
    Client& host = TwinInTheStudio(sim, "host");
    Client& user = sim.Enter("user", "Studio");
    // The box's places stand in two rows, and the front row's triggers reach as high as the back row's: the hand
    // aims over the front one, near the top of the timer's place.
    const Vec3 place = host.Ask([] {
        const auto box = scene::FindFirst<room_tools::ToolBox>();
        return box->GetNode().FindDeep("Timer")->Find("SpawnPoint")->Position() + Vec3(0, 0.14f, 0);
    });
    // The view turns to a point above the aimed one, so the spot to click is not the middle of the
    // screen. The camera works out its pixel below, which must come after this turn.
    TurnTwinToward(sim, host, place + Vec3(0, 0.36f, 0));
    // Each input is followed by a second of simulated time, so that its effect is there before the
    // next one.
    const auto feed = [&](const std::function<void(xr::Input&)>& what) {
        host.Ask([&] { what(xr::Input::Current()); });
        sim.Run(1s);
    };
    const Vec2 pixel = host.Ask([&] {
        const Vec3 screen = graphics::Camera::Main()->WorldToScreen(place);
        return Vec2(screen.x, screen.y);
    });
    // The mouse takes both its new place and the way it moved. The second is worked out from the
    // present position so that the two agree.
    feed([&](xr::Input& input) { input.FeedMouse(pixel, pixel - input.MousePosition()); });
    // The button stays down until the release further down, and the timer is in the hand only in
    // between.
    feed([](xr::Input& input) { input.FeedButton(xr::MouseButton::Right, true); });
    EXPECT_TRUE(host.Ask([] {
        const auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
        return grabber && grabber->Grabbed() && grabber->Grabbed()->Get<timers::RoomTimer>();
    })) << "The hand holds no timer";
    // Let go, it stays where the hand held it.
    feed([](xr::Input& input) { input.FeedButton(xr::MouseButton::Right, false); });
    ASSERT_TRUE(sim.RunUntil([&] { return user.FindAll<timers::RoomTimer>().size() == 1; }, 5s));
    // Exactly one: taking a timer from the box must not leave a second one behind.
    ASSERT_EQ(host.FindAll<timers::RoomTimer>().size(), 1u);
    const auto spawned = [](const Client& client) {
        return client.Ask([] { return Ref<scene::Node>(scene::FindFirst<timers::RoomTimer>()->GetNode()); });
    };
    TimerTool a{host, "", spawned(host)}, b{user, "", spawned(user)};
    // Kept for two checks: that the timer does not fall now, and that it comes back to the same
    // place in the new session.
    const Vec3 hangs = host.Ask([&] { return a.Root().Position(); });
    sim.Run(2s);
    EXPECT_LT(Distance(host.Ask([&] { return a.Root().Position(); }), hangs), 1e-3f) << "It falls";

    // Ten minutes and play, by clicks on its face: both count down together.
    for (const char* button : {"Preset10m", "Play"}) {
        ClickOnTwin(sim, host, host.Ask([&] { return PixelOf(*a.Root().FindDeep(button)); }));
        sim.Run(1s);
    }
    ASSERT_TRUE(sim.RunUntil([&] { return a.State() == TimerState::Running && b.State() == TimerState::Running; }));
    sim.Run(3s);
    EXPECT_LT(std::abs(a.Shows() - b.Shows()), 0.5f);
    // At least four seconds have gone since the click on play, one in the loop and three after it,
    // so about 596 or a little less is left.
    EXPECT_GT(a.Shows(), 590);
    EXPECT_LT(a.Shows(), 597);
    // While the time runs down, the page keeps showing what was set.
    EXPECT_TRUE(user.Shows("10:00")) << "The page does not show the time that was set";

    // Paused, the host makes what is left half a minute, and plays on: it rings once for both, and the ten minutes
    // that were set are kept.
    for (const char* button : {"Play", "Preset30s", "Play"}) {
        ClickOnTwin(sim, host, host.Ask([&] { return PixelOf(*a.Root().FindDeep(button)); }));
        sim.Run(1s);
    }
    EXPECT_EQ(b.State(), TimerState::Running);
    EXPECT_LT(b.Shows(), 30);
    ASSERT_TRUE(
        sim.RunUntil([&] { return a.State() == TimerState::Expired && b.State() == TimerState::Expired; }, 35s));
    sim.Run(2s);
    for (const TimerTool* tool : {&a, &b}) {
        EXPECT_EQ(tool->Alarms(), 1) << tool->user.Profile();
        EXPECT_EQ(tool->user.log.Count("rings: its countdown is over"), 1) << tool->user.Profile();
    }

    // Saved, and a new session: the countdown, at the ten minutes that were set, stopped.
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    for (Client* client : {&user, &host}) client->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("user", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return again.FindAll<timers::RoomTimer>().size() == 1; }, 15s));
    TimerTool c{again, "", spawned(again)};
    // 600 and not 30: the edit made during the pause changed what was left of that run, not the
    // time that is saved.
    ASSERT_TRUE(sim.RunUntil([&] { return std::abs(c.Shows() - 600) < 1e-3f; }, 5s)) << c.Shows();
    EXPECT_EQ(c.Mode(), 0);
    EXPECT_EQ(c.State(), TimerState::Stopped);
    EXPECT_EQ(c.Display().CurrentText(), "10:00");
    EXPECT_EQ(again.log.Count("comes back on the Countdown with 600 s set"), 1);
    EXPECT_LT(Distance(again.Ask([&] { return c.Root().Position(); }), hangs), 0.01f) << "It is elsewhere";
}

TEST(Timers, ADesktopUserGoesUpToTheMeetingTablesTimerAndRunsItsStopwatchForBothWithALap) {
    Simulation sim;
    // Set before anyone enters, so that the whole test runs in these frames.
    sim.frameSeconds = 0.15;
    Client& host = TwinInTheStudio(sim, "host");
    Client& user = sim.Enter("user", "Studio");
    const TimerTool a{host}, b{user};
    // From where the room is entered, the timer is in sight across the meeting table: the host teleports to its
    // front, and turns to its tabs.
    const Vec3 face = host.Ask([&] { return a.Root().Find("Face")->Position(); });
    // The tool's forward points away from its front, hence the minus sign. Flattened and brought
    // back to length 1, it gives a direction along the floor.
    const Vec3 facing = host.Ask([&] { return Normalized(ProjectOnPlane(-a.Root().Forward(), kUp)); });
    TeleportTwinToward(sim, host, ProjectOnPlane(face + facing * 1.1f, kUp));
    // The limit is on the straight distance to the head. At 1.1 m along the floor, 1.8 m still
    // allows the head to be about 1.4 m above or below the face.
    ASSERT_LT(Distance(host.Ask([] { return toolkit::Rig::Head()->Position(); }), face), 1.8f)
        << "The teleport fell short";
    TurnTwinToward(sim, host, face);
    // An ASSERT in here leaves only the lambda, not the test, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test when a button is not found.
    const auto click = [&](const std::string& button) {
        const Ref<scene::Node> node = host.Ask([&] { return Ref<scene::Node>(a.Root().Find("Face/" + button)); });
        ASSERT_TRUE(node) << button;
        ClickOnTwin(sim, host, host.Ask([&] { return PixelOf(*node); }));
        sim.Run(0.5s);
    };
    ASSERT_NO_FATAL_FAILURE(click("Tabs/Tab Stopwatch"));
    ASSERT_TRUE(sim.RunUntil([&] { return a.Mode() == 1 && b.Mode() == 1; }, 3s)) << "The tab did not turn";
    ASSERT_NO_FATAL_FAILURE(click("Buttons/Play"));
    ASSERT_TRUE(sim.RunUntil([&] { return a.State() == TimerState::Running && b.State() == TimerState::Running; }, 3s));
    sim.Run(2s);
    ASSERT_NO_FATAL_FAILURE(click("Buttons/Lap"));
    EXPECT_TRUE(host.Shows("Lap 1")) << "The lap is not listed";
    // Both count up from the same start.
    EXPECT_GT(a.Shows(), 2.f);
    EXPECT_LT(std::abs(a.Shows() - b.Shows()), 0.5f);
    ASSERT_NO_FATAL_FAILURE(click("Buttons/Play"));
    ASSERT_TRUE(sim.RunUntil([&] { return a.State() == TimerState::Paused && b.State() == TimerState::Paused; }, 3s));
    sim.Run(0.5s);
    // Paused, neither side moves any more, so the two must agree far more closely than the half
    // second allowed while running.
    EXPECT_LT(std::abs(a.Shows() - b.Shows()), 0.05f);
}

}  // namespace
}  // namespace atrium::test
