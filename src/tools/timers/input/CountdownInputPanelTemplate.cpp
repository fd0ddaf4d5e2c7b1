/*
 * Builds the panel's node tree in code and wires each created control into the fields of
 * `CountdownInputPanel`. The canvas variant only makes a canvas of the fixed size and hands over
 * to the rectangle variant, so both share one layout. That layout starts with the root inactive,
 * adds the panel component, fills its references from the card's children, and activates the root
 * as its last step.
 */
#include "platform/canvas/Build.h"
#include "tools/timers/input/CountdownInputPanel.h"

namespace atrium::timers {

using canvas::Place;
using graphics::theme::kAmber;
using graphics::theme::kControl;
using graphics::theme::kDanger;
using graphics::theme::kTeal;

namespace {

constexpr Vec2 kSize{360, 300};

// Returns the four references by value and writes the caption through `caption`, since labels are
// kept in a separate list of the panel. The caption starts empty.
CountdownInputPanel::TimeInputControlUI AddDigitControl(scene::Node& card, const char* name, float x,
                                                        Ref<canvas::Text>& caption) {
    scene::Node& column = canvas::AddRect(card, name, Place::At({x, 62}, {70, 132})).GetNode();
    CountdownInputPanel::TimeInputControlUI control;
    auto& highlight = canvas::AddImage(column, "Highlight", Place::Fill(), kTeal.WithAlpha(0.35f), 10);
    highlight.GetNode().SetActive(false);
    control.highlightPanel = highlight.GetNode();
    caption = canvas::AddText(column, "Caption", "", Place::At({0, 56}, {64, 18}),
                              {.size = 12, .color = graphics::theme::kMutedText, .align = graphics::Align::Center});
    control.incrementButton = canvas::AddButton(column, "Up", "+", Place::At({0, 30}, {56, 30}), kControl);
    control.valueDisplay =
        canvas::AddText(column, "Value", "00", Place::At({0, -4}, {64, 36}),
                        {.size = 30, .align = graphics::Align::Center, .weight = graphics::FontWeight::Bold});
    control.decrementButton = canvas::AddButton(column, "Down", "-", Place::At({0, -38}, {56, 30}), kControl);
    return control;
}

}  // namespace

CountdownInputPanel& BuildCountdownInputPanel(scene::Node& parent, std::string name, Vec3 position) {
    auto& canvasRoot = canvas::AddCanvas(parent, std::move(name), kSize, position);
    return AddCountdownInputPanel(canvasRoot.GetNode(), "Panel", canvas::Place::Fill());
}

CountdownInputPanel& AddCountdownInputPanel(scene::Node& parent, std::string name, const canvas::Place& place) {
    scene::Node& root = canvas::AddRect(parent, std::move(name), place).GetNode();
    // Its parts come before its first hook, on a live parent too.
    root.SetActive(false);
    scene::Node& card = canvas::AddCard(root).GetNode();
    auto& panel = root.Add<CountdownInputPanel>();

    const char* names[] = {"Hours", "Minutes", "TensSeconds", "OnesSeconds"};
    CountdownInputPanel::TimeInputControlUI* controls[] = {&panel.hoursControl, &panel.minutesControl,
                                                           &panel.tensSecondsControl, &panel.onesSecondsControl};
    // Columns are 84 apart and 70 wide, which leaves gaps of 14. The colons, 14 wide, sit midway:
    // -84 lies between -126 and -42. The two seconds digits, at 42 and 126, get none.
    const float xs[] = {-126, -42, 42, 126};
    // Relies on `componentLabels` already holding four entries, because each caption is assigned
    // by index.
    for (int i = 0; i < 4; ++i) *controls[i] = AddDigitControl(card, names[i], xs[i], panel.componentLabels[size_t(i)]);
    // A colon between the hours, the minutes and the seconds, as on the clock.
    for (float x : {-84.f, 0.f}) {
        canvas::AddText(card, "Colon", ":", Place::At({x, 58}, {14, 36}),
                        {.size = 26, .align = graphics::Align::Center});
    }

    // The starting text agrees with the panel's default time of five minutes.
    panel.formattedTimeDisplay = canvas::AddText(card, "Total", "00:05:00", Place::At({-96, -20}, {150, 26}),
                                                 {.size = 18, .align = graphics::Align::Center});
    panel.resetButton = canvas::AddButton(card, "Reset", "Reset", Place::At({110, -20}, {110, 28}), kAmber);

    auto& presets = canvas::AddGrid(card, "Presets", {80, 28}, Place::At({0, -78}, {344, 64}), 6);
    panel.presetContainer = presets.GetNode();
    // The template hangs on the card, not in the grid, and is inactive, so it takes up no preset
    // cell.
    auto& prefab = canvas::AddButton(card, "PresetTemplate", "Preset", Place::Sized({80, 28}), kControl);
    prefab.label->style.size = 12;
    prefab.GetNode().SetActive(false);
    panel.presetButtonPrefab = prefab;

    auto& error = canvas::AddImage(card, "Error", Place::At({0, -128}, {344, 30}), kDanger, 8);
    panel.validationMessageText =
        canvas::AddText(error.GetNode(), "Message", "", Place::Fill(6), {.size = 13, .align = graphics::Align::Center});
    // The message is a child of this image, so switching this one node hides or shows both.
    panel.validationErrorPanel = error.GetNode();
    error.GetNode().SetActive(false);
    root.SetActive(true);
    return panel;
}

}  // namespace atrium::timers
