/*
 * Sets up the pen menu's colour and size buttons and shows which one is chosen. Init has to come
 * first: it fetches the pressable button from the widget and hangs the caller's callback on it.
 * After that, Select and Deselect only change the widget's state and do not call the callback
 * themselves.
 */
#include "tools/drawing/pen/ButtonItems.h"

#include "platform/graphics/Texture.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::drawing {

using State = widgets::MenuViewItemAbstract::StateEnum;

void ColorSwatchButton::Init(Action<> onChange) {
    if (!swatchButton) return;
    // The widget stays deactivated until Select or Deselect gives it another state.
    swatchButton->SetState(State::Deactivated);
    swatchButton->SetSwatchColor(color);
    button = swatchButton->GetButton();
    if (button) button->OnPressCallback.Add(std::move(onChange));
}

void ColorSwatchButton::Select() {
    if (swatchButton) swatchButton->SetState(State::Selected);
}

void ColorSwatchButton::Deselect() {
    if (swatchButton) swatchButton->SetState(State::Normal);
}

void ColorSwatchButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(color, swatchButton, button);
}

void SizeButton::Init(Action<> onChange) {
    // Without a widget the callback is dropped and `button` keeps what it held.
    if (!iconButton) return;
    iconButton->SetState(State::Deactivated);
    iconButton->iconDefault = iconDefault;
    button = iconButton->GetButton();
    if (button) button->OnPressCallback.Add(std::move(onChange));
}

void SizeButton::Select() {
    if (iconButton) iconButton->SetState(State::Selected);
}

void SizeButton::Deselect() {
    if (iconButton) iconButton->SetState(State::Normal);
}

void SizeButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(size, iconDefault, iconActive, iconButton, button);
}

}  // namespace atrium::drawing
