/*
 * Builds two stands: the unified timer screen, and a simple countdown assembled from separate
 * parts. The screen's countdown panel is connected to its logic when the stand starts, by a small
 * component that holds the view. The countdown is given two sources for its length and one
 * display, all as general component references, and its four buttons call its methods through a
 * table.
 */
#include "app/scenes/developer/TimerExhibits.h"

#include "app/scenes/developer/Exhibit.h"
#include "platform/canvas/Build.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/screens/UnifiedTimerUIPresented.h"
#include "tools/timers/ui/SimpleCountdown.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::scenes {

using canvas::Place;
using scene::Node;
using namespace timers;

namespace {

/// The screen leaves its countdown panel's buttons to whoever puts it up: here, the hall.
class TimerScreenSetUp : public scene::Component {
public:
    Ref<UnifiedTimerView> view;

private:
    void OnStart() override {
        // Waits for the start, when the builder has assigned the view; a view without a countdown
        // panel is left alone.
        if (view && view->countdownPanel) view->countdownPanel->ConnectEventsToLogic();
    }
};

}  // namespace

void BuildTimerScreenExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "The timer screen", {0.56f, 0.8f});
    UnifiedTimerView& view = BuildUnifiedTimerView(panel, "Screen", {0, -0.045f, -0.012f});
    stand.Add<TimerScreenSetUp>().view = view;
    // The older screen's operations, over the same view.
    view.GetNode().Add<UnifiedTimerUILegacy>();
}

void BuildSimpleCountdownExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "A simple countdown", {0.5f, 0.44f});
    Node& board = canvas::AddCanvas(panel, "Board", {440, 290}, {0, -0.035f, -0.012f}).GetNode();
    Node& card = canvas::AddCard(board).GetNode();

    auto& dropdown = canvas::AddDropdown(card, "Length", {}, Place::At({-100, 106}, {200, 36}));
    auto& preview = canvas::AddText(card, "Preview", "", Place::At({100, 106}, {180, 36}), canvas::kCaption);
    // The input is given its dropdown and preview inside the callback to Add, so it is configured
    // as part of being added.
    auto& choice = card.Add<DropdownCountdownInput>([&](DropdownCountdownInput& input) {
        input.dropdown = dropdown;
        input.previewText = preview;
    });
    // The preset has a node of its own, apart from the dropdown input on the card.
    Node& presetNode = card.AddChild("Preset");
    auto& preset = presetNode.Add<PresetCountdownInput>([](PresetCountdownInput& p) {
        p.presetMinutes = 0;
        p.presetSeconds = 45;
    });

    UnityTextTimeDisplay& display = AddPanelTextTimeDisplay(card, "Display", {300, 100}, 56);
    display.GetNode().Get<canvas::RectTransform>()->SetPlace(Place::At({0, 20}, {300, 100}));

    auto& countdown = card.Add<SimpleCountdown>([&](SimpleCountdown& c) {
        // The countdown takes its parts as plain components, so the concrete types are converted
        // here. The dropdown is the first source, and the preset is the alternative that Switch
        // turns to.
        c.inputComponent = Ref<scene::Component>(&choice);
        c.alternativeInputComponent = Ref<scene::Component>(&preset);
        c.timeDisplayComponent = Ref<scene::Component>(&display);
    });
    struct Control {
        const char* name;
        void (SimpleCountdown::*act)();
    };
    // Each row pairs a button's name, which is also its caption, with the method it calls. The
    // loop below runs to 4, so a new row needs a new bound and new spacing.
    const Control controls[] = {{"Start", &SimpleCountdown::StartCountdown},
                                {"Pause", &SimpleCountdown::TogglePause},
                                {"Reset", &SimpleCountdown::ResetCountdown},
                                {"Switch", &SimpleCountdown::ToggleInputComponent}};
    for (int i = 0; i < 4; ++i) {
        // The centres lie at -147, -49, 49 and 147. Buttons 90 wide at steps of 98 leave gaps of 8
        // and keep the row centred on the card.
        auto& button = canvas::AddButton(card, controls[i].name, controls[i].name,
                                         Place::At({-147 + float(i) * 98, -70}, {90, 40}),
                                         i == 0 ? graphics::theme::kTeal : graphics::theme::kControl);
        button.OnClick.Add(&countdown, controls[i].act);
    }
    canvas::AddText(card, "Hint", "Switch reads the locked 45 s preset instead.", Place::At({0, -118}, {400, 24}),
                    {.size = 12, .color = graphics::theme::kMutedText, .align = graphics::Align::Center});
}

}  // namespace atrium::scenes
