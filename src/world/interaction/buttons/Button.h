/*
 * Adds click events to the pressable base, passes pointer presses to a button on the same node,
 * and lists buttons as a group.
 */
#pragma once

#include "platform/canvas/PointerEvents.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::interaction {

class Button : public ButtonBase {
public:
    Event<> OnClick, OnEndClick;

    // Runs from `SetState` or a received press, so `OnClick` also fires for presses made on other
    // clients.
    void DoPress() override;
    void DoRelease() override;
};

/// Lets a ray or a mouse press the button beside it.
class ButtonPointerTrigger : public scene::Component, public canvas::IHoverHandler, public canvas::IPressHandler {
public:
    void OnPointerDown(const canvas::PointerEvent&) override;
    void OnPointerUp(const canvas::PointerEvent&) override;
};

class RadioGroup : public scene::Component {
public:
    std::vector<Ref<ButtonBase>> buttons;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(buttons); }
};

}  // namespace atrium::interaction
