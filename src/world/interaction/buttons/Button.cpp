#include "world/interaction/buttons/Button.h"

namespace atrium::interaction {

void Button::DoPress() {
    ButtonBase::DoPress();
    OnClick();
}

void Button::DoRelease() {
    ButtonBase::DoRelease();
    OnEndClick();
}

void ButtonPointerTrigger::OnPointerDown(const canvas::PointerEvent&) {
    Ref<ButtonBase> button = Require<ButtonBase>();
    if (button->IsEnabled() && !button->PressingCollider()) button->Press();
}

void ButtonPointerTrigger::OnPointerUp(const canvas::PointerEvent&) {
    // A button that was disabled meanwhile stays so, and one that a finger holds stays down.
    Ref<ButtonBase> button = Require<ButtonBase>();
    if (button->IsPressing() && !button->PressingCollider()) button->Release();
}

}  // namespace atrium::interaction
