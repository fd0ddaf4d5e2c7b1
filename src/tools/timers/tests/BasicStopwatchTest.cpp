/*
 * Tests the stopwatch component on a stage that advances time on request. The fixture attaches its
 * counters while the node is inactive, and each test activates the node when its settings are
 * ready. Running the stage exercises the frame updates, while setting the elapsed time directly
 * gives exact values for laps and formatting.
 */
#include <gmock/gmock.h>

#include "tests/stage/Stage.h"
#include "tools/timers/simple/BasicStopwatchInput.h"

namespace atrium::timers {
namespace {

using namespace test;

class BasicStopwatch : public testing::Test {
protected:
    BasicStopwatch() {
        scene::Node& node = scene::Node::Create("Stopwatch");
        // Deactivated before the component is added, so it cannot start until the handlers are
        // attached and the first start is counted.
        node.SetActive(false);
        stopwatch = node.Add<BasicStopwatchInput>();
        stopwatch->OnStarted.Add([this] { ++starts; });
        stopwatch->OnMaxTimeReached.Add([this] { ++maxima; });
    }
    void Activate() {
        stopwatch->GetNode().SetActive(true);
        stage.Step();
    }
    // The cast is to a reference, so an active timer of another type throws instead of giving a
    // null.
    void SetElapsed(float seconds) { dynamic_cast<StopwatchTimer&>(*stopwatch->ActiveTimer()).SetElapsedTime(seconds); }

    // Declared before the reference to the component, so it is built first and destroyed last.
    Stage stage;
    Ref<BasicStopwatchInput> stopwatch;
    int starts = 0, maxima = 0;
};

TEST_F(BasicStopwatch, RunsFromItsFirstFrameAndKeepsItsLaps) {
    Activate();
    EXPECT_TRUE(stopwatch->IsRunning());
    EXPECT_EQ(starts, 1);
    stage.Run(3s);
    // Replaces the time reached by stepping with an exact one. The laps are then 3 and 7.5 - 3 =
    // 4.5, with an average of 3.75.
    SetElapsed(3);
    stopwatch->RecordLap();
    SetElapsed(7.5f);
    stopwatch->RecordLap();
    auto laps = stopwatch->GetLaps();
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[1].LapNumber, 2);
    EXPECT_NEAR(laps[1].LapTime, 4.5, 1e-3);
    EXPECT_NEAR(laps[1].TotalTime, 7.5, 1e-3);
    EXPECT_NEAR(stopwatch->GetFastestLapTime(), 3, 1e-3);
    EXPECT_NEAR(stopwatch->GetSlowestLapTime(), 4.5, 1e-3);
    EXPECT_NEAR(stopwatch->GetAverageLapTime(), 3.75, 1e-3);

    // A lap asked for during a pause is ignored, and after a reset the numbering begins at 1
    // again.
    stopwatch->Pause();
    stopwatch->RecordLap();
    EXPECT_EQ(stopwatch->LapCount(), 2);
    stopwatch->Reset();
    stopwatch->Start();
    stage.Run(1s);
    stopwatch->RecordLap();
    EXPECT_EQ(stopwatch->GetLaps().front().LapNumber, 1);
}

TEST_F(BasicStopwatch, ARestartBeginsTheCurrentLapAgain) {
    Activate();
    stage.Run(4s);
    stopwatch->RecordLap();
    stopwatch->Stop();
    stopwatch->Start();
    stage.Run(1s);
    EXPECT_NEAR(stopwatch->CurrentLapTime(), 1, 0.05) << "not the time since the lap before the stop";
    stopwatch->RecordLap();
    EXPECT_GT(stopwatch->GetLaps().back().LapTime, 0);

    stopwatch->SetLapsEnabled(false);
    EXPECT_TRUE(stopwatch->IsStopped());
    EXPECT_EQ(stopwatch->GetFormattedTime(false, false), "00:00");
    EXPECT_EQ(stopwatch->LapCount(), 2) << "the laps stay";
    EXPECT_EQ(stopwatch->CurrentLapTime(), 0);
    stopwatch->Start();
    stage.Run(2s);
    stopwatch->RecordLap();
    EXPECT_EQ(stopwatch->LapCount(), 2) << "laps are off";
}

TEST_F(BasicStopwatch, TheMaximumIsReachedOnceUntilTheTimeIsBackInside) {
    // A negative maximum becomes 0, which stands for no limit.
    stopwatch->SetMaxTime(-5);
    EXPECT_EQ(stopwatch->MaxTime(), 0);
    stopwatch->SetMaxTime(10);
    Activate();
    stage.Run(12s);
    EXPECT_EQ(maxima, 1);
    EXPECT_TRUE(stopwatch->IsRunning());
    // Going back to 2 arms the maximum again, and 9 more seconds lead to 11, past the limit of 10.
    SetElapsed(2);
    stage.Run(9s);
    EXPECT_EQ(maxima, 2);

    stopwatch->SetAutoStopAtMax(true);
    stopwatch->Reset();
    stopwatch->Start();
    stage.Run(11s);
    EXPECT_EQ(maxima, 3);
    EXPECT_TRUE(stopwatch->IsStopped());
    // The run lasts 11 seconds, but the stop holds the time at the maximum.
    EXPECT_NEAR(stopwatch->ElapsedTime(), 10, 0.05);
}

TEST_F(BasicStopwatch, FormatsItsTime) {
    Activate();
    stopwatch->Pause();
    struct Case {
        float seconds;
        bool hours, milliseconds;
        const char* shown;
    };
    // Hundredths are cut, not rounded: 65.237 shows .23. Without the hours flag whole days drop
    // out, so 88200 seconds, or 24 h 30 min, shows 30:00; with it the hours go past 24, and 90000
    // shows 25.
    for (auto [seconds, hours, milliseconds, shown] :
         {Case{65.237f, false, true, "01:05.23"}, Case{3723.4f, false, true, "01:02:03.40"},
          Case{59, false, false, "00:59"}, Case{88200, false, false, "30:00"}, Case{5, true, false, "00:00:05"},
          Case{90000, true, true, "25:00:00.00"}}) {
        SetElapsed(seconds);
        EXPECT_EQ(stopwatch->GetFormattedTime(hours, milliseconds), shown);
    }
    SetElapsed(3);
    EXPECT_EQ(stopwatch->GetDebugInfo(), "BasicStopwatchInput: 00:03.00 | State: Paused | Laps: 0 | MaxTime: None");
}

}  // namespace
}  // namespace atrium::timers
