#pragma once

#include "platform/canvas/Pointer.h"
#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::toolkit {

/// Works world canvases with a ray along its node's forward: a button presses, and the stick scrolls.
class CanvasPointer : public scene::Component {
public:
    /// When empty, those of the hand that it stands on.
    Ref<ControllerButtons> buttons;
    /// It points only while this is held; `None` is always.
    ButtonAlias activationButton = ButtonAlias::None;
    ButtonAlias selectionButton = ButtonAlias::TriggerPress;
    /// The click comes with the press, and nothing can be dragged.
    bool clicksOnPress = false;
    float maxLength = 30;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(buttons, activationButton, selectionButton, clicksOnPress, maxLength);
    }

private:
    void OnUpdate() override;
    void OnDisable() override { _pointer.Update({}); }

    canvas::Pointer _pointer;
    bool _wasPressed = false;
};

}  // namespace atrium::toolkit
