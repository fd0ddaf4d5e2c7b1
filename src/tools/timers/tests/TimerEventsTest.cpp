/*
 * Checks how BasicTimerEvents turns the life of a timer into named events. The fixture subscribes
 * to the component and appends the names to one list, so the tests compare order as well as
 * number. A test creates a timer, hands it over with OnTimerCreated and a mode number, and then
 * lets Run step the stage and pass the timer on frame by frame. Mode 0 goes with countdowns, mode
 * 1 with stopwatches, and mode 2 stands for one that raises nothing here.
 */
#include <gmock/gmock.h>

#include "tests/stage/Stage.h"
#include "tools/timers/common/TimerUiModels.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/events/BasicTimerEvents.h"

namespace atrium::timers {
namespace {

using namespace test;
using testing::ElementsAre;

/// The events component under a tool that calls it every frame, and what it raised, in order.
class TimerEvents : public testing::Test {
protected:
    TimerEvents() : events(scene::Node::Create("Tool").Add<BasicTimerEvents>()) {
        events->OnCountdownStarted.Add([this] { raised.push_back("started"); });
        // The time left is kept in a list of its own, so that the names in raised can be compared
        // without it.
        events->OnCountdownWarning.Add([this](float left) {
            raised.push_back("warning");
            warnings.push_back(left);
        });
        events->OnCountdownFinished.Add([this] { raised.push_back("finished"); });
        events->OnAlarmTriggered.Add([this](Timer*) { raised.push_back("alarm"); });
        events->OnStopwatchStarted.Add([this] { raised.push_back("stopwatch started"); });
        events->OnStopwatchStopped.Add([this] { raised.push_back("stopwatch stopped"); });
        events->OnLapRecorded.Add([this](int number, float) { raised.push_back(fmt::format("lap {}", number)); });
        // The two Unity events are counted apart; in raised they would double the entries for the
        // same alarm and finish.
        events->onAlarmTriggeredUnity.Add([this] { ++sceneAlarms; });
        events->onCountdownFinishedUnity.Add([this] { ++sceneFinishes; });
    }

    /// Frames of the tool, each of which hands the timer to the component.
    void Run(Timer& timer, int mode, Duration duration) {
        // The end is fixed on entry and the clock moves with stage.Step, so without the step the
        // loop would not finish. The step comes first, so the component sees the timer as this
        // frame left it. Whole frames are run, so the time may overshoot the duration by part of a
        // frame.
        for (double end = Time::Now() + duration.count(); Time::Now() < end;) {
            stage.Step();
            events->OnTimerUpdate(&timer, mode);
        }
    }
    std::vector<std::string> Raised(std::string_view kind) const {
        std::vector<std::string> found;
        for (const std::string& each : raised)
            if (each == kind) found.push_back(each);
        return found;
    }

