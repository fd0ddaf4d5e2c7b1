/*
 * Sends configured hits from scene components, and sets up a controller with demo destinations.
 * The button triggers share `Wire`, which at start finds the controller and the button and
 * subscribes to the click; each click then reads the trigger's current fields and hands them to
 * the controller. `DemoTracking` builds its trackers from settings and starts tracking once they
 * are in the list.
 */
#include "foundation/view/analytics/Triggers.h"

#include "foundation/view/analytics/Destinations.h"
#include "platform/base/Settings.h"
#include "platform/canvas/Controls.h"
#include "platform/scene/Scenes.h"

namespace atrium::view::trigger {

namespace {

Ref<AnalyticsController> FindController(Ref<AnalyticsController> controller) {
    return controller ? controller : scene::FindFirst<AnalyticsController>();
}

/// Calls `send` for each click, when there is a button and a controller.
template <class Trigger>
void Wire(Trigger& trigger, void (*send)(Trigger&, AnalyticsController&)) {
    // What is found is stored in the trigger, because the click handler and `Event::Send` read it
    // from there.
    trigger.controller = FindController(trigger.controller);
    if (!trigger.button) trigger.button = trigger.template Get<canvas::Button>();
    if (!trigger.controller || !trigger.button) return;
    trigger.button->OnClick.Add(&trigger, [&trigger, send] {
        // Checked again, as the field is public and may have been emptied since the start.
        if (trigger.controller) send(trigger, *trigger.controller);
    });
}

}  // namespace

void Event::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Category, Action, Label, Value, DimensionIndex, DimensionValue);
}

void Event::OnStart() {
    controller = FindController(controller);
}

void Event::Send() {
    if (!controller) return;
    // Index 3 with an empty value, or index 0 with "gold", gives no dimension; index 3 with "gold"
    // does.
    const Dimension dimension = DimensionIndex != 0 && !DimensionValue.empty()
                                    ? Dimension(DimensionItem{DimensionIndex, DimensionValue})
                                    : Dimension();
    controller->SendEvent(Category, Action, Label, Value != 0 ? std::optional(Value) : std::nullopt, dimension);
}

void Btn_Event::OnStart() {
    // `Wire` does the controller lookup of `Event::OnStart`, so that one is not called. The
    // template argument is spelled out because it cannot be deduced from a lambda, which converts
    // to the function pointer only once the type is known.
    Wire<Btn_Event>(*this, [](Btn_Event& trigger, AnalyticsController&) { trigger.Send(); });
}

void Btn_Pageview::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Url, Title);
}

void Btn_Pageview::OnStart() {
    Wire<Btn_Pageview>(*this, [](Btn_Pageview& trigger, AnalyticsController& analytics) {
        analytics.SendPageView(trigger.Url, trigger.Title, {}, false);
    });
}

void Btn_ScreenView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(ScreenName);
}

void Btn_ScreenView::OnStart() {
    Wire<Btn_ScreenView>(*this, [](Btn_ScreenView& trigger, AnalyticsController& analytics) {
        analytics.SendScreenView(trigger.ScreenName);
    });
}

}  // namespace atrium::view::trigger

namespace atrium::view {

void DemoTracking::OnStart() {
    AnalyticsController::OnStart();
    const std::string clientId = Setting("demoTrackingClientId");
    // An empty setting leaves its destination out; both may run side by side under the same client
    // id.
    if (std::string property = Setting("demoTrackingPropertyId"); !property.empty()) {
        auto google = std::make_shared<GoogleAnalytics>();
        google->TrackingId = property;
        // `GoogleAnalytics` posts to `TrackerDomain` as it stands, so the path belongs in it.
        // `Matomo` adds its script name itself.
        google->TrackerDomain = Setting("demoTrackingCollectHost") + "/collect";
        google->ClientId = clientId;
        google->AppName = Setting("demoTrackingAppName");
        google->AppVersion = "1.0";
        google->AppId = Setting("demoTrackingAppId");
        analyticsWrappers.push_back(google);
    }
    if (std::string tracker = Setting("demoTrackingTrackerUrl"); !tracker.empty()) {
        auto matomo = std::make_shared<Matomo>();
        matomo->TrackerDomain = tracker;
        matomo->Domain = Setting("demoTrackingSiteUrl");
        matomo->Token = Setting("demoTrackingToken");
        matomo->PageId = "1";
        matomo->ClientId = clientId;
        analyticsWrappers.push_back(matomo);
    }
    StartTracking();
}

}  // namespace atrium::view
