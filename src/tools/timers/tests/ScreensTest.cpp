/*
 * Runs whole timer screens on a Stage: the unified screen, the test scenes that exercise it, and
 * the wrappers built over the presenter. Modes are switched and timers run through the public
 * methods and buttons, and the checks read labels, colours, logs, event counts and the shared
 * TimerManager. The screens finish setting themselves up during stage steps, so the tests step at
 * least once before relying on a timer or a presenter. The fixture serves the tests of the unified
 * screen, while the others build their own stage.
 */
#include <gmock/gmock.h>

#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/screens/ScreenBuilders.h"
#include "tools/timers/testing/TimerTestScenes.h"
#include "tools/timers/ui/TabButton.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::timers {
namespace {

using namespace test;
using Mode = UnifiedTimerUI::TimerMode;

class Screens : public testing::Test {
protected:
    Screens() {
        screen = BuildUnifiedTimerUI(scene::Node::Create("Wall"));
        // Stepped before the counters are hooked up, so nothing raised while the screen starts is
        // counted.
        stage.Step();
        screen->countdownPanel->ConnectEventsToLogic();
        screen->OnCountdownExpired.Add([this] { ++expiries; });
        screen->OnModeChanged.Add([this](Mode) { ++modeChanges; });
    }
    // The sign on the play button tells the timer's state as the user sees it.
    std::string Play() const { return screen->playButton->label->text; }

