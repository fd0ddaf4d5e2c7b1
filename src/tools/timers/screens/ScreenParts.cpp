/*
 * Small drawing helpers for the timer screens: one finds a button's label, the other paints label
 * and tint for a timer state.
 */
#include "tools/timers/screens/ScreenParts.h"

namespace atrium::timers {

Ref<canvas::Text> FirstText(const scene::Node& node) {
    std::vector<Ref<canvas::Text>> texts = node.GetAllInChildren<canvas::Text>(scene::Search::All);
    // A node without text gives an empty Ref, which callers have to test.
    return texts.empty() ? Ref<canvas::Text>() : texts.front();
}

void ShowPlayState(canvas::Button& button, TimerState state) {
    // Stopped and Paused both keep these values, since a press starts the timer in either state.
    const char* label = "▶";
    Color tint{0, 1, 0, 1};
    if (state == TimerState::Running) {
        label = "⏸";
        tint = {1, 0.9215686f, 0.0156863f, 1};
    } else if (state == TimerState::Expired) {
        label = "🔄";
        tint = {0, 0, 1, 1};
    }
    if (Ref<canvas::Text> text = FirstText(button.GetNode())) text->SetText(label);
    if (Ref<canvas::Image> image = button.GetNode().Get<canvas::Image>()) image->color = tint;
}

}  // namespace atrium::timers
