/*
 * Two scene components exercise the timers by hand and report through the log. The first owns a
 * mock provider and passes its own frame updates to the timers in the provider's list, since
 * nothing else would move them on. The second takes a countdown from the shared manager, listens
 * to it both directly and through the event system, and exposes controls that do nothing while
 * there is no test timer. Both own their timers through unique pointers, so teardown first takes a
 * timer off the provider's or manager's list and only then releases it.
 */
#include <fmt/format.h>

#include "platform/base/EnumNames.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::timers {

// The mock provider.

void MockProviderExample::TestMockProvider() {
    Log::Info("=== Mock Provider Example ===");
    // A new provider replaces an earlier one, so the counts logged below start from an empty list:
    // three after the creations, none after the disposals.
    _mockProvider = std::make_unique<MockPanelTimerProvider>();
    auto countdown = _mockProvider->CreateCountdownTimer(TimeSpan::FromSeconds(testCountdownSeconds), "TestCountdown");
    Log::Info("Created countdown timer: {} with {}s", countdown->TimerName(), testCountdownSeconds);
    Log::Info("Initial time: {}s", countdown->InitialTime().TotalSeconds());
    Log::Info("Remaining time: {}s", countdown->RemainingTime());
    auto stopwatch = _mockProvider->CreateStopwatchTimer("TestStopwatch");
    Log::Info("Created stopwatch timer: {}", stopwatch->TimerName());
    auto laps = _mockProvider->CreateLapTimer("TestLapTimer");
    Log::Info("Created lap timer: {}", laps->TimerName());
    Log::Info("Mock provider managing {} active timers", _mockProvider->GetActiveTimers().size());
    Log::Info("Starting countdown timer...");
    countdown->Start();
    Log::Info("Countdown state: {}", EnumName(countdown->State()));
    Log::Info("Starting stopwatch timer...");
    stopwatch->Start();
    Log::Info("Stopwatch elapsed: {}s", stopwatch->ElapsedTime());
    Log::Info("Disposing timers...");
    // Disposing takes a timer off the provider's list and leaves the object alone. The local
    // unique pointers still own the three timers and free them when the method returns.
    _mockProvider->DisposeTimer(countdown.get());
    _mockProvider->DisposeTimer(stopwatch.get());
    _mockProvider->DisposeTimer(laps.get());
    Log::Info("After cleanup: {} active timers remaining", _mockProvider->GetActiveTimers().size());
    Log::Info("=== Mock Provider Example Complete ===");
}

// Makes the provider on demand, so it also works before the example has run. The timers are kept
// in _timers, so the logged total grows with repeated calls: 3 after the first on an empty
// provider, 6 after the second.
void MockProviderExample::CreateTestTimers() {
    if (!_mockProvider) _mockProvider = std::make_unique<MockPanelTimerProvider>();
    _timers.push_back(_mockProvider->CreateCountdownTimer(TimeSpan::FromMinutes(1), "OneMinute"));
    _timers.push_back(_mockProvider->CreateStopwatchTimer("TestWatch"));
    _timers.push_back(_mockProvider->CreateLapTimer("LapTest"));
    Log::Info("Created 3 test timers. Total active: {}", _mockProvider->GetActiveTimers().size());
}

void MockProviderExample::OnUpdate() {
    // No manager drives these.
    if (!_mockProvider) return;
    // A timer advances here only while it is on the provider's list; once disposed of it gets no
    // more frames, even if its owner still holds it.
    for (const Ref<Timer>& timer : _mockProvider->GetActiveTimers())
        if (timer) timer->FrameUpdate();
}

void MockProviderExample::OnDestroy() {
    if (!_mockProvider) return;
    for (const Ref<Timer>& timer : _mockProvider->GetActiveTimers())
        if (timer) _mockProvider->DisposeTimer(timer.Get());
    // This comes last because _timers owns the objects: the provider is handed raw pointers above,
    // and they must still point at live timers.
    _timers.clear();
}

// The timer tester.

