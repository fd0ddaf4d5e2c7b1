/*
 * Exercises the timer panels by hand, in two ways. The compliance checks build each panel on a
 * throwaway node and call through its interface; a check passes when nothing throws, as the
 * returned values are not looked at. The stand-alone test instead works on panels given to it by
 * the scene, sets them up at start, ticks the stopwatch each frame and offers a few actions to
 * trigger later. Both report through the log.
 */
#include <fmt/format.h>

#include "platform/base/EnumNames.h"
#include "platform/canvas/RectTransform.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::timers {

namespace {

/// Runs a check on a panel of its own, on a temporary node that is removed when the check passes.
template <class Panel, class Check>
bool CheckPanel(
    const char* nodeName, const char* panelName, Check check,
    Panel& (*make)(scene::Node&) = [](scene::Node& node) -> Panel& { return node.Add<Panel>(); }) {
    // Made outside the `try`, so that the handler can leave it standing; a failure to create the
    // node itself is not caught here.
    scene::Node& node = scene::Node::Create(nodeName);
    try {
        // Building the panel is part of the check: an exception from `make` counts as a failure
        // just as one from `check` does.
        check(make(node));
        Log::Info("✅ {} interface compliance: PASS", panelName);
        // Removed at once, so that the next check does not start with this panel still in the
        // scene.
        node.DestroyNow();
        return true;
    } catch (const std::exception& error) {
        // Left in the scene, to be looked at.
        Log::Error("❌ {} interface compliance: FAIL - {}", panelName, error.what());
        // Only exceptions derived from `std::exception` end up here; any other kind passes through
        // to the caller.
        return false;
    }
}

// Serves panels that share these members. The queries come first, on a panel nobody has set up, so
// they must cope with having no timer; their results are dropped on purpose.
template <class Panel>
void CheckTimerPanel(Panel& panel) {
    (void)panel.PanelId();
    (void)panel.IsInitialized();
    (void)panel.IsActive();
    (void)panel.AssociatedTimer();
    (void)panel.GetDebugInfo();
    (void)panel.SupportsStandaloneMode();
    // Activation and refresh run before the stand-alone set-up, so a panel has to bear a refresh
    // while still unprepared.
    panel.SetActive(true);
    panel.RefreshPanel();
    panel.InitializeStandalone();
    panel.ResetStandalone();
}

}  // namespace

// Interface compliance.

void InterfaceComplianceTest::TestComplianceManually() {
    Log::Info("=== Interface Compliance Test ===");
    // All three run before the results are joined, so one failing panel does not hide the others.
    TestStopwatchOnly();
    TestMultiPlayerOnly();
    TestCountdownOnly();
    const bool all = stopwatchPanelCompliant && multiPlayerPanelCompliant && countdownPanelCompliant;
    Log::Info("Overall compliance: {}", all ? "PASS" : "FAIL");
}

void InterfaceComplianceTest::TestStopwatchOnly() {
    // The flag keeps the latest result, and running this check alone replaces only its own.
    stopwatchPanelCompliant =
        CheckPanel<StopwatchPanel>("TestStopwatch", "StopwatchPanel", CheckTimerPanel<StopwatchPanel>);
}

void InterfaceComplianceTest::TestMultiPlayerOnly() {
    multiPlayerPanelCompliant =
        CheckPanel<MultiPlayerPanel>("TestMultiPlayer", "MultiPlayerPanel", CheckTimerPanel<MultiPlayerPanel>);
}

void InterfaceComplianceTest::TestCountdownOnly() {
    // With its digit controls, built whole before it wakes: a bare one would report them missing.
    auto make = [](scene::Node& node) -> CountdownInputPanel& {
        node.SetActive(false);
        CountdownInputPanel& panel = AddCountdownInputPanel(node, "Panel", canvas::Place::Fill());
        // Switched on before the panel is returned, so the check meets it already awake.
        node.SetActive(true);
        return panel;
    };
    // Has a check of its own, which also steps the panel once with `UpdateStandalone` and leaves
    // out the activation and refresh calls.
    auto check = [](CountdownInputPanel& panel) {
        (void)panel.SupportsStandaloneMode();
        panel.InitializeStandalone();
        panel.ResetStandalone();
        panel.UpdateStandalone();
    };
    // `make` converts to the plain function pointer that `CheckPanel` takes only because it
    // captures nothing; a capture would stop this compiling.
    countdownPanelCompliant = CheckPanel<CountdownInputPanel>("TestCountdown", "CountdownInputPanel", check, make);
}

