#include "app/scenes/developer/TimerDisplayExhibits.h"

#include <fmt/format.h>

#include "app/scenes/developer/Exhibit.h"
#include "platform/canvas/Build.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/simple/BasicStopwatchInput.h"

namespace atrium::scenes {

using namespace timers;
using graphics::theme::kTeal;
using scene::Node;

namespace {

constexpr float kWarningSeconds = 10;

/// One countdown shown on every display below it, with a style pushed only when the state changes.
class DisplayShowcase : public scene::Component {
public:
    float seconds = 30;

    void Start() {
        if (_countdown->State() == TimerState::Expired) _countdown->Reset();
        _countdown->Start();
    }
    void Pause() { _countdown->Pause(); }
    void Reset() {
        _countdown->Reset();
        _countdown->SetTime(seconds);
    }
    CountdownTimer& Countdown() const { return *_countdown; }

private:
    void OnCreate() override { _countdown = TimerManager::Instance()->CreateCountdownTimer(seconds, "Showcase"); }
    void OnDestroy() override {
        if (Ref<TimerManager> manager = TimerManager::Existing()) manager->UnregisterTimer(_countdown.get());
    }
    void OnUpdate() override {
        const float remaining = _countdown->RemainingTime();
        const bool warning = _countdown->State() == TimerState::Running && remaining <= kWarningSeconds;
        const bool restyle = _countdown->State() != _shownState || warning != _shownWarning;
        for (ITimeDisplayViewUnity* display : _displays()) {
            display->SetTime(remaining, false);
            if (restyle) display->UpdateTimerState(_countdown->State(), remaining, warning);
        }
        _shownState = _countdown->State();
        _shownWarning = warning;
    }
    std::vector<ITimeDisplayViewUnity*> _displays() const {
        std::vector<ITimeDisplayViewUnity*> displays;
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
        laps->text = stopwatch->LapCount() == 0
                         ? "No laps yet"
                         : fmt::format("Laps: {}   Fastest {:.2f} s   Slowest {:.2f} s   Average {:.2f} s",
                                       stopwatch->LapCount(), stopwatch->GetFastestLapTime(),
                                       stopwatch->GetSlowestLapTime(), stopwatch->GetAverageLapTime());
    }
};

}  // namespace

void BuildTimeDisplaysExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Time displays", {1.9f, 0.8f});
    Node& shown = panel.AddChild("Displays");
    shown.SetActive(false);
    auto& showcase = shown.Add<DisplayShowcase>();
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

    const Ref<DisplayShowcase> driver = showcase;
    AddExhibitButton(panel, "Start", "play", {-0.25f, -0.3f}, kTeal).OnTouched.Add(&panel, [driver](Vec3) {
        driver->Start();
    });
    AddExhibitButton(panel, "Pause", "pause", {0, -0.3f}).OnTouched.Add(&panel, [driver](Vec3) { driver->Pause(); });
    AddExhibitButton(panel, "Reset", "restore", {0.25f, -0.3f}).OnTouched.Add(&panel, [driver](Vec3) {
        driver->Reset();
    });
}

void BuildBasicStopwatchExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Basic stopwatch", {1.1f, 0.6f});
    AddExhibitText(panel, "About", "It runs from the moment it is built, and stops by itself at ten seconds.",
                   {1.0f, 0.04f}, {-0.5f, 0.2f}, 0.022f);
    auto& stopwatch = panel.Add<BasicStopwatchInput>();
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
        watch->Toggle();
    });
    AddExhibitButton(panel, "Lap", "flag-outline", {0, -0.2f}).OnTouched.Add(&panel, [watch](Vec3) {
        watch->RecordLap();
    });
    AddExhibitButton(panel, "Reset", "restore", {0.25f, -0.2f}).OnTouched.Add(&panel, [watch](Vec3) {
        watch->Reset();
        watch->Start();
    });
}

}  // namespace atrium::scenes