void TimerTester::OnStart() {
    // With the flag off there is no test timer and no subscription. The control methods then
    // return at once, OnUpdate reports that no timer is active, and TestPerformance still works
    // because it fetches the manager itself.
    if (!autoStartTests) return;
    Log::Info("=== Starting Timer System Tests ===");
    Ref<TimerManager> manager = TimerManager::Instance();
    manager->SetDebugLogging(enableDebugLogging);
    manager->SetPerformanceMonitoring(true);

    Log::Info("Test 1: Creating countdown timer with {} seconds", countdownDuration);
    _testTimer = manager->CreateCountdownTimer(countdownDuration, "TestCountdownTimer");
    if (_testTimer) {
        Log::Info("✓ CountdownTimer created successfully: {}", _testTimer->TimerName());
        Log::Info("  Initial time: {}s", _testTimer->InitialTime().TotalSeconds());
        Log::Info("  Remaining time: {}s", _testTimer->RemainingTime());
    } else {
        Log::Error("✗ Failed to create CountdownTimer");
    }

    if (!_testTimer) {
        Log::Error("Cannot test events: testTimer is null");
    } else {
        Log::Info("Test 2: Subscribing to timer events");
        _testTimer->OnAlarm.Add(this, &TimerTester::_onAlarm);
        _testTimer->OnStateChanged.Add(this, &TimerTester::_onStateChanged);
        _testTimer->OnReset.Add(this, &TimerTester::_onReset);
        // The same happenings are heard a second time through the event system, so one alarm can
        // give two log lines, told apart by their endings. These subscriptions name an event type
        // and no timer, which is why the handlers print the event's source.
        Ref<TimerEventSystem> events = TimerEventSystem::Instance();
        events->Subscribe(TimerEventType::AlarmTriggered, {this, &TimerTester::_onAlarmEvent});
        events->Subscribe(TimerEventType::StateChanged, {this, &TimerTester::_onStateEvent});
        events->Subscribe(TimerEventType::TimeUpdated, {this, &TimerTester::_onTimeEvent});
        // OnDestroy relies on this flag to know whether there are handlers to take off.
        _hasSubscribedToEvents = true;
        Log::Info("✓ Event subscriptions completed");
    }

    if (!_testTimer) {
        Log::Error("Cannot start timer: testTimer is null");
    } else {
        Log::Info("Test 3: Starting countdown timer");
        // The handlers are attached before this call, so that the change to the running state can
        // already reach them.
        _testTimer->Start();
        Log::Info("✓ Timer started. State: {}", EnumName(_testTimer->State()));
    }
    Log::Info("Timer tests initiated successfully");
}

void TimerTester::OnUpdate() {
    // Rebuilt on each update, so the initial "Not Started" lasts only until the first one.
    // Progress is a fraction: 0.25 is multiplied to 25 before the percent sign is added.
    currentStatus =
        _testTimer ? fmt::format("{} | {:.1f}s remaining | {} complete", EnumName(_testTimer->State()),
                                 _testTimer->RemainingTime(), FormatNumber(_testTimer->Progress() * 100, "F1") + "%")
                   : "No timer active";
}

void TimerTester::OnDestroy() {
    // The direct handlers go while the timer still exists. Each removal must name the same object
    // and method as the matching Add in OnStart.
    if (_hasSubscribedToEvents && _testTimer) {
        _testTimer->OnAlarm.Remove(this, &TimerTester::_onAlarm);
        _testTimer->OnStateChanged.Remove(this, &TimerTester::_onStateChanged);
        _testTimer->OnReset.Remove(this, &TimerTester::_onReset);
    }
    if (_hasSubscribedToEvents) {
        // The event system may already be gone during teardown, and then there is nothing left to
        // unsubscribe from.
        if (Ref<TimerEventSystem> events = TimerEventSystem::Existing()) {
            events->Unsubscribe(TimerEventType::AlarmTriggered, {this, &TimerTester::_onAlarmEvent});
            events->Unsubscribe(TimerEventType::StateChanged, {this, &TimerTester::_onStateEvent});
            events->Unsubscribe(TimerEventType::TimeUpdated, {this, &TimerTester::_onTimeEvent});
        }
    }
    // The manager is given a raw pointer, so the timer is unregistered before the reset below
    // destroys it. The performance timers follow the same order: unregister each one, then clear
    // the vector.
    if (_testTimer)
        if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(_testTimer.get());
    _testTimer.reset();
    // The performance timers stay with the manager until they go with this component.
    for (auto& timer : _performanceTimers)
        if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(timer.get());
    _performanceTimers.clear();
    Log::Info("Timer tests cleaned up");
}

