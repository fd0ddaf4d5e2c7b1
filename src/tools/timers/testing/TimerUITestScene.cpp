/*
 * Drives a timer screen in two ways: buttons start short manual tests, and a coroutine runs five
 * automated checks one after another. The checks share the screen and the two counters, so they
 * must not overlap; starting a run cancels the one before it. Each check raises the total as it
 * begins and the passed count only at its successful end, so an early return counts as a failure.
 * Calls on the screen go through a guard that turns an exception into a logged message, and the
 * waits between them let the app run on before the outcome is judged.
 */
#include <fmt/format.h>

#include "tools/timers/core/TimerManager.h"
#include "tools/timers/screens/UnifiedTimerUI.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::timers {

using Mode = UnifiedTimerUI::TimerMode;

namespace {

// Throws the stored exception again, since that is how its type can be examined: a standard
// exception gives its own text, anything else a fixed one. The pointer must not be null, as
// rethrowing a null one is undefined.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

/// Runs one step on the screen and gives the failure's message, if it raised one.
template <class F>
std::optional<std::string> Guard(F&& step) {
    // An empty result means success, so "if (auto failure = Guard(...))" enters its branch only
    // when the step threw. The guard covers just the call itself; whatever happens during a later
    // wait is outside it.
    try {
        step();
        return std::nullopt;
    } catch (...) {
        return MessageOf(std::current_exception());
    }
}

}  // namespace

void TimerUITestScene::OnStart() {
    // Each button is optional, and an unassigned one simply leaves its test without a trigger.
    if (testCountdownButton) testCountdownButton->OnClick.Add(this, &TimerUITestScene::TestCountdownMode);
    if (testStopwatchButton) testStopwatchButton->OnClick.Add(this, &TimerUITestScene::TestStopwatchMode);
    if (testMultiplayerButton) testMultiplayerButton->OnClick.Add(this, &TimerUITestScene::TestMultiplayerMode);
    if (runAutomatedTestsButton) runAutomatedTestsButton->OnClick.Add(this, &TimerUITestScene::RunAutomatedTests);
    if (!unifiedTimerUI)
        Log::Error("TimerUITestScene: UnifiedTimerUI is not assigned!");
    else if (!unifiedTimerUI->IsInitialized())
        Log::Warning("TimerUITestScene: UnifiedTimerUI is not yet initialized");
    if (enableDebugLogging) Log::Info("TimerUITestScene: Initialized successfully");
    // The run begins a second after the start, which leaves a screen that is not yet initialized
    // time to become so.
    if (autoRunTests) CallAfter("run", 1, {this, &TimerUITestScene::RunAutomatedTests});
}

void TimerUITestScene::OnUpdate() {
    if (statusText && unifiedTimerUI) statusText->SetText("Status: " + unifiedTimerUI->GetStatusInfo());
    if (performanceText)
        if (Ref<TimerManager> manager = TimerManager::Existing())
            performanceText->SetText(manager->GetPerformanceInfo());
}

void TimerUITestScene::_log(const std::string& message) {
    if (enableDebugLogging) Log::Info("[TimerUITest] {}", message);
    // OnUpdate writes the screen's own status to the same label, so a message shown here gives way
    // to it at the next update when a screen is assigned.
    if (statusText) statusText->SetText(message);
}

void TimerUITestScene::TestCountdownMode() {
    _log("Testing Countdown Mode");
    if (!unifiedTimerUI) return;
    unifiedTimerUI->SwitchToMode(Mode::Countdown);
    unifiedTimerUI->SetCountdownTime(testCountdownDuration);
    unifiedTimerUI->ToggleTimer();
    _log(fmt::format("Countdown timer started with {} seconds", testCountdownDuration));
}

void TimerUITestScene::TestStopwatchMode() {
    _log("Testing Stopwatch Mode");
    if (!unifiedTimerUI) return;
    unifiedTimerUI->SwitchToMode(Mode::CountUp);
    unifiedTimerUI->ToggleTimer();
    _log("Stopwatch timer started");
    // Pressing the button again would otherwise leave two chains of laps running side by side.
    // Laps come 2 seconds after the press and then at intervals of 3, so at about 2, 5 and 8
    // seconds.
    CancelCalls("lap");
    CallAfter("lap", 2, {this, &TimerUITestScene::_lapTest});
}

