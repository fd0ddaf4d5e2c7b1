/*
 * Supplies the fixed look of the unified timer screen and leaves the common construction to
 * BuildTimerScreen, adding the notification box through a callback that also wires the view's
 * references to it.
 */
#include "tools/timers/screens/TimerScreenBuilder.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::timers {

using canvas::Place;

UnifiedTimerView& BuildUnifiedTimerView(scene::Node& parent, std::string name, Vec3 position) {
    // Built on the first call and shared by all later ones, so it may hold nothing that belongs to
    // a single screen.
    static const TimerScreenLook kLook{.tabs = {"Countdown", "Stopwatch", "Players"},
                                       .resetLabel = graphics::Icon("refresh"),
                                       .lapLabel = graphics::Icon("timer"),
                                       .modes = Place::At({0, -76}, {396, 340}),
                                       .input = Place::At({0, 10}, {360, 300})};
    return BuildTimerScreen<UnifiedTimerView>(
        parent, std::move(name), position, kLook, [](scene::Node& card, UnifiedTimerView& view) {
            auto& notification =
                canvas::AddImage(card, "Notification", Place::At({0, -268}, {380, 40}), graphics::theme::kControl, 10);
            view.notificationPanel = notification.GetNode();
            view.notificationBackground = notification;
            view.notificationText = canvas::AddText(notification.GetNode(), "Message", "", Place::Fill(8),
                                                    {.size = 16, .align = graphics::Align::Center});
            // The box starts hidden; the references stored above still reach its inactive node.
            notification.GetNode().SetActive(false);
        });
}

}  // namespace atrium::timers
