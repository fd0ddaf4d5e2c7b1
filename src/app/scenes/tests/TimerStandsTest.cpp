// The timers' stands of the developer hall, driven by the hand: the displays, the basic stopwatch, the older screen
// with its test scene, and the panels on their own.

#include <gtest/gtest.h>

#include "app/scenes/tests/DeveloperHall.h"
#include "platform/canvas/Text.h"
#include "tools/timers/display/DigitTimeDisplay.h"
#include "tools/timers/simple/BasicStopwatchInput.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::scenes {
namespace {

using namespace test;
using scene::FindNode;

// The waits are tuned to a 30 s countdown. After 1.2 s, eighty frames and 20 s the clock must be
// inside its last ten seconds but not yet at zero; the 9 s that follow carry it past the end,
// since 1.2 + 20 + 9 is already 30.2.
TEST(TimerStands, TheDisplaysFollowOneCountdownToItsEnd) {
    Hall hall;
    auto digits = scene::FindFirst<timers::UnityDigitTimeDisplay>();
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->CurrentText(), "00:30");
    hall.Poke("Time displays/Start");
    hall.user.Wait(1.2f);
    // The colon blinks with the seconds while it runs.
    std::set<bool> colon;
    // The set gathers the states that the separator was seen in, so two entries mean that it was
    // both shown and hidden within these eighty frames. A separator that stayed in one state would
    // leave one entry.
    for (int i = 0; i < 80; ++i) {
        hall.user.Step();
        colon.insert(digits->colonSeparator->IsActiveSelf());
    }
    EXPECT_EQ(colon.size(), 2u);
    hall.user.Wait(20);
    EXPECT_TRUE(FindNode("Time displays/Displays/Text/Context"));
    EXPECT_EQ(digits->currentColor, digits->warningColor);
    // At least 21.2 s have gone by, so under 9 s are left, yet the text still says 10: it is
    // written once when the warning starts and is not counted down.
    EXPECT_EQ(hall.Text("Time displays/Displays/Text/Context"), "Warning: 10s remaining")
        << "pushed as the warning began";
    hall.user.Wait(9);
    EXPECT_EQ(digits->CurrentText(), "00:00");
    EXPECT_EQ(hall.Text("Time displays/Displays/Text/Context"), "Time's Up!");
    EXPECT_EQ(hall.Text("Time displays/Displays/Panel/Time/Time"), "00:00");
    EXPECT_EQ(digits->currentColor, digits->expiredColor);
}

TEST(TimerStands, TheBasicStopwatchRunsFromTheStartAndStopsAtItsMaximum) {
    Hall hall;
    auto stopwatch = scene::FindFirst<timers::BasicStopwatchInput>();
    ASSERT_TRUE(stopwatch);
    EXPECT_TRUE(stopwatch->IsRunning());
    int maxima = 0;
    stopwatch->OnMaxTimeReached.Add([&] { ++maxima; });
    hall.Poke("Basic stopwatch/Lap");
    // Twelve seconds go past the maximum of ten. The elapsed time must stay at the maximum instead
    // of running on, and the event must come once, not on each frame after it.
    hall.user.Wait(12);
    EXPECT_TRUE(stopwatch->IsStopped());
    EXPECT_NEAR(stopwatch->ElapsedTime(), 10, 0.1);
    EXPECT_EQ(maxima, 1);
    EXPECT_EQ(stopwatch->LapCount(), 1);
    // A reset drops the lap and sets the stopwatch running again by itself, even from the stopped
    // state that the maximum left it in.
    hall.Poke("Basic stopwatch/Reset");
    EXPECT_TRUE(stopwatch->IsRunning());
    EXPECT_EQ(stopwatch->LapCount(), 0);
}

TEST(TimerStands, TheOlderScreenRefusesNoTimeAndPassesItsFiveTests) {
    Hall hall;
    const std::string input = "Older timer screens/Three modes, two ways/Screen/Card/Modes/Countdown/Input/Card/";
    // Five presses bring the total to zero, which this screen refuses: the total stays readable,
    // but an error appears and the green goes out of its colour.
    for (int press = 0; press < 5; ++press) hall.Click(input + "Minutes/Down");
    EXPECT_EQ(hall.Text(input + "Total"), "00:00:00");
    EXPECT_TRUE(FindNode(input + "Error")->IsActive());
    EXPECT_EQ(hall.Text(input + "Error/Message"), "Time must be at least 00:00:01");
    EXPECT_EQ(FindNode(input + "Total")->Get<graphics::TextRenderer>()->color.g, 0);

    auto tests = scene::FindFirst<timers::TimerUITestScene>();
    hall.Click("Older timer screens/Three modes, two ways/Tests/Column/Buttons/Run");
    // Both conditions are needed: before the run begins nothing is running either, and the total
    // alone does not tell that the last test has ended.
    ASSERT_TRUE(hall.stage.RunUntil([&] { return tests->testsTotal == 5 && !tests->IsRunning(); }, 20s));
    EXPECT_TRUE(hall.stage.log.Has("=== Test Results: 5/5 Passed ==="));
    EXPECT_EQ(hall.Text("Older timer screens/Three modes, two ways/Tests/Column/Status"), "ALL TESTS PASSED! ✓");
    EXPECT_EQ(tests->GetTestStatus(), "Tests: 5/5 passed");
}

TEST(TimerStands, ThePanelsStandAloneAndTheSimpleCountdownsLabelKeepsItsSize) {
    Hall hall;
    // Nothing has been pressed yet, so these lines must come from the panels' own start while the
    // hall loads.
    EXPECT_TRUE(hall.stage.log.Has("Overall compliance: PASS"));
    EXPECT_TRUE(hall.stage.log.Has("=== Standalone Panel Test Completed ==="));
    EXPECT_TRUE(hall.stage.log.Has("=== Mock Provider Example Complete ==="));
    EXPECT_EQ(hall.Text("Timer panels/Panels on their own/Panels/Row/Stopwatch/StopwatchPanel/Column/Statistics/Laps"),
              "Laps: 3");

    // A label that the simple countdown sets every frame pulses, and never grows past the pulse.
    hall.Click("A simple countdown/Board/Card/Start");
    Ref<scene::Node> label = FindNode("A simple countdown/Board/Card/Display/Time");
    float largest = 0;
    // The scale is sampled on every frame, because a pulse that started again from an already
    // enlarged label would add up over time. The small addition to 1.1 allows for float rounding.
    for (int frame = 0; frame < 200; ++frame) {
        hall.user.Step();
        largest = std::max(largest, label->LocalScale().x);
    }
    EXPECT_LE(largest, 1.1f + 1e-3f);
}

}  // namespace
}  // namespace atrium::scenes
