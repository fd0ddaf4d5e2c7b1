#pragma once

#include "platform/canvas/Canvas.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/graphics/InputEvent.h"

namespace atrium::canvas {

class Control;

/// Makes pointer events of what a mouse or a hand's ray does. A click needs the press and the release on the same
/// handler; a drag that another handler takes, such as a list around a button, calls the click off.
class Pointer {
public:
    struct State {
        /// For a pixel of the screen, its `ScreenRay`.
        Ray ray;
        /// What it points at.
        std::optional<CanvasHit> hit;
        bool isPressed = false;
        Vec2 scroll;
        Vec2 pixel;
    };

    void Update(const State& state);
    /// The same for a ray against the world canvases; gives what it hit.
    std::optional<CanvasHit> Point(const Ray& ray, bool pressed, Vec2 scroll = {});
    /// Whether it points at a canvas, or holds on to one.
    bool IsBusy() const { return _isOver || IsHolding(); }
    bool IsHolding() const { return bool(_origin); }

private:
    void _press(Ref<scene::Node> target, const PointerEvent& event);
    void _hold(const PointerEvent& event);
    void _release(Ref<scene::Node> target, const PointerEvent& event);

    Ref<scene::Node> _hovered, _origin, _pressed, _dragged;
    PointerEvent _pressEvent;
    float _dragThreshold = 0;
    bool _isOver = false;
    bool _isPressed = false;
    bool _isDragging = false;
};

/// The current app's mouse and keyboard, as canvases see them.
class CanvasInput {
public:
    static CanvasInput& Current();

    /// Whether the mouse also works world canvases that have an `eventCamera`.
    bool mouseReachesWorld = false;

    /// Takes one of the window's events. True when a canvas has used it, so that nobody else should.
    bool Handle(const graphics::InputEvent& event);
    bool IsMouseOverCanvas() const { return _mouse.IsBusy(); }

    /// The control that has the keyboard.
    Ref<Control> Selected() const { return _selected; }
    void Select(Ref<Control> control);

private:
    bool _moveMouse(const graphics::InputEvent& event);
    Ref<graphics::Camera> _cameraThatSeesCanvas() const;

    Pointer _mouse;
    Vec2 _pixel;
    /// While the mouse works a world canvas.
    Ref<graphics::Camera> _camera;
    bool _isMouseDown = false;
    Ref<Control> _selected;
};

}  // namespace atrium::canvas
