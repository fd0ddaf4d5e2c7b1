/*
 * Drives a whole timer tool on a test stage through its controller: a saved state goes in through
 * SetSaveState and comes back out of GetSaveState, a tool with nothing but a stopwatch starts up,
 * and the debug overlays of the sync and the registry are looked up by node name. Register comes
 * before the build, and the stage must step before the controller counts as initialized or an
 * overlay exists.
 */
#include <gmock/gmock.h>

#include "platform/canvas/Text.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tools/timers/Register.h"
#include "tools/timers/network/PhotonTimerManager.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium::timers {
namespace {

using namespace test;

TEST(TimerTool, ComesBackFromItsSavedModeAndTime) {
    Stage stage;
    Register();
    scene::Node& root = scene::Node::Create("Timer");
    BuildTimerTool(root);
    stage.Step(2);
    auto tool = root.Get<UnifiedTimerController>();
    ASSERT_TRUE(tool->IsInitialized());

    // Twelve minutes and the stopwatch, as a saved room gives them back after JSON.
    tool->SetSaveState({Value(int64_t(1)), Value(720.0)});
    EXPECT_EQ(tool->ActiveMode(), 1);
    EXPECT_EQ(tool->ActiveTimer()->State(), TimerState::Stopped);
    // The stopwatch's own time is read here; the 720 seconds wait in the countdown input.
    EXPECT_EQ(tool->GetCurrentTime(), 0);
    Value::Array saved = tool->GetSaveState();
    EXPECT_EQ(saved[0].ToInt32(), 1);
    EXPECT_FLOAT_EQ(saved[1].ToFloat(), 720);
    // The switch creates a fresh countdown that takes its length from the input, where the saved
    // time was left.
    tool->OnTabClicked(0);
    EXPECT_EQ(tool->ActiveMode(), 0);
    EXPECT_FLOAT_EQ(tool->GetCurrentTime(), 720);

    // What is not two finite numbers changes nothing.
    tool->SetSaveState({Value(int64_t(1)), Value(std::numeric_limits<double>::infinity())});
    tool->SetSaveState({Value(int64_t(1))});
    EXPECT_EQ(tool->ActiveMode(), 0);
    // The mode stays the same, so no new timer is made and the time must reach the existing
    // countdown.
    tool->SetSaveState({Value(int64_t(0)), Value(90.0)});
    EXPECT_FLOAT_EQ(tool->GetCurrentTime(), 90);
    EXPECT_EQ(tool->ActiveTimer()->State(), TimerState::Stopped);
}

TEST(TimerTool, AStopwatchOnlyToolSavesNoCountdownTimeAndTellsOfItsWiringOnce) {
    Stage stage;
    Register();
    scene::Node& root = scene::Node::Create("Timer");
    // Inactive while the fields are filled in, so that the wiring is checked after it is complete.
    root.SetActive(false);
    auto& tool = root.Add<UnifiedTimerController>();
    tool.stopwatchPanel = AddStopwatchPanel(root);
    // A component that is not a time display, to provoke one complaint; set-up then keeps an empty
    // place for it.
    tool.timeDisplayComponents = {tool.stopwatchPanel};
    root.SetActive(true);
    stage.Step(2);
    ASSERT_TRUE(tool.IsInitialized());
    EXPECT_EQ(tool.ActiveMode(), 1);
    EXPECT_EQ(stage.log.Count("must implement ITimeDisplayViewUnity!"), 1);

    Value::Array saved = tool.GetSaveState();
    EXPECT_EQ(saved[0].ToInt32(), 1);
    EXPECT_EQ(saved[1].ToFloat(), 0) << "no countdown, and no countdown input to take a time from";
}

TEST(TimerTool, TheSyncAndTheRegistryShowTheirStatusWhileTheirDebugFlagsAreOn) {
    Stage stage;
    Register();
    scene::Node& root = scene::Node::Create("Timer");
    BuildTimerTool(root);
    stage.Step(2);
    auto sync = root.Get<PhotonTimerSync>();
    EXPECT_FALSE(scene::FindNode("Timer Sync Debug", scene::Search::All));
    sync->showDebugInfo = true;
    stage.Step();
    Ref<scene::Node> overlay = scene::FindNode("Timer Sync Debug");
    ASSERT_TRUE(overlay);
    Ref<canvas::Text> text = overlay->GetInChildren<canvas::Text>();
    ASSERT_TRUE(text);
    EXPECT_THAT(text->text, testing::StartsWith("=== Photon Timer Sync Debug ===\nAuthority: "));
    EXPECT_THAT(text->text, testing::HasSubstr("Phase: Inactive (Inactive)"));
    sync->showDebugInfo = false;
    stage.Step();
    EXPECT_FALSE(overlay->IsActive());

    Ref<PhotonTimerManager> registry = PhotonTimerManager::Instance();
    registry->RegisterTimer("Table", sync.Get());
    registry->debugMode = true;
    stage.Step();
    Ref<scene::Node> list = scene::FindNode("Timer Manager Debug");
    ASSERT_TRUE(list);
    EXPECT_THAT(list->GetInChildren<canvas::Text>()->text, testing::EndsWith("Timers: 1\nTable: Inactive"));
    root.Destroy();
    stage.Step();
    // The overlay was already hidden, so the search has to include inactive nodes to show that it
    // is gone.
    EXPECT_FALSE(scene::FindNode("Timer Sync Debug", scene::Search::All));
}

}  // namespace
}  // namespace atrium::timers
