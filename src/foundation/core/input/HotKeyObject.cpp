/*
 * Turns the held state of several keys into one call per press, by comparing each check with the
 * one before. The blocking modifiers are worked out once, at construction.
 */
#include "foundation/core/input/HotKeyObject.h"

#include <algorithm>

#include "platform/xr/Input.h"

namespace atrium::core {

namespace {

using xr::Key;
constexpr Key kModifiers[] = {Key::LeftControl, Key::RightControl, Key::LeftShift, Key::RightShift, Key::Space};

bool IsHeld(Key key) {
    return xr::Input::Current().IsHeld(key);
}

}  // namespace

HotKeyObject::HotKeyObject(std::vector<xr::Key> hotKey, Action<> onPressed)
    : _hotKey(std::move(hotKey)), _onPressed(std::move(onPressed)) {
    for (Key key : kModifiers) {
        if (std::ranges::count(_hotKey, key) == 0) _counterCheckList.push_back(key);
    }
}

void HotKeyObject::Update() {
    _pressCount = _totalPressCount = 0;
    _allPressed = std::ranges::all_of(_hotKey, [&](Key key) { return IsHeld(key) && !AnyOtherKeyPressed(); });
    // The exchange stores the new state on every check, so only a change from false to true calls
    // back.
    if (!std::exchange(_isPressed, _allPressed) && _allPressed) _onPressed();
}

bool HotKeyObject::AnyOtherKeyPressed() const {
    return std::ranges::any_of(_counterCheckList, IsHeld);
}

}  // namespace atrium::core