    // Comes first so that it outlives the screen and exists before the constructor body builds it.
    Stage stage;
    Ref<UnifiedTimerUI> screen;
    int expiries = 0, modeChanges = 0;
};

TEST_F(Screens, ACountdownThatRunsOutIsHeardAtOnce) {
    ASSERT_TRUE(screen->IsInitialized());
    EXPECT_EQ(screen->modeTabs[1]->Text(), "Count Up");
    auto* countdown = dynamic_cast<CountdownTimer*>(screen->ActiveTimer());
    ASSERT_TRUE(countdown);
    EXPECT_EQ(countdown->ConfiguredTime(), TimeSpan::FromMinutes(5));

    screen->SetCountdownTime(2);
    EXPECT_EQ(modeChanges, 0) << "already counting down";
    screen->playButton->OnClick();
    EXPECT_EQ(Play(), "⏸");
    // One of two seconds has gone, which leaves "00:01"; the next 1.5 s pass the end at 2 s.
    stage.Run(1s);
    EXPECT_EQ(screen->timeDisplay->text, "00:01");
    stage.Run(1.5s);
    EXPECT_EQ(expiries, 1);
    EXPECT_EQ(Play(), "🔄");
    EXPECT_EQ(screen->playButton->background->color, (Color{0, 0, 1, 1}));
    // The timer stays expired for another second, and the event must not come again.
    stage.Run(1s);
    EXPECT_EQ(expiries, 1);

    // On an expired countdown the button resets instead of starting, which is why it showed the
    // reset sign.
    screen->ToggleTimer();
    EXPECT_EQ(screen->ActiveTimer()->State(), TimerState::Stopped);
    EXPECT_EQ(Play(), "▶");
    screen->ResetTimer();
    // After a reset there is nothing left to reset, so the button locks.
    EXPECT_FALSE(screen->resetButton->interactable);
}

TEST_F(Screens, EachModeHasATimerOfItsKindAndGivesItBack) {
    screen->SwitchToStopwatch();
    auto* laps = dynamic_cast<LapTimer*>(screen->ActiveTimer());
    ASSERT_TRUE(laps);
    // The panel works on the screen's own timer, so a lap recorded through the screen appears in
    // its list.
    EXPECT_EQ(screen->stopwatchPanel->AssociatedTimer(), laps);
    EXPECT_TRUE(screen->lapButton->GetNode().IsActiveSelf());
    EXPECT_TRUE(screen->modeContainers[1]->IsActiveSelf());
    EXPECT_FALSE(screen->modeContainers[0]->IsActiveSelf());
    screen->ToggleTimer();
    // 3725 s is 1:02:05, shown without the hour as "02:05". Two frames are too short to reach the
    // next second.
    laps->SetElapsedTime(3725);
    stage.Step(2);
    EXPECT_EQ(screen->timeDisplay->text, "02:05");
    screen->RecordLap();
    EXPECT_EQ(screen->stopwatchPanel->DisplayedLapCount(), 1);

    // Leaving the mode unregisters its timer and detaches the panel. From here laps serves as an
    // address to ask about and is not read through.
    screen->SwitchToMode(Mode::Countdown);
    EXPECT_FALSE(TimerManager::Instance()->IsRegistered(laps));
    EXPECT_FALSE(screen->stopwatchPanel->AssociatedTimer());
    EXPECT_FALSE(screen->lapButton->GetNode().IsActiveSelf());

    screen->SwitchToMultiplayer();
    EXPECT_TRUE(dynamic_cast<StopwatchTimer*>(screen->ActiveTimer()));
    screen->ToggleTimer();
    stage.Run(0.5s);
    screen->RecordLap();
    // rfind with position 0 looks at the very start, so this is a test of the prefix.
    EXPECT_EQ(screen->GetStatusInfo().rfind("UnifiedTimerUI | Mode: Player | ", 0), 0u);
    // One for each switch: stopwatch, countdown, players.
    EXPECT_EQ(modeChanges, 3);
    // The screen's stopwatch and the players page's first player.
    EXPECT_EQ(TimerManager::Instance()->ActiveTimerCount(), 2);
}

TEST_F(Screens, TheTestSceneRunsItsFiveTests) {
    auto& tests = scene::Node::Create("Tests").Add<TimerUITestScene>();
    // Set before the step, so the scene has its screen by the time it runs.
    tests.unifiedTimerUI = screen;
    stage.Step();
    tests.RunAutomatedTests();
    // The tests spread over many frames, so the stage runs until they report the end, for at most
    // 20 s.
    ASSERT_TRUE(stage.RunUntil([&] { return !tests.IsRunning(); }, 20s));
    EXPECT_TRUE(stage.log.Has("=== Test Results: 5/5 Passed ==="));
    EXPECT_TRUE(stage.log.Has("ALL TESTS PASSED! ✓"));
    EXPECT_EQ(tests.GetTestStatus(), "Tests: 5/5 passed");

    // The stopwatch test's laps go on only while the screen counts up.
    tests.TestStopwatchMode();
    stage.Run(5.5s);
    // Counts over the whole log, so the automated run before it left no such line.
    EXPECT_EQ(stage.log.Count("[TimerUITest] Lap recorded"), 2);
    // Leaving the count-up mode must end the laps: six more seconds add none to the 2.
    tests.TestMultiplayerMode();
    stage.Run(6s);
    EXPECT_EQ(stage.log.Count("[TimerUITest] Lap recorded"), 2);
}

TEST(TimerTestScene, WithoutAScreenEveryTestFails) {
    Stage stage;
    stage.log.ExpectException("");
    auto& tests = scene::Node::Create("Tests").Add<TimerUITestScene>();
    stage.Step();
    // The missing screen fails one test at a time and the run still goes on to its summary; the
    // five messages below belong to the five failures.
    tests.RunAutomatedTests();
    ASSERT_TRUE(stage.RunUntil([&] { return !tests.IsRunning(); }, 20s));
    EXPECT_TRUE(stage.log.Has("FAIL: UnifiedTimerUI is null"));
    EXPECT_TRUE(stage.log.Has("FAIL: Exception switching to countdown: "));
    EXPECT_TRUE(stage.log.Has("FAIL: Exception setting up timer: "));
    EXPECT_TRUE(stage.log.Has("FAIL: Exception during rapid mode switching: "));
    EXPECT_TRUE(stage.log.Has("FAIL: Exception during performance test: "));
    EXPECT_TRUE(stage.log.Has("=== Test Results: 0/5 Passed ==="));
    EXPECT_TRUE(stage.log.Has("SOME TESTS FAILED! 5 failures"));
}

TEST(TimerTestScene, ThePanelsComplyAndStandAlone) {
    Stage stage;
    auto& compliance = scene::Node::Create("Compliance").Add<InterfaceComplianceTest>();
    stage.Step();
    EXPECT_TRUE(compliance.stopwatchPanelCompliant);
    EXPECT_TRUE(compliance.multiPlayerPanelCompliant);
    EXPECT_TRUE(compliance.countdownPanelCompliant);
    EXPECT_TRUE(stage.log.Has("Overall compliance: PASS"));
    EXPECT_THAT(stage.log.Errors(), testing::IsEmpty());
    // The nodes made for the check are gone one step after it.
    stage.Step();
    EXPECT_FALSE(scene::FindNode("TestStopwatch", scene::Search::All));
    EXPECT_FALSE(scene::FindNode("TestCountdown", scene::Search::All));

    scene::Node& wall = scene::Node::Create("Wall");
    UnifiedTimerUI& screen = BuildUnifiedTimerUI(wall);
    // Switched off before the step, so that the panels are tried without their screen being
    // active.
    wall.SetActive(false);
    auto& panels = scene::Node::Create("Panels").Add<StandalonePanelTest>();
    panels.countdownPanel = screen.countdownPanel;
    panels.stopwatchPanel = screen.stopwatchPanel;
    panels.multiplayerPanel = screen.multiplayerPanel;
    stage.Step();
    EXPECT_TRUE(stage.log.Has("Countdown time changed to: 3.0 minutes"));
    EXPECT_TRUE(stage.log.Has("StopwatchPanel standalone mode: StopwatchPanel | Displayed Laps: 3/10"));
    EXPECT_TRUE(stage.log.Has("MultiPlayerPanel initialized: MultiPlayerPanel | Players: 3/10 | Running: 0"));
    stage.Run(1s);
    panels.TestStopwatchLap();
    // The three example laps and the one just recorded.
    EXPECT_EQ(screen.stopwatchPanel->DisplayedLapCount(), 4);
    panels.ResetAllPanels();
    EXPECT_EQ(screen.stopwatchPanel->DisplayedLapCount(), 0);
    // A reset brings the three players back to the single first one.
    EXPECT_EQ(screen.multiplayerPanel->GetPlayerEntries().size(), 1u);
}

TEST(PresentedScreens, TheOlderWrapperForwardsOnceFromWhenItHasAPresenter) {
    Stage stage;
    stage.log.ExpectException("");
    auto& legacy = scene::Node::Create("Legacy").Add<UnifiedTimerUILegacy>();
    int modes = 0;
    // Subscribed before there is a presenter, and the later mode changes must still arrive.
    legacy.OnModeChanged.Add([&](UnifiedTimerUILegacy::TimerMode) { ++modes; });
    // Until the first steps have given it a presenter, asking for the mode throws.
    EXPECT_THROW(legacy.CurrentMode(), std::logic_error);
    stage.Step(2);
    ASSERT_TRUE(legacy.ActiveTimer());
    legacy.SwitchToStopwatch();
    EXPECT_EQ(modes, 1);
    EXPECT_EQ(legacy.CurrentMode(), UnifiedTimerUILegacy::TimerMode::CountUp);
    // Switching off and on must not subscribe a second time; if it did, the next switch would be
    // counted twice and give 3.
    legacy.SetEnabled(false);
    legacy.SetEnabled(true);
    legacy.SwitchToMultiplayer();
    EXPECT_EQ(modes, 2);
    EXPECT_EQ(legacy.InternalView()->GetPresenter()->ActiveTimer(), legacy.ActiveTimer());

    // Over a screen that was built with its view, it commands that view, whose tabs then show the mode.
    UnifiedTimerView& built = BuildUnifiedTimerView(scene::Node::Create("Built"));
    auto& over = built.GetNode().Add<UnifiedTimerUILegacy>();
    EXPECT_EQ(over.InternalView(), &built);
    stage.Step(2);
    over.SwitchToStopwatch();
    stage.Step(2);
    EXPECT_EQ(built.GetPresenter()->CurrentMode(), TimerMode::CountUp);
    // The wrapper took the view already on the node, so the search finds one and not two.
    EXPECT_EQ(built.GetNode().GetAllInChildren<UnifiedTimerView>(scene::Search::All).size(), 1u);

    UnifiedTimerUIRefactored& refactored = BuildUnifiedTimerUIRefactored(scene::Node::Create("Wall"));
    int expiries = 0;
    // Hooked up before the first step, and the expiry must still be heard exactly once: the 1 s
    // countdown ends halfway through the 2 s run.
    refactored.OnCountdownExpired.Add([&] { ++expiries; });
    stage.Step();
    ASSERT_TRUE(refactored.IsInitialized());
    refactored.SetCountdownTime(1);
    refactored.ToggleTimer();
    stage.Run(2s);
    EXPECT_EQ(expiries, 1);
    EXPECT_EQ(refactored.timeDisplay->color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace atrium::timers
