#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Object.h"
#include "platform/xr/Key.h"

namespace atrium::xr {

struct Touch {
    enum class Stage { Began, Moved, Stationary, Ended };

    int id = 0;
    Stage stage = Stage::Began;
    Vec2 position;
    Vec2 delta;
};

/// The current app's keyboard, mouse and touch screen. Positions are pixels from the window's lower left corner.
/// What is fed in shows from the next frame on, in the order it came: a tap shorter than a frame is held for one, and
/// a press is seen where the mouse was when it came, however many moves follow it before the frame.
class Input : public Object {
public:
    Input();
    static Input& Current();

    bool IsHeld(Key key) const { return _test(_held, _index(key)); }
    bool IsHeld(MouseButton button) const { return _test(_held, _index(button)); }
    /// True in one frame, and in one physics step, for each press or release.
    bool WasPressed(Key key) const { return _test(_edges().down, _index(key)); }
    bool WasPressed(MouseButton button) const { return _test(_edges().down, _index(button)); }
    bool WasReleased(Key key) const { return _test(_edges().up, _index(key)); }
    bool WasReleased(MouseButton button) const { return _test(_edges().up, _index(button)); }
    bool IsAnythingHeld() const { return _held.any(); }
    bool WasAnythingPressed() const { return _edges().down.any(); }
    /// What was typed in this frame, with '\b' for Backspace and '\n' for Return.
    const std::string& TypedText() const { return _frame.text; }

    Vec2 MousePosition() const { return _frame.mouse; }
    Vec2 MouseDelta() const { return _frame.mouseDelta; }
    /// Notches in this frame; away from the user is positive.
    float Wheel() const { return _frame.wheel; }
    const std::vector<Touch>& Touches() const { return _touches; }

    /// "Horizontal" and "Vertical" (WASD and the arrows), "Mouse X", "Mouse Y" and "Mouse ScrollWheel"; else 0.
    float Axis(std::string_view name) const;
    /// As `Axis`, but "Horizontal" and "Vertical" ease towards the keys held, and start from 0 when they turn about.
    float SmoothedAxis(std::string_view name) const;

    // For the window, or a test.
    void FeedKey(Key key, bool down) { _feed(_index(key), down); }
    void FeedButton(MouseButton button, bool down) { _feed(_index(button), down); }
    void FeedText(std::string_view text) { _nextText += text; }
    void FeedMouse(Vec2 position, Vec2 delta = {});
    void FeedWheel(float notches);
    void FeedTouch(int id, Vec2 position, bool down);
    /// Lets go of everything, as when the window loses the focus.
    void ReleaseAll();

    /// Set while a text field takes the keys, so that typing does not walk.
    bool isTyping = false;
    /// Asks the window to hide the cursor and keep it in place.
    bool capturesMouse = false;

private:
    using Switches = std::bitset<kKeyCount + 3>;
    struct Edges {
        Switches down, up;
    };
    struct Motion {
        std::string text;
        Vec2 mouse, mouseDelta;
        float wheel = 0;
    };
    /// A switch that goes down or up, a move of the mouse, or a turn of the wheel, as it was fed.
    struct Fed {
        enum class Kind { Switch, Move, Wheel } kind;
        size_t index = 0;
        bool down = false;
        Vec2 position, delta;
        float notches = 0;
    };

    static size_t _index(Key key) { return size_t(key) < kKeyCount ? size_t(key) : 0; }
    static size_t _index(MouseButton button) { return kKeyCount + size_t(button); }
    static bool _test(const Switches& switches, size_t index) { return switches.test(index); }
    const Edges& _edges() const;
    void _feed(size_t index, bool down);
    void _advance();
    void _advanceTouches();

    std::vector<Fed> _fed;
    std::vector<Touch> _fedTouches;
    std::string _nextText;
    Motion _frame;
    Switches _held;
    Edges _frameEdges, _stepEdges;
    std::vector<Touch> _touches;
    /// "Horizontal" and "Vertical", eased.
    Vec2 _smoothed;
};

}  // namespace atrium::xr