    // Must stay above events, whose initializer already creates a node.
    Stage stage;
    Ref<BasicTimerEvents> events;
    std::vector<std::string> raised;
    std::vector<float> warnings;
    int sceneAlarms = 0, sceneFinishes = 0;
};

TEST_F(TimerEvents, OneExpiryFinishesAndRingsOnce) {
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(30.f, "Quiz");
    events->OnTimerCreated(countdown.get(), 0);
    countdown->Start();
    // One second more than the countdown needs, which gives a second finish or alarm the chance to
    // show.
    Run(*countdown, 0, 31s);
    EXPECT_THAT(raised, ElementsAre("started", "warning", "finished", "alarm"));
    ASSERT_EQ(warnings.size(), 1u);
    // The warning comes in the first frames below 11 seconds left, so a value such as 10.98 is
    // expected, not exactly 10.
    EXPECT_LT(warnings[0], 11);
    EXPECT_GT(warnings[0], 10.8f);
    EXPECT_EQ(sceneAlarms, 1);
    EXPECT_EQ(sceneFinishes, 1);

    // The next run finishes once again.
    raised.clear();
    // An expired countdown refuses to start, so the reset has to come first. The component must
    // forget along with it that it has already warned and finished.
    countdown->Reset();
    countdown->Start();
    Run(*countdown, 0, 31s);
    EXPECT_THAT(raised, ElementsAre("started", "warning", "finished", "alarm"));
}

TEST_F(TimerEvents, WithoutUniversalEventsOnlyTheAlarmsFinishRemains) {
    // Set before the timer is handed over. The alarm event then drops out of the list, while the
    // finish that the alarm causes stays.
    events->enableUniversalEvents = false;
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(2.f, "Egg");
    events->OnTimerCreated(countdown.get(), 0);
    countdown->Start();
    Run(*countdown, 0, 3s);
    EXPECT_THAT(raised, ElementsAre("started", "warning", "finished"));
}

TEST_F(TimerEvents, WarningsRepeatByTheIntervalAndAfterAPause) {
    events->enableWarningRepeats = true;
    // The first warning comes at about 10.98 seconds left and the second five seconds later, at
    // about 5.97. A third would be due near 0.96, but the run ends with 4 seconds left.
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(14.f, "Quiz");
    events->OnTimerCreated(countdown.get(), 0);
    countdown->Start();
    Run(*countdown, 0, 10s);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NEAR(warnings[0], 10.98, 0.03);
    EXPECT_LE(warnings[1], warnings[0] - 5);
    // The repeat may come late by a frame or so, since the interval is checked only when an update
    // arrives.
    EXPECT_GT(warnings[1], warnings[0] - 5.03f);

    // With the repeats off, a third warning has to come from the pause and not from the interval.
    events->enableWarningRepeats = false;
    countdown->Pause();
    Run(*countdown, 0, 1s);
    countdown->Start();
    Run(*countdown, 0, 0.1s);
    EXPECT_EQ(warnings.size(), 3u) << "a pause starts the warnings over";
}

TEST_F(TimerEvents, ATimerThatRunsAlreadyStartsLateAndOtherModesStayQuiet) {
    auto stopwatch = TimerManager::Instance()->CreateLapTimer("Laps");
    // Started before the component knows the timer, so the change to Running goes unheard and the
    // start has to be noticed from the timer's state.
    stopwatch->Start();
    events->OnTimerCreated(stopwatch.get(), 1);
    Run(*stopwatch, 1, 0.1s);
    EXPECT_THAT(raised, ElementsAre("stopwatch started"));
    stopwatch->RecordLap();
    Run(*stopwatch, 1, 0.05s);
    // The laps fall at about 0.10, 0.15 and 0.35 seconds. This one follows the first by 0.05
    // seconds, which is too soon, and raises no event. The timer still counts it, so the next
    // event says lap 3.
    stopwatch->RecordLap();
    Run(*stopwatch, 1, 0.2s);
    stopwatch->RecordLap();
    EXPECT_THAT(raised, ElementsAre("stopwatch started", "lap 1", "lap 3"));
    // No update follows before the check, so the stop must be reported by the call itself.
    stopwatch->Stop();
    EXPECT_EQ(raised.back(), "stopwatch stopped");

    raised.clear();
    auto players = TimerManager::Instance()->CreateStopwatchTimer("Player");
    // The same kind of timer as a stopwatch, but in mode 2: start, frames and pause raise nothing.
    events->OnTimerCreated(players.get(), 2);
    players->Start();
    Run(*players, 2, 0.5s);
    players->Pause();
    EXPECT_THAT(raised, testing::IsEmpty());
    // Updates of another timer or mode are not this one's.
    events->OnTimerUpdate(stopwatch.get(), 2);
    events->OnTimerUpdate(players.get(), 1);
    EXPECT_THAT(raised, testing::IsEmpty());
}

TEST_F(TimerEvents, ConfigurationsOfTheRightKindApply) {
    events->ConfigureForMode(
        1, StopwatchEventConfig{.EnableLapEvents = false, .EnableLifecycleEvents = true, .MinimumLapInterval = 0.5f});
    EXPECT_TRUE(events->enableStopwatchEvents);
    EXPECT_EQ(events->minimumLapInterval, 0.5f);
    // A stopwatch configuration for the countdown mode and an empty std::any for the stopwatch
    // mode must both be ignored without a throw. Had this one been applied, the stopwatch events
    // would now be off.
    events->ConfigureForMode(0, StopwatchEventConfig{.EnableLifecycleEvents = false});
    events->ConfigureForMode(1, std::any());
    EXPECT_TRUE(events->enableStopwatchEvents);
    events->ConfigureForMode(0, CountdownEventConfig{.WarningThreshold = 9});
    EXPECT_EQ(events->countdownWarningThreshold, 9);

    // The switch is read as the timer arrives: switched off later, the countdown's alarm is still heard but finishes
    // nothing; the alarm itself belongs to no mode.
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(1.f, "Egg");
    events->OnTimerCreated(countdown.get(), 0);
    events->enableCountdownEvents = false;
    countdown->Start();
    Run(*countdown, 0, 2s);
    EXPECT_THAT(raised, ElementsAre("alarm"));
    // Letting go of the timer sets the mode back to -1 but leaves the switches alone: the text
    // below still shows the countdown events off and the stopwatch events on, as set above.
    events->OnTimerDestroyed();
    EXPECT_FALSE(events->IsActive());
    EXPECT_EQ(events->GetDebugInfo(),
              "BasicTimerEvents | Active: False | Mode: -1 | Timer: null | CountdownEvents: False | StopwatchEvents: "
              "True");
}

}  // namespace
}  // namespace atrium::timers
