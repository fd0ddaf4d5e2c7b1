#include "app/scenes/developer/TimerExhibits.h"

#include "app/scenes/developer/Exhibit.h"
#include "platform/canvas/Build.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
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
        if (view && view->countdownPanel) view->countdownPanel->ConnectEventsToLogic();
    }
};

}  // namespace

void BuildTimerScreenExhibit(Node& stand) {
    UnifiedTimerView& view = BuildUnifiedTimerView(stand, "Screen", {0, 1.35f, 0.2f});
    stand.Add<TimerScreenSetUp>().view = view;
    Node& panel = AddExhibitPanel(stand, "The timer screen", {0.9f, 0.16f}, 0);
    panel.SetLocalPosition(panel.LocalPosition() + Vec3{0, -0.55f, -0.1f});
    AddExhibitText(panel, "About",
                   "Its presenter runs the countdown, the stopwatch with laps and the players' stopwatches; the "
                   "digits, presets and play act on it.",
                   {0.8f, 0.06f}, {0, 0.0f}, 0.02f);
}

void BuildSimpleCountdownExhibit(Node& stand) {
    Node& board = canvas::AddCanvas(stand, "Board", {420, 330}, {0, 1.3f, 0.2f}).GetNode();
    Node& card = canvas::AddCard(board).GetNode();
    canvas::AddText(card, "Title", "Simple countdown", Place::At({0, 140}, {380, 30}), canvas::kHeading);

    auto& dropdown = canvas::AddDropdown(card, "Length", {}, Place::At({-95, 96}, {180, 36}));
    auto& preview = canvas::AddText(card, "Preview", "", Place::At({95, 96}, {180, 36}), canvas::kCaption);
    auto& choice = card.Add<DropdownCountdownInput>([&](DropdownCountdownInput& input) {
        input.dropdown = dropdown;
        input.previewText = preview;
    });
    Node& presetNode = card.AddChild("Preset");
    auto& preset = presetNode.Add<PresetCountdownInput>([](PresetCountdownInput& p) {
        p.presetMinutes = 0;
        p.presetSeconds = 45;
    });

    UnityTextTimeDisplay& display = AddPanelTextTimeDisplay(card, "Display", {300, 100}, 56);
    display.GetNode().Get<canvas::RectTransform>()->SetPlace(Place::At({0, 10}, {300, 100}));

    auto& countdown = card.Add<SimpleCountdown>([&](SimpleCountdown& c) {
        c.inputComponent = Ref<scene::Component>(&choice);
        c.alternativeInputComponent = Ref<scene::Component>(&preset);
        c.timeDisplayComponent = Ref<scene::Component>(&display);
    });
    struct Control {
        const char* name;
        void (SimpleCountdown::*act)();
    };
    const Control controls[] = {{"Start", &SimpleCountdown::StartCountdown},
                                {"Pause", &SimpleCountdown::TogglePause},
                                {"Reset", &SimpleCountdown::ResetCountdown},
                                {"Switch", &SimpleCountdown::ToggleInputComponent}};
    for (int i = 0; i < 4; ++i) {
        auto& button = canvas::AddButton(card, controls[i].name, controls[i].name,
                                         Place::At({-141 + float(i) * 94, -90}, {86, 40}),
                                         i == 0 ? graphics::theme::kTeal : graphics::theme::kControl);
        button.OnClick.Add(&countdown, controls[i].act);
    }
    canvas::AddText(card, "Hint", "Switch reads the locked 45 s preset instead.", Place::At({0, -136}, {380, 24}),
                    canvas::kCaption);
}

}  // namespace atrium::scenes
