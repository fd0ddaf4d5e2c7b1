/*
 * Builds four timer stands: displays driven by one countdown, a basic stopwatch, the older
 * three-mode screens, and separate panels with their test components. Small components in this
 * file link the timer tools to what is shown. DisplayShowcase owns a countdown and pushes its time
 * to the displays below it, while the readouts copy a stopwatch's or tester's state into labels on
 * every update. Buttons hold references to these components and call them when touched. The
 * builders assign the references once the components exist, so the readouts check for missing
 * ones.
 */
#include "app/scenes/developer/TimerDisplayExhibits.h"

#include <fmt/format.h>

#include "app/scenes/developer/Exhibit.h"
#include "platform/canvas/Build.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/screens/ScreenBuilders.h"
#include "tools/timers/simple/BasicStopwatchInput.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::scenes {

using namespace timers;
using graphics::theme::kTeal;
using scene::Node;

namespace {

// The limit is inclusive: a running countdown at exactly 10 seconds already counts as a warning.
constexpr float kWarningSeconds = 10;

/// One countdown shown on every display below it, with a style pushed only when the state changes.
class DisplayShowcase : public scene::Component {
public:
    float seconds = 30;

    void Start() {
        // An expired countdown is reset first, so that Start begins a new run; a paused one skips
        // this and goes on from where it stopped.
        if (_countdown->State() == TimerState::Expired) _countdown->Reset();
        _countdown->Start();
    }
    void Pause() { _countdown->Pause(); }
    void Reset() {
        _countdown->Reset();
        // The length is set again after the reset, so the countdown shows the full time, 30
        // seconds by default, before the next start.
        _countdown->SetTime(seconds);
    }
    CountdownTimer& Countdown() const { return *_countdown; }

private:
    // The length is read here, once; a later change of seconds takes effect at the next Reset.
    void OnCreate() override { _countdown = TimerManager::Instance()->CreateCountdownTimer(seconds, "Showcase"); }
    void OnDestroy() override {
        // This component owns the timer and the manager is given a bare pointer, so the timer is
        // unregistered before it is freed. Existing may return nothing, for instance when the
        // manager went first, and then there is nothing to unregister.
        if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(_countdown.get());
    }
    void OnUpdate() override {
        const float remaining = _countdown->RemainingTime();
        // Only a running countdown warns. Paused at 5 seconds, the flag falls back to false, and
        // it returns when the countdown goes on.
        const bool warning = _countdown->State() == TimerState::Running && remaining <= kWarningSeconds;
        // Compared with what was last pushed: a fall from 10.2 to 9.9 seconds while running
        // changes only the warning, and that alone is enough to restyle.
        const bool restyle = _countdown->State() != _shownState || warning != _shownWarning;
        for (ITimeDisplayViewUnity* display : _displays()) {
            display->SetTime(remaining, false);
            if (restyle) display->UpdateTimerState(_countdown->State(), remaining, warning);
        }
        // Remembered after the loop, so every display gets the same style change and not just the
        // first one.
        _shownState = _countdown->State();
        _shownWarning = warning;
    }
    // Gathered anew on each update, so displays added or removed below this node need no
    // registration. The pointers are used at once and must not be kept beyond the update.
    std::vector<ITimeDisplayViewUnity*> _displays() const {
        std::vector<ITimeDisplayViewUnity*> displays;
        // The display interface is not what the search asks for, so all components are listed and
        // the cast picks out those that implement it.
        for (const Ref<scene::Component>& component : GetNode().GetAllInChildren<scene::Component>(scene::Search::All))
            if (auto* display = dynamic_cast<ITimeDisplayViewUnity*>(component.Get())) displays.push_back(display);
        return displays;
    }