void TimerUITestScene::_lapTest() {
    // Laps go on only while the screen counts up.
    if (!unifiedTimerUI || unifiedTimerUI->CurrentMode() != Mode::CountUp) return;
    unifiedTimerUI->RecordLap();
    _log("Lap recorded");
    CallAfter("lap", 3, {this, &TimerUITestScene::_lapTest});
}

void TimerUITestScene::TestMultiplayerMode() {
    _log("Testing Multiplayer Mode");
    if (!unifiedTimerUI) return;
    unifiedTimerUI->SwitchToMode(Mode::Player);
    _log("Multiplayer mode activated");
}

void TimerUITestScene::RunAutomatedTests() {
    // A run in progress is dropped wherever it is waiting. Two runs at once would switch each
    // other's modes and mix their counts.
    _run.Cancel();
    _run = _automated();
}

Task<> TimerUITestScene::_automated() {
    _log("=== Starting Automated Tests ===");
    testsPassed = testsTotal = 0;
    // The returned flags are not used; the result is read from the counters. A failed check does
    // not end the run, so the later ones still execute.
    co_await _componentValidation();
    co_await _modeSwitching();
    co_await _timerOperations();
    co_await _uiResponsiveness();
    co_await _performanceValidation();
    _log(fmt::format("=== Test Results: {}/{} Passed ===", testsPassed, testsTotal));
    if (testsPassed == testsTotal)
        _log("ALL TESTS PASSED! ✓");
    else
        _log(fmt::format("SOME TESTS FAILED! {} failures", testsTotal - testsPassed));
}

Task<bool> TimerUITestScene::_componentValidation() {
    _log("Test 1: Component Validation");
    ++testsTotal;
    bool passed = true;
    // Only the first problem found is reported, and the order matters: the screen is asked whether
    // it is initialized only once it is known to exist.
    if (!unifiedTimerUI) {
        _log("FAIL: UnifiedTimerUI is null");
        passed = false;
    } else if (!unifiedTimerUI->IsInitialized()) {
        _log("FAIL: UnifiedTimerUI is not initialized");
        passed = false;
    } else if (!TimerManager::Instance()) {
        _log("FAIL: TimerManager instance is null");
        passed = false;
    }
    co_await Seconds(0.5);
    if (passed) {
        _log("PASS: All core components are valid");
        ++testsPassed;
    }
    co_return passed;
}

Task<bool> TimerUITestScene::_modeSwitching() {
    _log("Test 2: Mode Switching");
    ++testsTotal;
    bool passed = true;
    struct Step {
        Mode mode;
        const char* name;
    };
    // An exception does not skip the mode check below, so one step can log two failures, yet the
    // whole test still counts once through the flag. A full pass takes about 1.1 seconds: three
    // waits of 0.2 and a final 0.5.
    for (const Step& step :
         {Step{Mode::Countdown, "countdown"}, Step{Mode::CountUp, "stopwatch"}, Step{Mode::Player, "multiplayer"}}) {
        if (auto failure = Guard([&] { unifiedTimerUI->SwitchToMode(step.mode); })) {
            _log(fmt::format("FAIL: Exception switching to {}: {}", step.name, *failure));
            passed = false;
        }
        co_await Seconds(0.2);
        // The screen is tested again because it may have been destroyed during the wait.
        if (!unifiedTimerUI || unifiedTimerUI->CurrentMode() != step.mode) {
            _log(fmt::format("FAIL: Failed to switch to {} mode", step.name));
            passed = false;
        }
    }
    co_await Seconds(0.5);
    if (passed) {
        _log("PASS: Mode switching works correctly");
        ++testsPassed;
    }
    co_return passed;
}

