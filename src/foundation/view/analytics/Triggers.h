#pragma once

#include "foundation/view/analytics/AnalyticsController.h"

namespace atrium::canvas {
class Button;
}

// Components that send a configured hit when a 2D button is clicked.
namespace atrium::view::trigger {

/// Sends one event. The value goes only when it is not 0, the dimension only when both of its parts are set.
class Event : public scene::Component {
public:
    std::string Category, Action, Label;
    int Value = 0;
    uint8_t DimensionIndex = 0;
    std::string DimensionValue;
    /// The scene's, when not set.
    Ref<AnalyticsController> controller;

    void Send();
    void ListFields(Fields& fields) override;

protected:
    void OnStart() override;
};

/// An event for each click of its button, found on its node when not set.
class Btn_Event : public Event {
public:
    Ref<canvas::Button> button;

private:
    void OnStart() override;
};

class Btn_Pageview : public scene::Component {
public:
    std::string Url, Title;
    Ref<canvas::Button> button;
    Ref<AnalyticsController> controller;

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
};

class Btn_ScreenView : public scene::Component {
public:
    std::string ScreenName;
    Ref<canvas::Button> button;
    Ref<AnalyticsController> controller;

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
};

}  // namespace atrium::view::trigger

namespace atrium::view {

/// Tracks to accounts of its own, from the settings "demoTracking…": for trying the destinations out.
class DemoTracking : public AnalyticsController {
    void OnStart() override;
};

}  // namespace atrium::view