void TimerTester::_onAlarm() {
    Log::Info("🚨 ALARM! Timer expired (Direct Callback)");
}

void TimerTester::_onStateChanged(TimerState state) {
    Log::Info("📋 Timer state changed to: {} (Direct Callback)", EnumName(state));
}

void TimerTester::_onReset() {
    Log::Info("🔄 Timer reset (Direct Callback)");
}

void TimerTester::_onAlarmEvent(const TimerEvent& event) {
    // An event may come without a source; the name is then left blank.
    Log::Info("🚨 ALARM EVENT! Source: {} at {:.1f}s (Event System)", event.Source ? event.Source->TimerName() : "",
              event.CurrentTime);
}

void TimerTester::_onStateEvent(const TimerEvent& event) {
    // The state arrives as a pointer that can be null, and the line then shows an empty state.
    const TimerState* state = event.StateData();
    Log::Info("📋 STATE CHANGE EVENT! {} -> {} (Event System)", event.Source ? event.Source->TimerName() : "",
              state ? EnumName(*state) : std::string_view(""));
}

void TimerTester::_onTimeEvent(const TimerEvent& event) {
    // Thins out the log by letting through only times within the first tenth of a whole second:
    // 7.05 is logged and 7.5 is not. Several updates inside the same tenth are each logged.
    if (std::fmod(event.CurrentTime, 1.f) < 0.1f)
        Log::Info("⏱ Time update: {:.1f}s remaining (Event System)", event.CurrentTime);
}

void TimerTester::StopTimerTests() {
    if (!_testTimer) return;
    _testTimer->Stop();
    Log::Info("Timer tests stopped");
}

void TimerTester::ResetTimerTests() {
    if (!_testTimer) return;
    _testTimer->Reset();
    Log::Info("Timer tests reset");
}

void TimerTester::PauseTimer() {
    if (!_testTimer) return;
    _testTimer->Pause();
    Log::Info("Timer paused");
}

void TimerTester::ResumeTimer() {
    if (!_testTimer) return;
    // An expired countdown refuses; the line is written all the same.
    _testTimer->Start();
    Log::Info("Timer resumed");
}

void TimerTester::AddFiveSeconds() {
    if (!_testTimer) return;
    _testTimer->AddTime(5.f);
    Log::Info("Added 5 seconds. New remaining time: {:.1f}s", _testTimer->RemainingTime());
}

void TimerTester::LogSystemStatus() const {
    Log::Info("=== Timer System Status ===");
    if (Ref<TimerManager> manager = TimerManager::Existing()) Log::Info("{}", manager->GetDebugInfo());
    if (_testTimer) Log::Info("Test Timer: {}", _testTimer->GetDebugInfo());
    if (Ref<TimerEventSystem> events = TimerEventSystem::Existing()) events->LogSubscriptionStatus();
}

void TimerTester::TestPerformance() {
    Log::Info("=== Performance Test ===");
    Ref<TimerManager> manager = TimerManager::Instance();
    // Lengths start at 5 seconds, so these timers still have time left when the report is written
    // 2 seconds later. A second call adds ten more to the vector and uses the names PerfTest_0 to
    // PerfTest_9 again.
    for (int i = 0; i < 10; ++i) {
        auto timer = manager->CreateCountdownTimer(Random::Current().Range(5.f, 30.f), fmt::format("PerfTest_{}", i));
        timer->Start();
        _performanceTimers.push_back(std::move(timer));
    }
    Log::Info("Created 10 additional timers. Total active: {}", manager->ActiveTimerCount());
    // Drops a report that is still waiting, so two calls within 2 seconds give one report, counted
    // from the later call.
    _results.Cancel();
    _results = _performanceResults();
}

Task<> TimerTester::_performanceResults() {
    co_await Seconds(2);
    Log::Info("=== Performance Results ===");
    // Looked up after the wait instead of being carried across it, because the manager may have
    // gone in the meantime.
    if (Ref<TimerManager> manager = TimerManager::Existing()) Log::Info("{}", manager->GetPerformanceInfo());
}

void TimerTester::ListFields(Fields& fields) {
    ATRIUM_FIELDS(autoStartTests, enableDebugLogging, countdownDuration);
}

}  // namespace atrium::timers
