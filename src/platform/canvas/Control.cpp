/*
 * Pointer handlers only set the hover and press flags, and the next `Arrange` turns them into the
 * background's state colour.
 */
#include "platform/canvas/Control.h"

#include "platform/canvas/Pointer.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::canvas {

bool Control::IsInteractable() const {
    // A disabled group locks nothing, while one enabled, non-interactable group at any height
    // above is enough.
    auto locks = [](const Ref<CanvasGroup>& group) { return group->IsEnabled() && !group->interactable; };
    return interactable && IsActiveAndEnabled() &&
           std::ranges::none_of(GetNode().GetAllInParents<CanvasGroup>(), locks);
}

void Control::Select() {
    CanvasInput::Current().Select(this);
}

bool Control::IsSelected() const {
    return CanvasInput::Current().Selected() == this;
}

void Control::OnPointerDown(const PointerEvent&) {
    _isPressed = true;
    if (IsInteractable()) Select();
}

void Control::Arrange() {
    namespace theme = graphics::theme;
    if (!background) return;
    // Each tint starts from `color`, not from the last `stateColor`, so repeated layouts don't
    // darken or fade it further.
    background->stateColor = !IsInteractable() ? std::optional(theme::Disabled(background->color))
                             : _isPressed      ? std::optional(theme::Pressed(background->color))
                             : _isHovered      ? std::optional(theme::Hovered(background->color))
                                               : std::nullopt;
}

void Control::OnDisable() {
    // Otherwise it could come back still hovered or pressed when it is enabled again.
    _isHovered = _isPressed = false;
    if (IsSelected()) CanvasInput::Current().Select(nullptr);
}

}  // namespace atrium::canvas
