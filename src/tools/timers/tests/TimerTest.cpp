#include <gmock/gmock.h>

#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"

namespace atrium::timers {
namespace {

using namespace test;

TEST(Timer, CountdownExpiresOnceWithItsAlarm) {
    Stage stage;
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(2.f, "Egg");
    int alarms = 0;
    std::vector<TimerState> states;
    countdown->OnAlarm.Add([&] { ++alarms; });
    countdown->OnStateChanged.Add([&](TimerState state) { states.push_back(state); });
    countdown->Start();
    stage.Run(1s);
    EXPECT_NEAR(countdown->RemainingTime(), 1, 0.05);
    stage.Run(2s);
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(countdown->State(), TimerState::Expired);
    EXPECT_EQ(countdown->RemainingTime(), 0);
    EXPECT_EQ(states, (std::vector{TimerState::Running, TimerState::Stopped, TimerState::Expired}));
}

}  // namespace
}  // namespace atrium::timers
