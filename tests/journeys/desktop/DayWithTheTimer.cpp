// The working day's steps with a timer: a countdown taken from the tool box.
#include <thread>

#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "tools/timers/tool/TimerToolTemplate.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

constexpr std::string_view kRing = " rings: its countdown is over",
                           kBack = " comes back on the Countdown with 600 s set";

/// The seconds that the app's timer showed as it began to run, by its log.
float AwaitRun(RealApp& app) {
    const std::string line = app.Await(" runs: ");
    return std::stof(line.substr(line.find(" runs: ") + 7));
}

}  // namespace

void RunACountdown(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    // The box's places stand in two rows, and the front row's triggers reach as high as the back row's: the hand aims
    // over the front one, near the top of the timer's place.
    const Vec3 place = twin.Ask([] {
        const auto box = scene::FindFirst<room_tools::ToolBox>();
        return box->GetNode().FindDeep("Timer")->Find("SpawnPoint")->Position() + Vec3(0, 0.14f, 0);
    });

    // All three turn to the tool box beside them. The host takes a timer from it with the right button, and lets it
    // go above the box, where it stays.
    const Vec2 turn = DragToLookAt(twin, place + Vec3(0, 0.36f, 0));
    LookTogether(day, day.hands, host, turn);
    const Vec2 pixel = twin.Ask([&] { return ScreenPoint(place); });
    std::vector<Picture> bare;
    for (RealApp* app : day.apps) bare.push_back(app->AwaitStill(pixel - Vec2(160, 120), pixel + Vec2(160, 120)));
    day.hands.MoveMouse(pixel);
    day.hands.PressButton(3);
    ASSERT_TRUE(day.desks.sim.RunUntil(
        [&] {
            return twin.Ask([] {
                const auto grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
                return grabber && grabber->Grabbed() && grabber->Grabbed()->Get<timers::RoomTimer>();
            });
        },
        10s))
        << "The host's twin holds no timer";
    day.hands.Wait(2s);
    day.hands.ReleaseButton(3);
    day.hands.MoveMouse(kAway);
    const Ref<scene::Node> timer =
        twin.Ask([] { return Ref<scene::Node>(scene::FindFirst<timers::RoomTimer>()->GetNode()); });
    const auto pixelOf = [&](const char* button) {
        return twin.Ask([&] { return PixelOf(*timer->FindDeep(button)); });
    };
    const auto [least, most] = twin.Ask([&] { return ScreenBox(*timer); });
    const Vec2 from = glm::max(least - Vec2(20), Vec2(0)), to = glm::min(most + Vec2(20), Vec2(1280, 720));

    // Everybody sees it there. The host makes it ten minutes by the preset on its face.
    for (size_t i = 0; i < day.apps.size(); ++i) {
        EXPECT_GT(day.apps[i]->AwaitStill(from, to).ChangeFrom(bare[i], from, to).share, 0.1f)
            << day.apps[i]->Profile() << " sees no timer";
    }
    PressWhenShown(host, day.hands, pixelOf("Preset10m"));
    day.hands.MoveMouse(kAway);

    // Play: it runs for all from ten minutes, each by its own log.
    PressWhenShown(host, day.hands, pixelOf("Play"));
    day.hands.MoveMouse(kAway);
    for (RealApp* app : day.apps) EXPECT_NEAR(AwaitRun(*app), 600, 1) << app->Profile() << " runs elsewhere";

    // Rather than wait the ten minutes, the host pauses it, makes what is left half a minute, and plays on. It rings
    // for all at once, and once.
    for (const char* button : {"Play", "Preset30s", "Play"}) {
        PressWhenShown(host, day.hands, pixelOf(button));
        day.hands.MoveMouse(kAway);
    }
    for (RealApp* app : day.apps) EXPECT_LE(AwaitRun(*app), 30) << app->Profile() << " plays on elsewhere";
    std::vector<std::optional<std::chrono::steady_clock::time_point>> rang(day.apps.size());
    for (auto end = std::chrono::steady_clock::now() + 2min; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        for (size_t i = 0; i < day.apps.size(); ++i) {
            if (!rang[i] && day.apps[i]->Has(kRing)) rang[i] = std::chrono::steady_clock::now();
        }
        if (std::ranges::all_of(rang, [](const auto& time) { return bool(time); })) break;
    }
    for (size_t i = 0; i < day.apps.size(); ++i) {
        ASSERT_TRUE(rang[i]) << day.apps[i]->Profile() << " hears no ring";
        EXPECT_LT(std::chrono::abs(*rang[i] - *rang[0]), 1s) << day.apps[i]->Profile() << " rings at another time";
    }
    std::this_thread::sleep_for(3s);
    for (RealApp* app : day.apps) EXPECT_EQ(app->TimesSaid(kRing), 1u) << app->Profile();

    // All turn back to the front.
    LookTogether(day, day.hands, host, -turn);

    // Once they are back, each finds the countdown at the ten minutes that were set, by its log, and sees the timer
    // above the box.
    day.afterRestart.push_back([&day, turn, bare, from, to] {
        for (size_t i = 0; i < day.apps.size(); ++i) {
            RealApp& app = *day.apps[i];
            for (auto end = std::chrono::steady_clock::now() + 1min;
                 !app.Has(kBack) && std::chrono::steady_clock::now() < end;) {
                std::this_thread::sleep_for(100ms);
            }
            EXPECT_TRUE(app.Has(kBack)) << app.Profile() << " does not find the countdown at ten minutes";
        }
        LookAllBy(day, turn);
        for (size_t i = 0; i < day.apps.size(); ++i) {
            RealApp& app = *day.apps[i];
            const auto shown = [&](const Picture& shot) { return shot.ChangeFrom(bare[i], from, to).share > 0.1f; };
            EXPECT_TRUE(shown(app.AwaitStill(from, to))) << app.Profile() << " sees no timer above the box";
        }
        LookAllBy(day, -turn);
    });
}

}  // namespace atrium::test
