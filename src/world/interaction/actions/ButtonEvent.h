#pragma once

#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::interaction {

/// Fires when a controller's button is let go, or once it has been held for a time.
class ButtonEvent : public scene::Component {
public:
    enum class AllowedController { Both, LeftOnly, RightOnly };
    enum class TriggerType { OnRelease, AfterTime };

    toolkit::ButtonAlias button = toolkit::ButtonAlias::TriggerClick;
    AllowedController controller = AllowedController::Both;
    TriggerType triggerType = TriggerType::OnRelease;
    float EventThreshold = 0;

    Event<> OnEvent, OnEventCallback;
    /// The controllers listened to.
    Ref<toolkit::ControllerButtons> ce_left, ce_right;
    /// Of the last press.
    double startTime = 0;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(button, controller, triggerType, EventThreshold); }

private:
    void OnEnable() override;
    void OnDisable() override;
    Task<> _subscribe(xr::Side side);
    void _press();
    void _release();
    void _callEvent();

    xr::PerSide<Task<>> _subscribing;
    toolkit::ButtonBindings _bindings;
};

}  // namespace atrium::interaction
