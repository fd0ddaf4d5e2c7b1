/*
 * Gives a button an on/off value that flips at each press, or follows the press when
 * `ChangeOnRelease` is set.
 */
#include "world/interaction/buttons/Toggle.h"

namespace atrium::interaction {

void Toggle::DoPress() {
    Button::DoPress();
    _announce(ChangeOnRelease || !IsActive);
}

void Toggle::DoRelease() {
    Button::DoRelease();
    if (ChangeOnRelease) _announce(false);
}

void Toggle::ListFields(Fields& fields) {
    Button::ListFields(fields);
    ATRIUM_FIELDS(IsActive, ChangeOnRelease);
}

void Toggle::_announce(bool on) {
    // Set before the events, so listeners read the new value.
    IsActive = on;
    (on ? OnToggleOn : OnToggleOff)();
    (on ? OnActivateCallback : OnDeactivateCallback)();
    _cachedState = IsActive;
}

}  // namespace atrium::interaction
