#pragma once

#include <string>

#include "platform/base/Math.h"

namespace atrium::graphics {

/// Keys by their place on a US keyboard. The numbers are the USB usage ids.
// clang-format off
enum class Key {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Return, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
    Semicolon = 51, Quote, BackQuote, Comma, Period, Slash, CapsLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PrintScreen, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
    NumLock, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0, KeypadPeriod,
    LeftControl = 224, LeftShift, LeftAlt, LeftSystem, RightControl, RightShift, RightAlt, RightSystem,
};
// clang-format on
inline constexpr int kKeyCount = 232;

enum class MouseButton { Left, Right, Middle };

/// Something that happened at the window.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, Wheel, FocusGained, FocusLost, Close };

    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    /// A `KeyDown` of a key that is being held.
    bool isRepeat = false;
    std::string text;
    MouseButton button = MouseButton::Left;
    /// Of the mouse, in pixels from the lower left corner.
    Vec2 position;
    /// The mouse's move in pixels, or the wheel's in notches; y is up.
    Vec2 delta;
};

}  // namespace atrium::graphics