// Stand-alone panels.

void StandalonePanelTest::OnStart() {
    Log::Info("=== Standalone Panel Test Starting ===");
    // Each panel is optional, and one left unset is skipped without a message.
    if (countdownPanel) {
        Log::Info("Testing CountdownInputPanel...");
        countdownPanel->InitializeStandalone();
        // Added before `SetTime`, so that a change raised by setting the three minutes is heard
        // and logged.
        countdownPanel->OnTimeConfigurationChanged().Add(this, &StandalonePanelTest::_onCountdownChanged);
        countdownPanel->SetTime(TimeSpan::FromMinutes(3));
        Log::Info("CountdownInputPanel initialized: {}", countdownPanel->GetViewDebugInfo());
    }
    if (stopwatchPanel) {
        Log::Info("Testing StopwatchPanel...");
        if (useStandaloneMode) {
            stopwatchPanel->InitializeStandalone();
            // Comes after the stand-alone set-up, which has to be in place before the timer is
            // started.
            stopwatchPanel->StartStandaloneTimer();
            Log::Info("StopwatchPanel standalone mode: {}", stopwatchPanel->GetDebugInfo());
        } else {
            Log::Info("StopwatchPanel requires LapTimer assignment for non-standalone mode");
        }
    }
    if (multiplayerPanel) {
        Log::Info("Testing MultiPlayerPanel...");
        std::shared_ptr<IPanelTimerProvider> provider;
        if (useMockTimerProvider) {
            provider = std::make_shared<MockPanelTimerProvider>();
            Log::Info("MultiPlayerPanel using MockPanelTimerProvider");
        } else {
            provider = std::make_shared<UnityPanelTimerProvider>();
            Log::Info("MultiPlayerPanel using UnityPanelTimerProvider");
        }
        // Given before the set-up and before any player is added, so that those steps already find
        // the chosen provider.
        multiplayerPanel->SetTimerProvider(provider);
        if (useStandaloneMode) multiplayerPanel->InitializeStandalone();
        // Players are added in both modes; only the set-up above depends on `useStandaloneMode`.
        multiplayerPanel->AddPlayer("Alice");
        multiplayerPanel->AddPlayer("Bob");
        Log::Info("MultiPlayerPanel initialized: {}", multiplayerPanel->GetDebugInfo());
    }
    Log::Info("=== Standalone Panel Test Completed ===");
}

void StandalonePanelTest::OnUpdate() {
    // The stand-alone stopwatch is moved on from here each frame. The other two panels get no such
    // call.
    if (useStandaloneMode && stopwatchPanel) stopwatchPanel->UpdateStandalone();
}

void StandalonePanelTest::OnDestroy() {
    // Takes back the one handler that `OnStart` added, so the panel cannot call into a destroyed
    // test. The panel may be unset, hence the test.
    if (countdownPanel)
        countdownPanel->OnTimeConfigurationChanged().Remove(this, &StandalonePanelTest::_onCountdownChanged);
}

void StandalonePanelTest::_onCountdownChanged(TimeSpan time) {
    // Fractions of a minute show as tenths: 90 seconds print as 1.5.
    Log::Info("Countdown time changed to: {:.1f} minutes", time.TotalMinutes());
}

void StandalonePanelTest::TestStopwatchLap() {
    if (!stopwatchPanel) return;
    // Does not look at `useStandaloneMode`, so it asks for a lap even when `OnStart` started no
    // stand-alone timer.
    stopwatchPanel->RecordStandaloneLap();
    Log::Info("Recorded standalone lap");
}

void StandalonePanelTest::TestMultiplayerStartAll() {
    if (!multiplayerPanel) return;
    multiplayerPanel->StartAllTimers();
    Log::Info("Started all player timers");
}

void StandalonePanelTest::ResetAllPanels() {
    // Resets whichever panels are set, in either mode.
    if (countdownPanel) countdownPanel->ResetStandalone();
    if (stopwatchPanel) stopwatchPanel->ResetStandalone();
    if (multiplayerPanel) multiplayerPanel->ResetStandalone();
    Log::Info("All panels reset to standalone defaults");
}

void StandalonePanelTest::ListFields(Fields& fields) {
    // The panels are listed along with the switches because nothing in this class assigns them;
    // they have to be filled in from outside.
    ATRIUM_FIELDS(countdownPanel, stopwatchPanel, multiplayerPanel, useStandaloneMode, useMockTimerProvider);
}

}  // namespace atrium::timers
