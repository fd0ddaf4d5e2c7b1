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

}  // namespace atrium::interaction
