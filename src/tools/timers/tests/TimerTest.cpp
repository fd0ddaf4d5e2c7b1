/*
 * Checks the timers, the manager that updates them and the event system that passes on their
 * changes, all on simulated time. The manager creates and registers a timer, which then moves on
 * while the stage runs. The event system gathers state changes into batches unless batching is
 * switched off, but delivers alarms at once. The manager and the event system are shared
 * instances, so a test builds its Stage before it reaches for them. The tests own their timers,
 * and destroying one also takes it out of the manager.
 */
#include <gmock/gmock.h>

#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerManager.h"

namespace atrium::timers {
namespace {

using namespace test;
using testing::ElementsAre;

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
    // Three seconds in all for a two second countdown, so a second alarm would have time to come.
    stage.Run(2s);
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(countdown->State(), TimerState::Expired);
    EXPECT_EQ(countdown->RemainingTime(), 0);
    EXPECT_NEAR(countdown->Progress(), 1, 0.02);
    // An expiry passes through Stopped on its way to Expired, so a handler that acts on Stopped
    // also runs when a countdown runs out.
    EXPECT_EQ(states, (std::vector{TimerState::Running, TimerState::Stopped, TimerState::Expired}));

    countdown->Start();
    EXPECT_TRUE(stage.log.Has("CountdownTimer Egg: Cannot start expired timer. Reset first."));
    EXPECT_EQ(countdown->State(), TimerState::Expired);
    countdown->Reset();
    countdown->Start();
    EXPECT_EQ(countdown->State(), TimerState::Running);
    EXPECT_NEAR(countdown->RemainingTime(), 2, 0.001);
}

TEST(Timer, PauseContinuesAndStopStartsAgain) {
    Stage stage;
    auto stopwatch = TimerManager::Instance()->CreateStopwatchTimer();
    EXPECT_EQ(stopwatch->TimerName(), "StopwatchTimer");
    stopwatch->Start();
    stage.Run(2s);
    stopwatch->Pause();
    stage.Run(5s);
    // A start after a pause goes on from 2 seconds. The five paused seconds don't count, so one
    // more second makes 3.
    stopwatch->Start();
    stage.Run(1s);
    EXPECT_NEAR(stopwatch->TotalTime(), 3, 0.05);
    stopwatch->Stop();
    EXPECT_NEAR(stopwatch->TotalTime(), 3, 0.05);
    // After a stop the total could still be read, but this start begins at zero, unlike the one
    // after the pause.
    stopwatch->Start();
    stage.Run(1s);
    EXPECT_NEAR(stopwatch->TotalTime(), 1, 0.05);

    // It stops by itself at 99:59.
    stopwatch->SetElapsedTime(5998.5f);
    stage.Run(1s);
    EXPECT_EQ(stopwatch->State(), TimerState::Stopped);
    EXPECT_NEAR(stopwatch->TotalTime(), 5999, 0.05);
}

TEST(Timer, SetTimeStartsAfreshAfterAStop) {
    Stage stage;
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(60.f);
    int resets = 0;
    countdown->OnReset.Add([&] { ++resets; });
    countdown->Start();
    stage.Run(20s);
    countdown->Stop();
    // The twenty seconds that the stop kept would otherwise eat into the new time, or refuse it altogether.
    countdown->SetTime(10.f);
    EXPECT_EQ(resets, 1);
    EXPECT_NEAR(countdown->RemainingTime(), 10, 0.001);
    countdown->Start();
    EXPECT_EQ(countdown->State(), TimerState::Running);

    // The timer is running here: setting a time stops it, and -30 becomes 30.
    countdown->SetTime(TimeSpan::FromSeconds(-30));
    EXPECT_TRUE(stage.log.Has("CountdownTimer: Cannot set negative time. Using absolute value."));
    EXPECT_EQ(countdown->State(), TimerState::Stopped);
    EXPECT_NEAR(countdown->RemainingTime(), 30, 0.001);

    auto zero = TimerManager::Instance()->CreateCountdownTimer(0.f);
    // With nothing to count the start is refused, and the timer stays Stopped rather than going to
    // Expired.
    zero->Start();
    EXPECT_EQ(zero->State(), TimerState::Stopped);
}

TEST(Timer, LapsCountFromTheLastLapEvenAfterARestart) {
    Stage stage;
    auto laps = TimerManager::Instance()->CreateLapTimer("Laps");
    // On an idle timer this adds no lap. The lookups below must then answer with nothing instead
    // of failing on the empty list.
    laps->RecordLap();
    EXPECT_TRUE(stage.log.Has("LapTimer Laps: Cannot record lap when timer is not running"));
    EXPECT_FALSE(laps->GetFastestLap());
    EXPECT_EQ(laps->FormatLapTime(1), "");

    laps->Start();
    // The laps last 3, 1 and 3 seconds, 7 in all.
    stage.Run(3s);
    laps->RecordLap();
    stage.Run(1s);
    laps->RecordLap();
    stage.Run(3s);
    laps->RecordLap();
    ASSERT_EQ(laps->LapCount(), 3);
    // The first lap has no lap before it, so it is measured from the start and equals the total.
    EXPECT_EQ(laps->GetLap(1)->LapTime, laps->GetLap(1)->TotalTime);
    EXPECT_EQ(laps->GetFastestLap()->LapNumber, 2);
    // Of two equal laps, the earlier one counts.
    EXPECT_EQ(laps->GetSlowestLap()->LapNumber, 1);
    LapStatistics statistics = laps->GetStatistics();
    EXPECT_EQ(statistics.TotalLaps, 3);
    EXPECT_NEAR(statistics.AverageLapTime.TotalSeconds(), 7.0 / 3, 0.03);

    laps->Stop();
    // The restart sets the clock to zero but keeps the three laps. The next lap must be measured
    // from that zero: against the old mark at 7 seconds it would come out as 1 - 7 = -6.
    laps->Start();
    stage.Run(1s);
    laps->RecordLap();
    EXPECT_NEAR(laps->GetLap(4)->LapTime.TotalSeconds(), 1, 0.03);
    EXPECT_EQ(laps->LapCount(), 4);

    // Unlike the stop and restart above, a reset clears the laps.
    laps->Reset();
    EXPECT_EQ(laps->LapCount(), 0);
    EXPECT_EQ(laps->GetStatistics().TotalLaps, 0);
}

TEST(Timer, FormatsMinutesAndSeconds) {
    Stage stage;
    struct Case {
        float seconds;
        const char* short_;
        const char* withHours;
    };
    // 3725 seconds are 1 h 2 min 5 s, and the short form drops the hour instead of showing 62
    // minutes. 59.9996 rounds to 60.000 at the millisecond, so it carries into the minute. 90061
    // seconds are a day, an hour, a minute and a second, and both forms drop the day.
    for (const Case& c : {Case{3725, "02:05", "01:02:05"}, Case{59.9996f, "01:00", "00:01:00"},
                          Case{0, "00:00", "00:00:00"}, Case{90061, "01:01", "01:01:01"}}) {
        EXPECT_EQ(Timer::FormatTime(c.seconds), c.short_) << c.seconds;
        EXPECT_EQ(Timer::FormatTimeWithHours(c.seconds), c.withHours) << c.seconds;
    }
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    // Half a millisecond rounds away from zero, to 1 ms here and to -1 ms below.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0005).ticks, TimeSpan::kTicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.0005).ticks, -TimeSpan::kTicksPerMillisecond);
}

// The manager.

TEST(TimerManager, KeepsAHundredTimersAndFindsThem) {
    Stage stage;
    Ref<TimerManager> manager = TimerManager::Instance();
    std::vector<std::unique_ptr<Timer>> timers;
    for (int i = 0; i < 99; ++i) timers.push_back(manager->CreateStopwatchTimer("Plain"));
    // The hundredth timer, which fills the manager. The countdown after it is still created, but
    // not registered.
    timers.push_back(manager->CreateLapTimer("Laps"));
    auto refused = manager->CreateCountdownTimer(5.f, "Late");
    EXPECT_TRUE(stage.log.Has("TimerManager: Maximum concurrent timers (100) reached"));
    EXPECT_EQ(manager->ActiveTimerCount(), 100);
    EXPECT_FALSE(manager->IsRegistered(refused.get()));

    manager->RegisterTimer(timers[0].get());
    EXPECT_EQ(stage.log.Count("TimerManager: Timer Plain is already registered"), 1);
    EXPECT_EQ(manager->FindTimersByName("Laps").size(), 1u);
    // Names are matched with their case.
    EXPECT_EQ(manager->FindTimersByName("laps").size(), 0u);
    // A LapTimer is also found as a StopwatchTimer, hence 99 + 1.
    EXPECT_EQ(manager->FindTimersByType<StopwatchTimer>().size(), 100u);
    EXPECT_EQ(manager->FindTimersByType<LapTimer>().size(), 1u);

    // A timer that is gone makes room.
    timers.pop_back();
    // A timer that was refused for lack of room can be registered later by hand.
    manager->RegisterTimer(refused.get());
    EXPECT_TRUE(manager->IsRegistered(refused.get()));

    // Zero is raised to the shortest interval, a hundredth of a second.
    manager->SetUpdateInterval(0);
    EXPECT_FLOAT_EQ(manager->UpdateInterval(), 0.01f);
}

TEST(TimerManager, ASlowPassHalvesTheRateOnlyAboveFiftyTimers) {
    // One count on either side of the limit. Both get a Stage of their own, so the log starts
    // empty for the second round.
    for (const int count : {50, 51}) {
        Stage stage;
        Ref<TimerManager> manager = TimerManager::Instance();
        // Switched off first, so that finding it on again below shows that the slow pass did it.
        TimerEventSystem::Instance()->SetBatchingMode(false);
        std::vector<std::unique_ptr<StopwatchTimer>> timers;
        for (int i = 0; i < count; ++i) timers.push_back(manager->CreateStopwatchTimer());
        // A handler that takes 3 ms of the pass.
        auto slow = manager->CreateCountdownTimer(0.5f);
        // The countdown counts as well, so one stopwatch goes to bring the total back to count.
        timers.pop_back();
        // Moving the simulated clock inside the handler makes the pass look slow without any real
        // waiting.
        slow->OnAlarm.Add([&] { stage.clock->Advance(0.003); });
        slow->Start();
        stage.Run(1s);
        EXPECT_TRUE(TimerEventSystem::Instance()->BatchingEnabled()) << count;
        // With 51 timers the interval doubles from 0.01 to 0.02 seconds, which is 50 Hz. With 50
        // it stays, although batching is turned on in both cases.
        EXPECT_FLOAT_EQ(manager->UpdateInterval(), count > 50 ? 0.02f : 0.01f) << count;
        EXPECT_EQ(stage.log.Count("Reduced update frequency to 50Hz"), count > 50 ? 1 : 0) << count;
    }
}

TEST(TimerManager, AHandlerThatUnregistersTimersSkipsNobodyElse) {
    Stage stage;
    Ref<TimerManager> manager = TimerManager::Instance();
    auto a = manager->CreateCountdownTimer(0.1f, "A");
    auto b = manager->CreateCountdownTimer(0.1f, "B");
    auto c = manager->CreateCountdownTimer(0.1f, "C");
    // C is updated first; its alarm takes A and B away, and destroys B.
    c->OnAlarm.Add([&] {
        manager->UnregisterTimer(a.get());
        // A leaves by a call and B by its destruction, both in the middle of the update pass. The
        // manager must not touch B again after this.
        b.reset();
    });
    // B is left idle, as it serves only to be destroyed during the pass.
    for (Timer* timer : {a.get(), c.get()}) timer->Start();
    stage.Run(1s);
    EXPECT_EQ(c->State(), TimerState::Expired);
    EXPECT_EQ(a->State(), TimerState::Running);  // no longer updated, so it never expires
    EXPECT_THAT(stage.log.Errors(), testing::IsEmpty());
}

// The event system.

class Listener : public Object {
public:
    // Only the type is kept, in the order of arrival, which is what the tests compare.
    void Hear(const TimerEvent& event) { heard.push_back(event.EventType); }
    std::vector<TimerEventType> heard;
};

TEST(TimerEventSystem, BatchesEverythingButAlarms) {
    Stage stage;
    Ref<TimerEventSystem> events = TimerEventSystem::Instance();
    Listener listener;
    for (TimerEventType type : {TimerEventType::StateChanged, TimerEventType::AlarmTriggered}) {
        events->Subscribe(type, {&listener, &Listener::Hear});
    }
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(0.05f);
    countdown->Start();
    // The change to Running has been published by now, but it waits in its batch.
    EXPECT_THAT(listener.heard, testing::IsEmpty());
    // The alarm comes before the state changes that wait for their batch.
    stage.RunUntil([&] { return !listener.heard.empty(); }, 1s);
    EXPECT_THAT(listener.heard, ElementsAre(TimerEventType::AlarmTriggered));
    stage.Run(0.2s);
    EXPECT_THAT(listener.heard, ElementsAre(TimerEventType::AlarmTriggered, TimerEventType::StateChanged,
                                            TimerEventType::StateChanged));
}

TEST(TimerEventSystem, WhatAHandlerPublishesDuringItsBatchComesNext) {
    Stage stage;
    Ref<TimerEventSystem> events = TimerEventSystem::Instance();
    auto timer = TimerManager::Instance()->CreateStopwatchTimer();
    int heard = 0;
    Listener owner;
    events->Subscribe(TimerEventType::StateChanged, {&owner, [&](const TimerEvent&) {
                                                         // Pausing publishes another state change while the
                                                         // first is being delivered. The count keeps the
                                                         // handler from pausing again when that one arrives,
                                                         // so exactly two are heard.
                                                         if (++heard == 1) timer->Pause();
                                                     }});
    timer->Start();
    stage.Run(0.5s);
    EXPECT_EQ(heard, 2);
    // The second event must have been delivered too, not left waiting in the queue.
    EXPECT_EQ(events->Batcher().PendingCount(TimerEventType::StateChanged), 0);
}

TEST(TimerEventSystem, ATimersHandlerHearsAllAndGoesWithIt) {
    Stage stage;
    Ref<TimerEventSystem> events = TimerEventSystem::Instance();
    // Without batching an event is delivered within the call that causes it, so the checks can
    // follow without running the stage.
    events->SetBatchingMode(false);
    Ref<TimerManager> manager = TimerManager::Instance();
    auto first = manager->CreateStopwatchTimer("First");
    auto second = manager->CreateStopwatchTimer("Second");
    Listener listener, earlier;
    stage.log.ExpectException("clumsy");
    events->Subscribe(TimerEventType::StateChanged, {&earlier, &Listener::Hear});
    // Tying the handler to a timer sets how long it lives, not what it hears: it also gets the
    // changes of the second timer.
    events->Subscribe(*first, TimerEventType::StateChanged, {&listener, &Listener::Hear});
    events->Subscribe(TimerEventType::StateChanged,
                      {&listener, [](const TimerEvent&) { throw std::runtime_error("clumsy"); }});
    second->Start();
    EXPECT_EQ(listener.heard.size(), 1u);
    // The last subscriber is called first; its throw is logged and the others are still called.
    EXPECT_EQ(earlier.heard.size(), 1u);
    EXPECT_TRUE(stage.log.Has("Error in timer event handler for StateChanged: clumsy"));

    manager->UnregisterTimer(first.get());
    second->Pause();
    // Unregistering the first timer took the tied handler away, so the pause of the second no
    // longer reaches it.
    EXPECT_EQ(listener.heard.size(), 1u);
    // Of three subscriptions the plain one and the throwing one remain; a throw does not remove a
    // handler.
    EXPECT_EQ(events->SubscriberCount(TimerEventType::StateChanged), 2);
}

TEST(TimerEventSystem, LimitsItsSettings) {
    Stage stage;
    Ref<TimerEventSystem> events = TimerEventSystem::Instance();
    // Zero is raised to the smallest useful value: one event per batch here, and a hundredth of a
    // second for the interval below.
    events->SetMaxBatchSize(0);
    events->SetBatchInterval(0);
    EXPECT_EQ(events->Batcher().MaxBatchSize(), 1);
    EXPECT_FLOAT_EQ(events->Batcher().BatchInterval(), 0.01f);
}

TEST(TimerManager, StopsItsTimersWhenItGoes) {
    Stage stage;
    auto timer = TimerManager::Instance()->CreateStopwatchTimer();
    timer->Start();
    std::vector<TimerState> states;
    // Added after the start, so the change to Running isn't in the list and the one entry has to
    // come from the manager's end.
    timer->OnStateChanged.Add([&](TimerState state) { states.push_back(state); });
    TimerManager::Instance()->GetNode().Destroy();
    // Destroy takes effect with the next frame. The test still owns the timer, which outlives its
    // manager and must not stay Running with nothing left to update it.
    stage.Step();
    EXPECT_THAT(states, ElementsAre(TimerState::Stopped));
    EXPECT_TRUE(stage.log.Has("TimerManager cleaned up"));
}

}  // namespace
}  // namespace atrium::timers
