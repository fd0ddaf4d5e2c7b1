#include "platform/toolkit/point/CanvasPointer.h"

namespace atrium::toolkit {
namespace {

constexpr float kNotchesPerSecond = 12;

}  // namespace

void CanvasPointer::OnUpdate() {
    if (!buttons) buttons = GetNode().GetInParents<ControllerButtons>();
    if (!buttons) return;

    canvas::Pointer::State state{.ray = {GetNode().Position(), GetNode().Forward()}};
    bool isActive = activationButton == ButtonAlias::None || buttons->IsPressed(activationButton);
    bool isPressed = isActive && buttons->IsPressed(selectionButton);
    bool wasPressed = std::exchange(_wasPressed, isPressed);
    // A press ends on what it is over, also when that same release ends the pointing.
    if (isActive || wasPressed) state.hit = canvas::Raycast(state.ray, maxLength);
    state.isPressed = isPressed && !(clicksOnPress && wasPressed);
    state.scroll = buttons->Stick() * kNotchesPerSecond * Time::UnscaledDelta();
    _pointer.Update(state);
}

}  // namespace atrium::toolkit
