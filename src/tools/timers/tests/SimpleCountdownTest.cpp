/*
 * Drives a SimpleCountdown on a simulated stage and checks how it works with its inputs, its
 * display and its events. The fixture wires one countdown to a panel, a fifteen second preset and
 * a text display, then steps the stage once so that a test begins with the components set up. The
 * tests let time pass through the stage and read the outcome from event counters, the display's
 * text and the log. The last test builds its own smaller scene, because it needs a countdown
 * without a display and with no time to count.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Build.h"
#include "tests/stage/Stage.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/ui/SimpleCountdown.h"

namespace atrium::timers {
namespace {

using namespace test;

/// A countdown that reads a panel, with a preset as its other input.
struct Fixture {
    Fixture() {
        scene::Node& root = canvas::AddCanvas(scene::Node::Create("Root"), "Board", {400, 400}).GetNode();
        panel = BuildCountdownInputPanel(root, "Panel");
        preset = root.AddChild("Preset").Add<PresetCountdownInput>([](PresetCountdownInput& p) {
            p.presetMinutes = 0;
            p.presetSeconds = 15;
        });
        display = AddPanelTextTimeDisplay(root, "Display", {200, 60});
        // The inputs and the display are handed over as plain components, so the compiler can't
        // tell whether one implements the needed interface. A wrong one shows up at run time, in
        // the log.
        countdown = root.Add<SimpleCountdown>([&](SimpleCountdown& c) {
            c.inputComponent = Ref<scene::Component>(panel.Get());
            c.alternativeInputComponent = Ref<scene::Component>(preset.Get());
            c.timeDisplayComponent = Ref<scene::Component>(display.Get());
        });
        // The countdown sets its panel up during this frame; the first test looks at the panel
        // right after construction.
        stage.Step();
    }

    // Declared first, so it exists before the constructor's body builds nodes, and it is destroyed
    // after the references below.
    Stage stage;
    Ref<CountdownInputPanel> panel;
    Ref<PresetCountdownInput> preset;
    Ref<UnityTextTimeDisplay> display;
    Ref<SimpleCountdown> countdown;
};

TEST(SimpleCountdown, WarnsOnceEndsOnceAndStartsAgain) {
    Fixture f;
    EXPECT_TRUE(f.panel->IsStandalone()) << "the countdown sets its panel up";
    int warnings = 0, ends = 0;
    f.countdown->OnWarningTriggered.Add([&] { ++warnings; });
    f.countdown->OnCountdownEnd.Add([&] { ++ends; });

    // Switches from the panel to the preset, so the run below lasts 15 seconds.
    f.countdown->ToggleInputComponent();
    f.countdown->StartCountdown();
    f.countdown->StartCountdown();
    EXPECT_TRUE(f.stage.log.Has("SimpleCountdown: Timer already active. Reset first or use ResumeCountdown()"));
    // After 6 of the 15 seconds, 9 are left and the warning has come.
    f.stage.Run(6s);
    EXPECT_EQ(warnings, 1);
    f.countdown->PauseCountdown();
    f.countdown->ResumeCountdown();
    f.stage.Run(2s);
    EXPECT_EQ(warnings, 1) << "pausing does not warn again";
    // 6 + 2 + 8 = 16 seconds of running, one more than the preset, so the end must have been
    // reached.
    f.stage.Run(8s);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f.countdown->IsRunning());
    // After the end the display shows the full preset again, not zero.
    EXPECT_EQ(f.display->timeText->text, "00:15");

    f.countdown->StartCountdown();
    EXPECT_TRUE(f.countdown->IsRunning()) << "a new start runs again";
    f.countdown->ResetCountdown();
    // After a reset there is no run to pause, so the toggle must neither start nor pause anything.
    f.countdown->TogglePause();
    EXPECT_EQ(f.countdown->CurrentState(), TimerState::Stopped);
}

TEST(SimpleCountdown, SwitchingInputsLeavesThePanelsButtonsActingOnce) {
    Fixture f;
    f.countdown->ToggleInputComponent();
    f.countdown->ToggleInputComponent();
    // The panel has now been the input several times over. Had its button handlers piled up, the
    // single click below would add more than one minute to 01:00.
    f.countdown->SetCountdownInput(Ref<scene::Component>(f.panel.Get()));
    f.panel->SetTime(TimeSpan::FromParts(0, 1, 0));
    f.panel->minutesControl.incrementButton->OnClick();
    EXPECT_EQ(f.panel->GetFormattedTime(false), "02:00");
    f.stage.Step();
    EXPECT_EQ(f.display->timeText->text, "02:00") << "the display follows the input";

    f.panel->SetTime(TimeSpan{});
    EXPECT_EQ(f.panel->GetFormattedTime(true), "00:00:01") << "the panel keeps its minimum";
    // The display is a component but no input, so this is refused with a log entry.
    f.countdown->SetCountdownInput(Ref<scene::Component>(f.display.Get()));
    EXPECT_TRUE(f.stage.log.Has("does not implement ICountdownInput"));
}

TEST(SimpleCountdown, ZeroTimeIsRefused) {
    Stage stage;
    scene::Node& root = canvas::AddCanvas(scene::Node::Create("Root"), "Board", {400, 400}).GetNode();
    auto& preset = root.AddChild("Preset").Add<PresetCountdownInput>([](PresetCountdownInput& p) {
        p.presetMinutes = 0;
        p.allowRuntimeChanges = true;
    });
    // Without a display the first step logs the requirement, yet a start can still be asked for
    // and is judged by its time.
    auto& countdown = root.Add<SimpleCountdown>([&](SimpleCountdown& c) { c.inputComponent = preset; });
    stage.Step();
    EXPECT_TRUE(stage.log.Has("SimpleCountdown: A component implementing ITimeDisplayViewUnity is required!"));
    countdown.StartCountdown();
    EXPECT_TRUE(stage.log.Has("SimpleCountdown: Cannot start countdown with zero or negative time"));
    // The refused start leaves no timer behind.
    EXPECT_EQ(countdown.ActiveCountdown(), nullptr);
}

}  // namespace
}  // namespace atrium::timers