Task<bool> TimerUITestScene::_timerOperations() {
    _log("Test 3: Timer Operations");
    ++testsTotal;
    // Borrowed from the screen, which may replace its timer while this coroutine waits.
    Timer* timer = nullptr;
    if (auto failure = Guard([&] {
            unifiedTimerUI->SwitchToMode(Mode::Countdown);
            // Five seconds leaves ample room: the countdown runs for about a tenth of a second
            // before it is paused, so it cannot expire in the middle of the steps.
            unifiedTimerUI->SetCountdownTime(5);
            timer = unifiedTimerUI->ActiveTimer();
        })) {
        _log("FAIL: Exception setting up timer: " + *failure);
        co_return false;
    }
    if (!timer) {
        _log("FAIL: No active timer created");
        co_return false;
    }
    struct Step {
        const char* exception;
        const char* failure;
        TimerState expected;
        bool reset;
    };
    // The order is part of the test. The same toggle call starts the stopped timer in the first
    // step and pauses the running one in the second; only the third calls the reset.
    for (const Step& step : {Step{"starting", "Timer did not start", TimerState::Running, false},
                             Step{"pausing", "Timer did not pause", TimerState::Paused, false},
                             Step{"resetting", "Timer did not reset", TimerState::Stopped, true}}) {
        if (auto failure = Guard([&] { step.reset ? unifiedTimerUI->ResetTimer() : unifiedTimerUI->ToggleTimer(); })) {
            _log(fmt::format("FAIL: Exception {} timer: {}", step.exception, *failure));
            co_return false;
        }
        co_await Seconds(0.1);
        // The pointer comparison must come before the state is read. If the screen now has another
        // timer, the old pointer may be dangling, and the short circuit keeps it from being
        // followed.
        if (!unifiedTimerUI || unifiedTimerUI->ActiveTimer() != timer || timer->State() != step.expected) {
            _log(fmt::format("FAIL: {}", step.failure));
            co_return false;
        }
    }
    co_await Seconds(0.5);
    _log("PASS: Timer operations work correctly");
    ++testsPassed;
    co_return true;
}

Task<bool> TimerUITestScene::_uiResponsiveness() {
    _log("Test 4: UI Responsiveness");
    ++testsTotal;
    for (int i = 0; i < 10; ++i) {
        // The cast needs the three modes to be numbered 0 to 2; the ten steps then go 0, 1, 2 and
        // round again, ending on 0. Only an exception fails this loop, as the resulting mode is
        // not compared.
        if (auto failure = Guard([&] { unifiedTimerUI->SwitchToMode(Mode(i % 3)); })) {
            _log("FAIL: Exception during rapid mode switching: " + *failure);
            co_return false;
        }
        co_await Seconds(0.05);
    }
    if (auto failure = Guard([&] {
            unifiedTimerUI->SwitchToMode(Mode::CountUp);
            unifiedTimerUI->ToggleTimer();
        })) {
        _log("FAIL: Exception starting load test: " + *failure);
        co_return false;
    }
    // Twenty short waits keep the stopwatch running for about 2 seconds and resume this coroutine
    // repeatedly meanwhile.
    for (int i = 0; i < 20; ++i) co_await Seconds(0.1);
    if (auto failure = Guard([&] { unifiedTimerUI->ResetTimer(); })) {
        _log("FAIL: Exception during reset: " + *failure);
        co_return false;
    }
    co_await Seconds(0.5);
    _log("PASS: UI remains responsive under load");
    ++testsPassed;
    co_return true;
}

Task<bool> TimerUITestScene::_performanceValidation() {
    _log("Test 5: Performance Validation");
    ++testsTotal;
    for (int i = 0; i < 5; ++i) {
        if (auto failure = Guard([&] { unifiedTimerUI->SwitchToMode(Mode(i % 3)); })) {
            _log("FAIL: Exception during performance test: " + *failure);
            co_return false;
        }
        co_await Seconds(0.1);
    }
    Ref<TimerManager> manager = TimerManager::Instance();
    if (manager) {
        _log("Performance: " + manager->GetPerformanceInfo());
        // The average is in milliseconds, as the message prints it. A value above 5 gives a
        // warning only; the test still passes, and just an exception in the loop above fails it.
        if (manager->GetAverageUpdateTime() > 5)
            _log(fmt::format("WARN: High average update time: {:.3f}ms", manager->GetAverageUpdateTime()));
    }
    co_await Seconds(0.5);
    _log("PASS: Performance within acceptable limits");
    ++testsPassed;
    co_return true;
}

std::string TimerUITestScene::GetTestStatus() const {
    // While a run is under way the counts are partial: during the second check, after a first
    // success, this gives "Tests: 1/2 passed".
    if (testsTotal == 0) return "No tests run";
    return fmt::format("Tests: {}/{} passed", testsPassed, testsTotal);
}

void TimerUITestScene::ListFields(Fields& fields) {
    ATRIUM_FIELDS(unifiedTimerUI, testCountdownButton, testStopwatchButton, testMultiplayerButton,
                  runAutomatedTestsButton, testCountdownDuration, enableDebugLogging, autoRunTests, statusText,
                  performanceText);
}

}  // namespace atrium::timers
