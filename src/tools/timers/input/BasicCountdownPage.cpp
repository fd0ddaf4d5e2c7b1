/*
 * Builds a small countdown card: a large time text above two rows of four buttons, steps on top
 * and presets below. Each button carries one step and the input it acts on; a click runs Press,
 * which calls the input, and the input rewrites the text itself. The whole page is put together
 * while inactive, so the components find their references set when their hooks run.
 */
#include "platform/canvas/Build.h"
#include "tools/timers/input/SimpleCountdownInputs.h"

namespace atrium::timers {

using canvas::Place;
using graphics::theme::kControl;
using graphics::theme::kTeal;

// The click comes from a canvas button on the same node; without one, this component does nothing.
void BasicCountdownButton::OnCreate() {
    if (auto button = Get<canvas::Button>()) button->OnClick.Add(this, &BasicCountdownButton::Press);
}

void BasicCountdownButton::Press() {
    if (!input) return;
    switch (step) {
        case Step::MinusMinute: return input->SubtractMinutes(1);
        case Step::MinusTenSeconds: return input->SubtractSeconds(10);
        case Step::PlusTenSeconds: return input->AddSeconds(10);
        case Step::PlusMinute: return input->AddMinutes(1);
        case Step::ThirtySeconds: return input->SetTime(0, 0, 30);
        case Step::OneMinute: return input->SetToOneMinute();
        case Step::FiveMinutes: return input->SetToFiveMinutes();
        case Step::TenMinutes: return input->SetToTenMinutes();
    }
}

BasicCountdownInput& BuildBasicCountdownPage(scene::Node& parent, std::string name, Vec3 position) {
    scene::Node& root = canvas::AddCanvas(parent, std::move(name), {300, 170}, position).GetNode();
    // Its parts come before its first hook, on a live parent too.
    root.SetActive(false);
    scene::Node& card = canvas::AddCard(root).GetNode();
    auto& input = root.Add<BasicCountdownInput>();
    input.timeText =
        canvas::AddText(card, "Time", "05:00", Place::At({0, 52}, {200, 44}),
                        {.size = 36, .align = graphics::Align::Center, .weight = graphics::FontWeight::Bold});
    // Names, labels and the values of Step share one order, because the loop index is cast to a
    // Step below. A new button needs its entry at the same place in all three.
    const char* names[] = {"MinusMinute", "MinusSeconds", "PlusSeconds", "PlusMinute",
                           "Preset30s",   "Preset1m",     "Preset5m",    "Preset10m"};
    const char* labels[] = {"-1 min", "-10 s", "+10 s", "+1 min", "30 sec", "1 min", "5 min", "10 min"};
    for (int i = 0; i < 8; ++i) {
        // Four columns 70 apart, centred on 0: x is -105, -35, 35, 105. Index 5 falls in column 1
        // of the lower row, at (-35, -50).
        float x = -105 + float(i % 4) * 70;
        float y = i < 4 ? -4 : -50;
        auto& button =
            canvas::AddButton(card, names[i], labels[i], Place::At({x, y}, {64, 36}), i < 4 ? kTeal : kControl);
        button.label->style.size = 13;
        button.GetNode().Add<BasicCountdownButton>([&](BasicCountdownButton& b) {
            b.input = input;
            b.step = BasicCountdownButton::Step(i);
        });
    }
    // Activated after the last button is wired.
    root.SetActive(true);
    return input;
}

}  // namespace atrium::timers
