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

void HotKeyObject::Update() {
    bool allHeld = std::ranges::all_of(_hotKey, [&](Key key) { return IsHeld(key) && !AnyOtherKeyPressed(); });
    if (!std::exchange(_isPressed, allHeld) && allHeld) _onPressed();
}

bool HotKeyObject::AnyOtherKeyPressed() const {
    return std::ranges::any_of(kModifiers,
                               [&](Key key) { return IsHeld(key) && std::ranges::count(_hotKey, key) == 0; });
}

}  // namespace atrium::core
