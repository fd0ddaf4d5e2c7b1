#pragma once

#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"

// The stopwatch and players pages in the theme's look. Each fills `parent`, a node on a flat panel, and is given in
// the panel's units.
namespace atrium::timers {

inline constexpr std::string_view kLapEntryTemplate = "Timers/LapEntry";
inline constexpr std::string_view kPlayerEntryTemplate = "Timers/PlayerEntry";

/// A row of three labels (lap, lap time, total) on an image of its own, which takes the tint.
void BuildLapEntry(scene::Node& root);
/// A row of two labels (name, time) and three buttons (start or pause, reset, remove).
void BuildPlayerEntry(scene::Node& root);
/// Registers the two entries' templates.
void RegisterPanelTemplates();

StopwatchPanel& AddStopwatchPanel(scene::Node& parent, std::string name = "StopwatchPanel");
MultiPlayerPanel& AddMultiPlayerPanel(scene::Node& parent, std::string name = "MultiPlayerPanel");

}  // namespace atrium::timers
