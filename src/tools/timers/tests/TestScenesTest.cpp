/*
 * Runs two example components, TimerTester and MockProviderExample, and checks them through their
 * log lines, a status text and the manager's count of timers. Both tests end by destroying the
 * component's node and expect that count to be zero, so a timer left behind makes them fail.
 */
#include <gmock/gmock.h>

#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::timers {
namespace {

using namespace test;

TEST(TimerExamples, TheTesterHearsItsCountdownBothWaysAndCleansUp) {
    Stage stage;
    auto& tester = scene::Node::Create("Tester").Add<TimerTester>();
    // Must be set before the first step, which already starts the timer with it.
    tester.countdownDuration = 2;
    stage.Step();
    EXPECT_TRUE(stage.log.Has("✓ Timer started. State: Running"));
    EXPECT_THAT(tester.currentStatus, testing::StartsWith("Running | 2.0s remaining"));
    stage.Run(3s);
    EXPECT_EQ(stage.log.Count("🚨 ALARM! Timer expired (Direct Callback)"), 1);
    EXPECT_EQ(stage.log.Count("🚨 ALARM EVENT! Source: TestCountdownTimer"), 1);
    EXPECT_THAT(tester.currentStatus, testing::StartsWith("Expired | 0.0s remaining | 100.0% complete"));

    tester.ResumeTimer();
    // The line is logged although the timer refuses, so the state below is what tells whether it
    // resumed.
    EXPECT_TRUE(stage.log.Has("Timer resumed"));
    EXPECT_EQ(tester.TestTimer()->State(), TimerState::Expired) << "an expired countdown refuses to start";

    tester.TestPerformance();
    EXPECT_EQ(TimerManager::Instance()->ActiveTimerCount(), 11);
    stage.Run(2.5s);
    EXPECT_TRUE(stage.log.Has("=== Performance Results ==="));
    // Destroyed at once rather than with a later frame, because the count is read on the next
    // line.
    tester.GetNode().DestroyNow();
    EXPECT_EQ(TimerManager::Instance()->ActiveTimerCount(), 0);
    EXPECT_TRUE(stage.log.Has("Timer tests cleaned up"));
}

TEST(TimerExamples, TheMockProviderGivesBackWhatItMade) {
    Stage stage;
    auto& example = scene::Node::Create("Example").Add<MockProviderExample>();
    stage.Step();
    EXPECT_TRUE(stage.log.Has("Mock provider managing 3 active timers"));
    EXPECT_TRUE(stage.log.Has("After cleanup: 0 active timers remaining"));
    // The first step has already made three timers and cleaned them up, so the total is 3 and not
    // 6.
    example.CreateTestTimers();
    EXPECT_TRUE(stage.log.Has("Created 3 test timers. Total active: 3"));
    stage.Step(3);
    example.GetNode().DestroyNow();
    EXPECT_EQ(TimerManager::Instance()->ActiveTimerCount(), 0);
}

}  // namespace
}  // namespace atrium::timers
