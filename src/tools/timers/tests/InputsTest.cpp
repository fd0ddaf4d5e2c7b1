/*
 * Checks the components through which a countdown's length is set, from single inputs to the panel
 * with its buttons. They answer alike, with a configured time, formatted text, a validity message
 * and change events, but differ in what they do with an unsuitable time: hold it to bounds, pick
 * the nearest option, refuse it, or show it as an error. Each test sets up its Stage before making
 * nodes, then drives the input by calls or clicks. The last one follows lengths through a copied
 * template and through reading a saved value.
 */
#include <gtest/gtest.h>

#include "platform/base/Value.h"
#include "platform/canvas/Build.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/SimpleCountdownInputs.h"

namespace atrium::timers {
namespace {

using namespace test;

// The component belongs to the node it is added to; the caller only gets a reference, which is
// good for as long as that node lives.
BasicCountdownInput& MakeBasic() {
    return scene::Node::Create("Input").Add<BasicCountdownInput>();
}

TEST(BasicCountdownInput, ArithmeticCarriesAndTheBoundsHold) {
    Stage stage;
    BasicCountdownInput& input = MakeBasic();
    struct Case {
        TimeSpan start;
        void (*edit)(BasicCountdownInput&);
        const char* result;
    };
    // The lower bound is one second, so Clear and AddMinutes(-1) from 00:01:00 end there, as does
    // taking 90 minutes from 30, with no wrapping. The upper bound is 99:59, which reads 01:39:59
    // with hours. Adding 75 s to 59:30 carries into the hour, whereas SetMinutes sets the minute
    // part alone and holds 75 to 59.
    for (const Case& c : std::initializer_list<Case>{
             {TimeSpan::FromParts(0, 5, 0), [](BasicCountdownInput& i) { i.Clear(); }, "00:00:01"},
             {TimeSpan::FromParts(0, 5, 0), [](BasicCountdownInput& i) { i.SetTime(TimeSpan::FromHours(2)); },
              "01:39:59"},
             {TimeSpan::FromParts(0, 59, 30), [](BasicCountdownInput& i) { i.AddSeconds(75); }, "01:00:45"},
             {TimeSpan::FromParts(1, 0, 10), [](BasicCountdownInput& i) { i.SubtractSeconds(30); }, "00:59:40"},
             {TimeSpan::FromParts(0, 30, 0), [](BasicCountdownInput& i) { i.SubtractMinutes(90); }, "00:00:01"},
             {TimeSpan::FromParts(0, 10, 0), [](BasicCountdownInput& i) { i.SetMinutes(75); }, "00:59:00"},
             {TimeSpan::FromParts(0, 1, 0), [](BasicCountdownInput& i) { i.AddMinutes(-1); }, "00:00:01"},
         }) {
        // Each case sets its own start, so none depends on the one before it.
        input.SetTime(c.start);
        c.edit(input);
        EXPECT_EQ(input.GetFormattedTime(true), c.result) << c.result;
    }
}

TEST(BasicCountdownInput, SilentTimesRaiseNothingAndLeaveTheLockAlone) {
    Stage stage;
    BasicCountdownInput& input = MakeBasic();
    std::vector<std::string> heard;
    input.OnTimeChanged().Add([&](TimeSpan) { heard.push_back("time"); });
    input.OnValidationChanged().Add([&](bool, std::string) { heard.push_back("valid"); });
    input.OnReset().Add([&] { heard.push_back("reset"); });
    EXPECT_FALSE(input.IsRecentlyEdited());
    input.SetTimeSilent(40);
    // NaN has to be refused explicitly, since each comparison with a bound is false for it and a
    // plain clamp would let it through. The 40 seconds stay.
    input.SetTimeSilent(std::nanf(""));
    EXPECT_EQ(input.GetFormattedTime(false), "00:40");
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(input.IsRecentlyEdited());

    input.ResetToDefault();
    // Here the reset is announced before the new time, so a reset handler must not count on having
    // heard the time first.
    EXPECT_EQ(heard, (std::vector<std::string>{"reset", "time", "valid"}));
    EXPECT_TRUE(input.IsRecentlyEdited());
    // A loud change marks the input as recently edited for a while; after 1.6 s the mark is gone.
    stage.Run(1.6s);
    EXPECT_FALSE(input.IsRecentlyEdited());
}

TEST(DropdownCountdownInput, PicksTheClosestOptionAndReportsAnEmptyList) {
    Stage stage;
    scene::Node& root = canvas::AddCanvas(scene::Node::Create("Root"), "Panel", {200, 60}).GetNode();
    auto& dropdown = canvas::AddDropdown(root, "Length", {});
    // The function fills in the dropdown while the component is being added, so the reference is
    // there when the component sets itself up.
    auto& input = root.Add<DropdownCountdownInput>([&](DropdownCountdownInput& d) { d.dropdown = dropdown; });
    stage.Step();
    EXPECT_TRUE(input.IsInitialized());
    EXPECT_EQ(input.GetFormattedTime(false), "05:00");
    int changes = 0;
    input.OnTimeChanged().Add([&](TimeSpan) { ++changes; });
    input.SetTime(45.f);
    EXPECT_EQ(input.GetSelectedOptionIndex(), 0) << "the earlier of two as close";
    input.SetTime(TimeSpan::FromHours(3));
    EXPECT_EQ(dropdown.GetValue(), 7);
    // Both 3 hours and 58 minutes lie closest to option 7. The selection stays, and the count
    // remains at the two changes from 45 s and 3 hours.
    input.SetTime(TimeSpan::FromParts(0, 58, 0));
    EXPECT_EQ(changes, 2) << "the option it has already raises nothing";
    input.AddTimeOption("45 seconds", 0, 0, 45);
    EXPECT_EQ(input.GetTimeOptions().size(), 8u);

    auto& empty = scene::Node::Create("Empty").Add<DropdownCountdownInput>(
        [](DropdownCountdownInput& d) { d.timeOptions.clear(); });
    // With no option to take bounds from, the range falls back to zero up to 24 hours, and the
    // formatted time is a word that callers must not parse.
    EXPECT_EQ(empty.MinimumTime(), TimeSpan{});
    EXPECT_EQ(empty.MaximumTime(), TimeSpan::FromHours(24));
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.ValidationError(), "Invalid time option selected");
    EXPECT_EQ(empty.GetFormattedTime(true), "Invalid");
    EXPECT_TRUE(stage.log.Has("DropdownCountdownInput: No time options configured!"));
}

TEST(PresetCountdownInput, CreatedPresetsHaveTheTimeTheirNameSays) {
    Stage stage;
    PresetCountdownInput& preset = PresetCountdownInput::CreatePreset(0, 0, 30);
    EXPECT_EQ(preset.GetNode().name, "PresetCountdown_00h00m30s");
    EXPECT_EQ(preset.GetConfiguredTime(), TimeSpan::FromSeconds(30));
    // Until runtime changes are allowed, a new time is dropped with a log message and not with an
    // exception, so a caller learns of it only by reading the time back.
    preset.SetTime(99.f);
    EXPECT_TRUE(stage.log.Has("PresetCountdownInput: Runtime changes not allowed."));
    preset.ResetToDefault();
    EXPECT_EQ(preset.GetConfiguredTime(), TimeSpan::FromSeconds(30)) << "the default is the preset too";
    EXPECT_EQ(PresetCountdownInput::CreateCommonPresets().size(), 7u);

    preset.SetRuntimeChangesAllowed(true);
    // Once allowed, a time over a day is not cut down; it is taken and reported as invalid.
    preset.SetTime(TimeSpan::FromHours(25));
    EXPECT_FALSE(preset.IsValid());
    EXPECT_EQ(preset.ValidationError(), "Time cannot exceed 24 hours");
}

TEST(CountdownInputPanel, ButtonsActOnceOnlyAfterTheyAreConnected) {
    Stage stage;
    CountdownInputPanel& panel = BuildCountdownInputPanel(scene::Node::Create("Root"));
    stage.Step();
    EXPECT_FALSE(stage.log.Has("is not properly configured")) << "built whole before its first hook";
    ASSERT_EQ(panel.PresetButtons().size(), 8u);
    EXPECT_EQ(panel.PresetButtons()[3]->label->text, "5 min");
    EXPECT_EQ(panel.componentLabels[0]->text, "Std");
    std::vector<float> presets;
    panel.OnPresetSelected().Add([&](float seconds) { presets.push_back(seconds); });
    // Preset buttons report their seconds from the start, while the step buttons below do nothing
    // until the panel is connected.
    panel.PresetButtons()[3]->OnClick();
    EXPECT_EQ(presets, std::vector{300.f});

    panel.SetTime(TimeSpan::FromParts(0, 1, 0));
    panel.minutesControl.incrementButton->OnClick();
    EXPECT_EQ(panel.GetFormattedTime(false), "01:00") << "not connected yet";
    panel.ConnectEventsToLogic();
    // Connecting twice must not attach the buttons twice, or the single click that follows would
    // turn 01:00 into 03:00.
    panel.InitializeStandalone();  // a second connection
    panel.minutesControl.incrementButton->OnClick();
    EXPECT_EQ(panel.GetFormattedTime(false), "02:00");
    EXPECT_EQ(panel.minutesControl.valueDisplay->text, "02");

    // Two steps down from 02:00 reach zero, one second under the minimum, which turns the time red
    // and opens the error panel. A single second added clears both.
    for (int i = 0; i < 2; ++i) panel.minutesControl.decrementButton->OnClick();
    EXPECT_EQ(panel.formattedTimeDisplay->color, kRed);
    EXPECT_TRUE(panel.validationErrorPanel->IsActive());
    EXPECT_EQ(panel.validationMessageText->text, "Time must be at least 00:00:01");
    panel.onesSecondsControl.incrementButton->OnClick();
    EXPECT_EQ(panel.formattedTimeDisplay->color, kWhite);
    EXPECT_FALSE(panel.validationErrorPanel->IsActive());

    panel.SetActiveComponent("Minutes");
    EXPECT_TRUE(panel.minutesControl.highlightPanel->IsActive());
    // Another component becoming active has to put out the highlight of the previous one.
    panel.SetActiveComponent("seconds");
    EXPECT_FALSE(panel.minutesControl.highlightPanel->IsActive());
    // The third flag governs both seconds controls, tens and ones.
    panel.SetComponentInputsEnabled(true, true, false);
    EXPECT_FALSE(panel.tensSecondsControl.incrementButton->interactable);
    EXPECT_FALSE(panel.onesSecondsControl.decrementButton->interactable);

    // Read before any highlight. The buttons start out alike, so the colour of button 0 can stand
    // for that of button 2 below.
    Color own = panel.PresetButtons()[0]->background->color;
    panel.HighlightSelectedPreset(2);
    EXPECT_EQ(panel.PresetButtons()[2]->background->color, (Color{1, 0.92156863f, 0.015686275f, 1}));
    panel.HighlightSelectedPreset(0);
    EXPECT_EQ(panel.PresetButtons()[2]->background->color, own) << "the others keep their own colour";

    // The panel must survive losing its logic: its getters then answer with fixed text, "00:00"
    // even when hours are asked for.
    panel.SetLogic(nullptr);
    EXPECT_EQ(panel.GetFormattedTime(true), "00:00");
    EXPECT_EQ(panel.GetDebugInfo(), "Logic not initialized");
}

TEST(CountdownInputPanel, ACopyKeepsTheLengthsSetInItsTemplate) {
    Stage stage;
    scene::Node& source = scene::Node::Create("Source");
    // The source is inactive while it is built and given its lengths, and so is its copy until the
    // call below, so the copy starts up with these lengths already in it.
    source.SetActive(false);
    CountdownInputPanel& template_ = BuildCountdownInputPanel(source);
    template_.defaultTime = TimeSpan::FromSeconds(90);
    template_.minimumTime = TimeSpan::FromSeconds(10);
    template_.maximumTime = TimeSpan::FromMinutes(20);

    scene::Node& copy = scene::Instantiate(source);
    copy.SetActive(true);
    stage.Step();
    Ref<CountdownInputPanel> panel = copy.GetInChildren<CountdownInputPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetConfiguredTime(), TimeSpan::FromSeconds(90));
    EXPECT_EQ(panel->MinimumTime(), TimeSpan::FromSeconds(10));
    // Two hours stop at the 20 minutes set in the template, which shows that the copied bounds are
    // in use and not merely stored.
    panel->SetTime(TimeSpan::FromHours(2));
    EXPECT_EQ(panel->GetConfiguredTime(), TimeSpan::FromMinutes(20));

    // A saved length that is no number of seconds is the file's fault.
    TimeSpan read;
    EXPECT_THROW(read.FromValue(Value("ten")), ValueError);
    // A valid number, but far beyond what a time span can hold; it has to be refused before the
    // conversion overflows.
    EXPECT_THROW(read.FromValue(Value(1e300)), ValueError);
    read.FromValue(Value(42.5));
    EXPECT_EQ(read, TimeSpan::FromSeconds(42.5));
}

}  // namespace
}  // namespace atrium::timers
