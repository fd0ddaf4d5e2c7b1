/*
 * Builds a panel with three flat buttons, each carrying a trigger for one kind of hit: an event, a
 * page view and a screen view. All three triggers share the one tracking component on the stand as
 * their controller, and their fields hold the values that describe each hit.
 */
#include "app/scenes/developer/TrackingExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/view/analytics/Triggers.h"
#include "platform/canvas/Build.h"
#include "world/interaction/pointer/AttachCameraToCanvas.h"

namespace atrium::scenes {

using canvas::Place;
using scene::Node;

void BuildTrackingExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Tracking", {0.8f, 0.36f});
    AddExhibitText(panel, "Hint", "Each button sends one hit to the accounts that the settings \"demoTracking\" name.",
                   {0.7f, 0.08f}, {0, 0.04f});
    auto& tracking = stand.Add<view::DemoTracking>();

    // Flat buttons, as on a screen: the hands' rays press them.
    Node& buttons = canvas::AddCanvas(panel, "Buttons", {700, 60}, {0, -0.09f, -0.012f}).GetNode();
    // This belongs to the canvas itself, not to the row, so that it covers all the buttons below.
    buttons.Add<interaction::AttachCameraToCanvas>();
    Node& row = canvas::AddRow(buttons, "Row", Place::Fill(6), 16).GetNode();
    // Three buttons of 210 take 630 of the canvas's 700 units, which leaves room for the gaps and
    // the margin.
    const Place place = Place::Sized({210, 48});
    auto& event = canvas::AddButton(row, "Event", "Event", place, graphics::theme::kTeal)
                      .GetNode()
                      .Add<view::trigger::Btn_Event>();
    // The trigger sits on the button's own node, and its fields are filled after it is added.
    event.Category = "developer";
    event.Action = "tracking-exhibit";
    event.controller = tracking;
    auto& page = canvas::AddButton(row, "Page", "Page view", place).GetNode().Add<view::trigger::Btn_Pageview>();
    page.Url = "/Developer/Tracking";
    page.Title = "Tracking";
    page.controller = tracking;
    auto& screen =
        canvas::AddButton(row, "Screen", "Screen view", place).GetNode().Add<view::trigger::Btn_ScreenView>();
    screen.ScreenName = "Developer";
    screen.controller = tracking;
}

}  // namespace atrium::scenes