    std::unique_ptr<CountdownTimer> _countdown;
    TimerState _shownState = TimerState::Stopped;
    bool _shownWarning = false;
};

/// Shows a basic stopwatch's time and laps.
class StopwatchReadout : public scene::Component {
public:
    Ref<BasicStopwatchInput> stopwatch;
    Ref<graphics::TextRenderer> time, laps;

private:
    void OnUpdate() override {
        if (!stopwatch) return;
        time->text = stopwatch->GetFormattedTime(false, true);
        time->color = stopwatch->IsRunning() ? graphics::theme::kText : graphics::theme::kAmber;
        // With no laps there is no fastest, slowest or average to report, so the figures are read
        // only from the first lap on. Laps of 2 and 4 seconds give an average of 3.00 s.
        laps->text = stopwatch->LapCount() == 0
                         ? "No laps yet"
                         : fmt::format("Laps: {}   Fastest {:.2f} s   Slowest {:.2f} s   Average {:.2f} s",
                                       stopwatch->LapCount(), stopwatch->GetFastestLapTime(),
                                       stopwatch->GetSlowestLapTime(), stopwatch->GetAverageLapTime());
    }
};

/// What a scene does for the countdown panels of the older screens, which do not connect their buttons themselves.
class ConnectCountdownPanels : public scene::Component {
public:
    std::vector<Ref<CountdownInputPanel>> panels;

private:
    void OnStart() override {
        // Connected at start, after the builder has filled in the list; an empty entry is passed
        // over.
        for (const Ref<CountdownInputPanel>& panel : panels)
            if (panel) panel->ConnectEventsToLogic();
    }
};

/// The timer tester's status, shown.
class TesterReadout : public scene::Component {
public:
    Ref<TimerTester> tester;
    Ref<graphics::TextRenderer> label;

private:
    void OnUpdate() override {
        if (tester && label) label->text = "Timer tester: " + tester->currentStatus;
    }
};

canvas::Button& AddFlatButton(Node& row, std::string name, std::string label, Color color = graphics::theme::kControl) {
    return canvas::AddButton(row, std::move(name), std::move(label), canvas::Place::Sized({150, 40}), color);
}

}  // namespace

void BuildTimeDisplaysExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Time displays", {1.9f, 0.8f});
    Node& shown = panel.AddChild("Displays");
    // The node stays inactive while its displays are added and is switched on when all four are in
    // place.
    shown.SetActive(false);
    auto& showcase = shown.Add<DisplayShowcase>();
    // Slightly towards the viewer, in front of the panel's surface, so that the displays are not
    // hidden in it.
    const float front = -0.012f;
    AddDigitTimeDisplay(shown, "Digits", {-0.45f, 0.14f, front}, 0.1f);
    AddShaderDigitTimeDisplay(shown, "Shader", {0.45f, 0.14f, front}, {0.42f, 0.15f});
    AddWorldTextTimeDisplay(shown, "Text", {-0.45f, -0.1f, front}, 0.08f);
    Node& flat = canvas::AddCanvas(shown, "Panel", {420, 130}, {0.45f, -0.1f, front}).GetNode();
    canvas::AddCard(flat);
    AddPanelTextTimeDisplay(flat, "Time", {400, 120}, 64)
        .GetNode()
        .Get<canvas::RectTransform>()
        ->SetPlace(canvas::Place::Fill());
    shown.SetActive(true);

    // The callbacks outlive this function, so they hold a reference to the component and not to
    // the local variable.
    const Ref<DisplayShowcase> driver = showcase;
    AddExhibitButton(panel, "Start", "play", {-0.25f, -0.3f}, kTeal).OnTouched.Add(&panel, [driver](Vec3) {
        driver->Start();
    });
    AddExhibitButton(panel, "Pause", "pause", {0, -0.3f}).OnTouched.Add(&panel, [driver](Vec3) { driver->Pause(); });
    AddExhibitButton(panel, "Reset", "refresh", {0.25f, -0.3f}).OnTouched.Add(&panel, [driver](Vec3) {
        driver->Reset();
    });
}

void BuildBasicStopwatchExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Basic stopwatch", {1.1f, 0.6f});
    AddExhibitText(panel, "About", "It runs from the moment it is built, and stops by itself at ten seconds.",
                   {1.0f, 0.04f}, {0, 0.17f}, 0.022f);
    auto& stopwatch = panel.Add<BasicStopwatchInput>();
    // The limit and the automatic stop go together: the stopwatch halts at ten seconds, which the
    // text above announces.
    stopwatch.maxTime = 10;
    stopwatch.autoStopAtMax = true;
    auto& readout = panel.Add<StopwatchReadout>();
    readout.stopwatch = stopwatch;
    readout.time = graphics::theme::AddLabel(panel, "Time", "00:00.00", {0, 0.06f, -0.012f},
                                             {.size = 0.09f, .weight = graphics::FontWeight::Bold});
    readout.laps = graphics::theme::AddLabel(panel, "Laps", "", {0, -0.07f, -0.012f},
                                             {.size = 0.022f, .color = graphics::theme::kMutedText});
    const Ref<BasicStopwatchInput> watch = stopwatch;
    AddExhibitButton(panel, "Start", "play-pause", {-0.25f, -0.2f}, kTeal).OnTouched.Add(&panel, [watch](Vec3) {
        // One button both starts and stops, hence the combined icon.
        watch->Toggle();
    });
    AddExhibitButton(panel, "Lap", "flag-outline", {0, -0.2f}).OnTouched.Add(&panel, [watch](Vec3) {
        watch->RecordLap();
    });
    AddExhibitButton(panel, "Reset", "refresh", {0.25f, -0.2f}).OnTouched.Add(&panel, [watch](Vec3) {
        watch->Reset();
        // A reset is followed by a start, so the stopwatch runs again from zero, just as it did
        // when the stand was built.
        watch->Start();
    });
}

void BuildOlderTimerScreensExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Three modes, two ways", {1.6f, 1.0f});
    panel.SetLocalPosition(panel.LocalPosition() + Vec3{0, 0.1f, 0});
    constexpr float kFront = -0.012f;
    UnifiedTimerUI& screen = BuildUnifiedTimerUI(panel, "Screen", {-0.38f, 0.04f, kFront});
    UnifiedTimerUIRefactored& presented = BuildUnifiedTimerUIRefactored(panel, "Presented", {0.38f, 0.04f, kFront});
    // Both screens need this, as neither connects its countdown panel itself.
    stand.Add<ConnectCountdownPanels>().panels = {screen.countdownPanel, presented.countdownPanel};

    Node& board = canvas::AddCanvas(panel, "Tests", {1380, 110}, {0, -0.41f, kFront}).GetNode();
    Node& column = canvas::AddColumn(board, "Column", canvas::Place::Fill(4), 2).GetNode();
    Node& row = canvas::AddRow(column, "Buttons", canvas::Place::Sized({1370, 40}), 10).GetNode();
    auto& tests = stand.Add<TimerUITestScene>();
    // The test scene is given the first screen alone; the presented one beside it is operated by
    // hand.
    tests.unifiedTimerUI = screen;
    tests.testCountdownButton = AddFlatButton(row, "Countdown", "Countdown");
    tests.testStopwatchButton = AddFlatButton(row, "Stopwatch", "Stopwatch");
    tests.testMultiplayerButton = AddFlatButton(row, "Players", "Players");
    tests.runAutomatedTestsButton = AddFlatButton(row, "Run", "Run the tests", graphics::theme::kTeal);
    tests.statusText = canvas::AddText(column, "Status", "", canvas::Place::Sized({1370, 36}), canvas::kCaption);
    tests.performanceText =
        canvas::AddText(column, "Performance", "", canvas::Place::Sized({1370, 24}), canvas::kCaption);
}

void BuildTimerPanelsExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Panels on their own", {1.4f, 0.66f});
    // Three cells of 420 take 1260 of the 1300 units in width, which leaves 40 for the gaps
    // between them.
    Node& board = canvas::AddCanvas(panel, "Panels", {1300, 460}, {0, -0.035f, -0.012f}).GetNode();
    Node& row = canvas::AddRow(board, "Row", canvas::Place::Fill(0), 12).GetNode();
    // These names are also the keys with which the cells are found below, so a change here must be
    // made there too.
    for (const char* name : {"Countdown", "Stopwatch", "Players"}) {
        Node& cell = canvas::AddRect(row, name, canvas::Place::Sized({420, 460})).GetNode();
        canvas::AddImage(cell, "Well", canvas::Place::Fill(), graphics::theme::kWell, 10);
    }
    auto& panels = stand.Add<StandalonePanelTest>();
    panels.countdownPanel = AddCountdownInputPanel(*row.Find("Countdown"), "Input", canvas::Place::Fill(10));
    panels.stopwatchPanel = AddStopwatchPanel(*row.Find("Stopwatch"));
    panels.multiplayerPanel = AddMultiPlayerPanel(*row.Find("Players"));
    // Lets the panels work here without a real timer provider behind them.
    panels.useMockTimerProvider = true;

    Node& about = panel.AddChild("About", {0, -0.3f, -0.012f});
    about.Add<InterfaceComplianceTest>();
    about.Add<MockProviderExample>();
    auto& tester = about.Add<TimerTester>();
    tester.enableDebugLogging = false;
    tester.countdownDuration = 60;
    auto& readout = about.Add<TesterReadout>();
    // The readout does nothing until both the tester and the label are assigned.
    readout.tester = tester;
    readout.label =
        graphics::theme::AddLabel(about, "Tester", "", {}, {.size = 0.02f, .color = graphics::theme::kMutedText});
}

}  // namespace atrium::scenes
