#pragma once

#include <memory>

#include "platform/canvas/Controls.h"
#include "platform/scene/Component.h"
#include "tools/timers/common/PanelInterfaces.h"
#include "tools/timers/core/TimerEvents.h"

// Developer scenes that exercise the timers inside the running app, and report through the log and their labels.
namespace atrium::timers {

class CountdownInputPanel;
class MultiPlayerPanel;
class StopwatchPanel;
class UnifiedTimerUI;

/// Drives a `UnifiedTimerUI`: three manual tests, and an automated run of five with a pass count.
class TimerUITestScene : public scene::Component {
public:
    Ref<UnifiedTimerUI> unifiedTimerUI;
    Ref<canvas::Button> testCountdownButton, testStopwatchButton, testMultiplayerButton, runAutomatedTestsButton;
    float testCountdownDuration = 10;
    bool enableDebugLogging = true;
    bool autoRunTests = false;
    Ref<canvas::Text> statusText, performanceText;

    int testsPassed = 0;
    int testsTotal = 0;

    void TestCountdownMode();
    void TestStopwatchMode();
    void TestMultiplayerMode();
    void RunAutomatedTests();
    /// "No tests run", or "Tests: 5/5 passed".
    std::string GetTestStatus() const;
    void SetDebugLogging(bool enabled) { enableDebugLogging = enabled; }
    void ForceTestRun() { RunAutomatedTests(); }
    bool IsRunning() const { return _run.IsRunning(); }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    void _log(const std::string& message);
    Task<> _automated();
    Task<bool> _componentValidation();
    Task<bool> _modeSwitching();
    Task<bool> _timerOperations();
    Task<bool> _uiResponsiveness();
    Task<bool> _performanceValidation();
    void _lapTest();

    Task<> _run;
};

/// Checks that the stopwatch, players and countdown panels answer every member of their interfaces.
class InterfaceComplianceTest : public scene::Component {
public:
    bool stopwatchPanelCompliant = false;
    bool multiPlayerPanelCompliant = false;
    bool countdownPanelCompliant = false;

    void TestComplianceManually();
    void TestStopwatchOnly();
    void TestMultiPlayerOnly();
    void TestCountdownOnly();

private:
    void OnStart() override { TestComplianceManually(); }
};

/// Puts the three panels into their stand-alone mode.
class StandalonePanelTest : public scene::Component {
public:
    Ref<CountdownInputPanel> countdownPanel;
    Ref<StopwatchPanel> stopwatchPanel;
    Ref<MultiPlayerPanel> multiplayerPanel;
    bool useStandaloneMode = true;
    bool useMockTimerProvider = false;

    void TestStopwatchLap();
    void TestMultiplayerStartAll();
    void ResetAllPanels();

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void _onCountdownChanged(TimeSpan time);
};

/// Makes, runs and disposes of timers through the mock provider, which no manager drives.
class MockProviderExample : public scene::Component {
public:
    float testCountdownSeconds = 30;

    void TestMockProvider();
    void CreateTestTimers();
    MockPanelTimerProvider* Provider() const { return _mockProvider.get(); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(testCountdownSeconds); }

private:
    void OnStart() override { TestMockProvider(); }
    void OnUpdate() override;
    void OnDestroy() override;

    std::unique_ptr<MockPanelTimerProvider> _mockProvider;
    std::vector<std::unique_ptr<Timer>> _timers;
};

/// A countdown from the manager with its direct callbacks and its event-system subscriptions, logged.
class TimerTester : public scene::Component {
public:
    bool autoStartTests = true;
    bool enableDebugLogging = true;
    float countdownDuration = 10;
    std::string currentStatus = "Not Started";

    void StopTimerTests();
    void ResetTimerTests();
    void PauseTimer();
    void ResumeTimer();
    void AddFiveSeconds();
    void LogSystemStatus() const;
    void TestPerformance();
    CountdownTimer* TestTimer() const { return _testTimer.get(); }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _onAlarm();
    void _onStateChanged(TimerState state);
    void _onReset();
    void _onAlarmEvent(const TimerEvent& event);
    void _onStateEvent(const TimerEvent& event);
    void _onTimeEvent(const TimerEvent& event);
    Task<> _performanceResults();

    std::unique_ptr<CountdownTimer> _testTimer;
    std::vector<std::unique_ptr<CountdownTimer>> _performanceTimers;
    bool _hasSubscribedToEvents = false;
    Task<> _results;
};

}  // namespace atrium::timers
