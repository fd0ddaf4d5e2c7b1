/*
 * Runs the developer hall's two timer exhibits through a whole countdown of 30 seconds each, by
 * clicking their panels and letting time pass. The first test follows the screen's text, colours
 * and notifications; the second counts the events of the simple countdown. Both end by making sure
 * that the end is told once.
 */
#include <gtest/gtest.h>

#include "app/scenes/tests/DeveloperHall.h"
#include "platform/canvas/Text.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/ui/SimpleCountdown.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::scenes {
namespace {

using namespace test;
using scene::FindNode;

constexpr const char* kScreen = "Timer screen/The timer screen/Screen/Card/";

TEST(TimerExhibits, TheScreenCountsDownFromAPresetAndTellsOfTheEndOnce) {
    Hall hall;
    auto view = scene::FindFirst<timers::UnifiedTimerView>();
    ASSERT_TRUE(view);
    auto time = FindNode(std::string(kScreen) + "Time")->Get<canvas::Text>();
    hall.user.Wait(0.5f);
    EXPECT_EQ(time->text, "05:00");

    hall.Click(std::string(kScreen) + "Modes/Countdown/Input/Card/Presets/Preset 0");
    EXPECT_EQ(view->countdownPanel->GetFormattedTime(false), "00:30") << "the hall connected the panel once";
    hall.Click(std::string(kScreen) + "Play");
    hall.user.Wait(0.5f);
    EXPECT_EQ(time->color, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(hall.stage.log.Has("UnifiedTimerView initialized: "));
    auto message = FindNode(std::string(kScreen) + "Notification/Message")->Get<canvas::Text>();
    EXPECT_EQ(message->text, "Timer started");
    EXPECT_TRUE(message->GetNode().IsActive());
    hall.user.Wait(3);
    EXPECT_FALSE(message->GetNode().IsActive()) << "a notification stays 3 s";

    // With the waits of 0.5 and 3 s before it, this brings the countdown to about 20.5 s, so some
    // 9.5 s are left and the flashing has begun.
    hall.user.Wait(17);
    bool flashed = false;
    // The red comes and goes, so a single look could miss it. The loop watches up to 150 frames
    // and stops at the first red one.
    for (int i = 0; i < 150 && !flashed; ++i) {
        hall.user.Step();
        flashed = time->color == Color{1, 0, 0, 1};
    }
    EXPECT_TRUE(flashed) << "red flashes in the last 10 s";
    // Takes the countdown past its 30 s, whatever number of frames the loop above used.
    hall.user.Wait(12);
    EXPECT_EQ(time->text, "00:00");
    EXPECT_EQ(message->text, "Countdown expired!");
    int told = 0;
    // Added after the end was announced, so anything counted here is a repetition.
    view->GetPresenter()->OnNotification().Add(
        [&](std::string text, timers::NotificationType) { told += text == "Countdown expired!"; });
    hall.user.Wait(2);
    EXPECT_EQ(told, 0) << "told once";
}

TEST(TimerExhibits, TheSimpleCountdownReadsTheDropdownAndEndsOnce) {
    Hall hall;
    auto countdown = scene::FindFirst<timers::SimpleCountdown>();
    auto choice = scene::FindFirst<timers::DropdownCountdownInput>();
    ASSERT_TRUE(countdown && choice);
    // Chosen before the start, so that the run is the shortest that the test's frames have to
    // cover: 30 seconds.
    choice->SetSelectedOption(0);
    EXPECT_EQ(choice->dropdown->Options()[0], "30 seconds");
    int warnings = 0, ends = 0;
    countdown->OnWarningTriggered.Add([&] { ++warnings; });
    countdown->OnCountdownEnd.Add([&] { ++ends; });

    auto display = FindNode("Simple countdown/A simple countdown/Board/Card/Display/Time")->Get<canvas::Text>();
    hall.user.Step(2);
    EXPECT_EQ(display->text, "00:30");
    hall.Click("Simple countdown/A simple countdown/Board/Card/Start");
    EXPECT_TRUE(countdown->IsRunning());
    // The label is refreshed every frame and pulses under its warning: it keeps its size all the same.
    float largest = 0;
    // The frames have to outlast the 30 seconds, as the end is expected to have come once by then.
    for (int frame = 0; frame < 1550; ++frame) {
        hall.user.Step();
        // The parent's scale is multiplied in, so growth in either node is caught, also when it
        // builds up from frame to frame.
        largest = std::max(largest, display->GetNode().Parent()->LocalScale().x * display->GetNode().LocalScale().x);
    }
    EXPECT_LT(largest, 1.3f);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(countdown->IsRunning());
    EXPECT_EQ(display->text, "00:30") << "the configured time again";

    // Switching while the countdown stands still must change the time shown, here from 30 to 45
    // seconds.
    hall.Click("Simple countdown/A simple countdown/Board/Card/Switch");
    hall.user.Step(2);
    EXPECT_EQ(display->text, "00:45");
}

}  // namespace
}  // namespace atrium::scenes
