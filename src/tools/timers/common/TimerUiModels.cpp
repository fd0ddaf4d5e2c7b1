/*
 * Fills, copies, compares and prints the records a timer view shows. The tab record owns its
 * buttons through unique pointers and so copies them by hand, while the panel record maps each
 * mode to its flags. A lookup with no match gives null, which the caller must check.
 */
#include "tools/timers/common/TimerUiModels.h"

#include <fmt/format.h>

#include <cmath>

namespace atrium::timers {

TabButtonsState::TabButtonsState() {
    for (const char* text : {"Countdown", "Count Up", "Player"}) {
        Tabs.push_back(std::make_unique<ButtonState>(ButtonState{.Text = text}));
    }
}

TabButtonsState& TabButtonsState::operator=(const TabButtonsState& other) {
    if (this == &other) return *this;
    ActiveTabIndex = other.ActiveTabIndex;
    // The copy constructor comes through here too, with Tabs still empty, so a clone gets the
    // source's buttons and not the three default ones.
    std::vector<std::unique_ptr<ButtonState>> tabs;
    tabs.reserve(other.Tabs.size());
    for (const auto& tab : other.Tabs) tabs.push_back(tab ? std::make_unique<ButtonState>(*tab) : nullptr);
    Tabs = std::move(tabs);
    return *this;
}

const ButtonState* TabButtonsState::ActiveTab() const {
    if (ActiveTabIndex < 0 || ActiveTabIndex >= int(Tabs.size())) return nullptr;
    return Tabs[size_t(ActiveTabIndex)].get();
}

PanelStatesModel::PanelStatesModel() {
    // Agrees with the initial ActiveMode, so a new model starts with one panel shown.
    Panels[TimerMode::Countdown] = {.IsVisible = true, .IsInteractable = true};
    Panels[TimerMode::CountUp] = {};
    Panels[TimerMode::Multiplayer] = {};
}

const PanelState* PanelStatesModel::ActivePanel() const {
    auto found = Panels.find(ActiveMode);
    return found == Panels.end() ? nullptr : &found->second;
}

void PanelStatesModel::ShowPanel(TimerMode mode) {
    ActiveMode = mode;
    // Writes both flags of each existing entry and adds none; Alpha and UseTransitions stay as
    // they were.
    for (auto& [key, panel] : Panels) panel.IsVisible = panel.IsInteractable = key == mode;
}

bool TimerDisplayModel::Equals(const TimerDisplayModel* other) const {
    if (!other) return false;
    // Progress 0.5 and 0.5004 count as equal, 0.5 and 0.502 do not.
    auto near = [](float a, float b) { return std::abs(a - b) < 0.001f; };
    return TimeText == other->TimeText && State == other->State && near(Progress, other->Progress) &&
           near(ElapsedSeconds, other->ElapsedSeconds) && near(RemainingSeconds, other->RemainingSeconds) &&
           TimerName == other->TimerName && Mode == other->Mode && ShowWarning == other->ShowWarning;
}

std::string TimerDisplayModel::ToString() const {
    return fmt::format("TimerDisplayModel[{}]: {} ({}, Progress: {:.1f}%)", TimerName, TimeText, EnumName(State),
                       Progress * 100);
}

std::string PlayerInfo::ToString() const {
    return fmt::format("Player {}: {} ({:.2f}s, Running: {}, Position: {})", PlayerId, Name, ElapsedTime,
                       IsRunning ? "True" : "False", Position);
}

}  // namespace atrium::timers
