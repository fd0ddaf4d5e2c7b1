/*
 * Builds both older screens from one shared look, so they have the same layout and differ in the
 * component that drives it. The public functions just pick that component's type.
 */
#include "tools/timers/screens/ScreenBuilders.h"

#include "tools/timers/screens/TimerScreenBuilder.h"

namespace atrium::timers {

namespace {

using canvas::Place;

template <class Screen>
Screen& BuildScreen(scene::Node& parent, std::string name, Vec3 position) {
    // The tab labels also name the nodes under "Tabs" and "Modes", so changing "Count Up" changes
    // those paths as well.
    static const TimerScreenLook kLook{.tabs = {"Countdown", "Count Up", "Player"},
                                       .resetLabel = "Reset",
                                       .lapLabel = "Lap",
                                       .modes = Place::At({0, -96}, {396, 380}),
                                       .input = Place::At({0, 30}, {360, 300})};
    // Nothing is added besides the shared parts, so the finishing step is empty.
    return BuildTimerScreen<Screen>(parent, std::move(name), position, kLook, [](scene::Node&, Screen&) {});
}

}  // namespace

UnifiedTimerUI& BuildUnifiedTimerUI(scene::Node& parent, std::string name, Vec3 position) {
    return BuildScreen<UnifiedTimerUI>(parent, std::move(name), position);
}

UnifiedTimerUIRefactored& BuildUnifiedTimerUIRefactored(scene::Node& parent, std::string name, Vec3 position) {
    return BuildScreen<UnifiedTimerUIRefactored>(parent, std::move(name), position);
}

}  // namespace atrium::timers
