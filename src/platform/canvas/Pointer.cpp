/*
 * Turns the state of a mouse or a ray into hover, press, click, drag and scroll events on nodes.
 * `Pointer::Update` compares each state with the last one: it settles the hover first, then a
 * press, a hold or a release follows from the button. These three share the nodes that the press
 * found, and the release lets go of them. `CanvasInput` feeds one such pointer from window events,
 * chooses the camera whose ray it follows, and passes keys to the selected control.
 */
#include "platform/canvas/Pointer.h"

#include "platform/canvas/Control.h"
#include "platform/canvas/Director.h"
#include "platform/graphics/Camera.h"

namespace atrium::canvas {
namespace {

/// A press becomes a drag once it has moved by this share of its distance from the pointer; about a degree.
constexpr float kDragSlope = 0.015f;
// Matters close to the canvas: at a distance of 0.2 the slope alone would give 0.003, and a slight
// tremble would count as a drag.
constexpr float kShortestDrag = 0.005f;

}  // namespace

void Pointer::Update(const State& state) {
    Ref<scene::Node> target = state.hit ? state.hit->node : nullptr;
    PointerEvent event{state.hit ? state.hit->point : _pressEvent.worldPosition, state.pixel, state.scroll};
    _isOver = bool(target);

    // Moving between two children of one handler sends neither event, since both lead up to the
    // same node. Otherwise the old node hears its Exit before the new one its Enter.
    if (Ref<scene::Node> hovered = FindHandler(target, PointerAction::Enter); hovered != _hovered) {
        Send(std::exchange(_hovered, hovered), PointerAction::Exit, event);
        Send(hovered, PointerAction::Enter, event);
    }
    Send(_hovered, PointerAction::Move, event);
    if (state.scroll != Vec2()) Send(FindHandler(target, PointerAction::Scroll), PointerAction::Scroll, event);

    // A drag goes on in the plane where it began, also beyond the canvas.
    if (_origin) {
        std::optional<float> distance = Plane::Through(_origin->Position(), -_origin->Forward()).Hit(state.ray);
        // If the ray misses the plane, the point stays that of the hit or, without one, that of
        // the press.
        if (distance) event.worldPosition = state.ray.At(*distance);
    }
    bool wasPressed = std::exchange(_isPressed, state.isPressed);
    if (_isPressed && !wasPressed) {
        _dragThreshold = std::max(kShortestDrag, state.hit ? state.hit->distance * kDragSlope : 0);
        _press(target, event);
    } else if (_isPressed) {
        _hold(event);
    } else if (wasPressed) {
        _release(target, event);
    }
}

std::optional<CanvasHit> Pointer::Point(const Ray& ray, bool pressed, Vec2 scroll) {
    std::optional<CanvasHit> hit = Raycast(ray);
    Update({ray, hit, pressed, scroll});
    return hit;
}

void Pointer::_press(Ref<scene::Node> target, const PointerEvent& event) {
    _origin = target;
    _pressEvent = event;
    _pressed = FindHandler(target, PointerAction::Down);
    _dragged = FindHandler(target, PointerAction::Drag);
    // Pressing anything but a control takes the keyboard from the selected one, before the press
    // itself is sent.
    if (!_pressed || !_pressed->Get<Control>()) CanvasInput::Current().Select(nullptr);
    Send(_pressed, PointerAction::Down, event);
}

void Pointer::_hold(const PointerEvent& event) {
    if (!_dragged) return;
    if (!_isDragging) {
        if (Distance(event.worldPosition, _pressEvent.worldPosition) < _dragThreshold) return;
        _isDragging = true;
        // Forgetting the pressed node is what calls off the click: `_release` then finds nothing
        // to send it to. A handler of both presses and drags keeps its press, and can still get a
        // click after the drag.
        if (_pressed != _dragged) Send(std::exchange(_pressed, nullptr), PointerAction::Up, event);
        // Begins at the point of the press, not the present one, so that the movement up to the
        // threshold is part of the drag.
        Send(_dragged, PointerAction::BeginDrag, _pressEvent);
    }
    Send(_dragged, PointerAction::Drag, event);
}

void Pointer::_release(Ref<scene::Node> target, const PointerEvent& event) {
    // Cleared before any handler runs, so that one that asks finds the pointer no longer holding.
    Ref<scene::Node> pressed = std::exchange(_pressed, nullptr), dragged = std::exchange(_dragged, nullptr);
    _origin = nullptr;
    Send(pressed, PointerAction::Up, event);
    if (pressed == FindHandler(target, PointerAction::Click)) Send(pressed, PointerAction::Click, event);
    if (std::exchange(_isDragging, false)) Send(dragged, PointerAction::EndDrag, event);
}

CanvasInput& CanvasInput::Current() {
    return Slot<CanvasInput>();
}

bool CanvasInput::Handle(const graphics::InputEvent& event) {
    using Kind = graphics::InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
        case Kind::Text: return _selected && _selected->IsInteractable() && _selected->OnKeyboard(event);
        case Kind::MouseDown:
        case Kind::MouseUp:
            if (event.button != graphics::MouseButton::Left) return false;
            _isMouseDown = event.kind == Kind::MouseDown;
            [[fallthrough]];
        case Kind::MouseMove: _pixel = event.position; [[fallthrough]];
        // A wheel event falls in here with the pixel of the last mouse event.
        case Kind::Wheel: return _moveMouse(event);
        default: return false;
    }
}

bool CanvasInput::_moveMouse(const graphics::InputEvent& event) {
    Vec2 scroll = event.kind == graphics::InputEvent::Kind::Wheel ? event.delta : Vec2();
    Pointer::State state{ScreenRay(_pixel), RaycastScreen(_pixel), _isMouseDown, scroll, _pixel};
    // Chosen only between presses: a drag keeps its camera even when the mouse leaves the canvas.
    // A hit on the screen goes before the world.
    if (!_mouse.IsHolding()) _camera = state.hit || !mouseReachesWorld ? nullptr : _cameraThatSeesCanvas();
    if (_camera) {
        state.ray = _camera->ScreenRay(_pixel);
        state.hit = Raycast(state.ray);
    }
    bool wasHolding = _mouse.IsHolding();
    _mouse.Update(state);
    // The release that ends a hold still counts as used, even beyond the canvas.
    return wasHolding || _mouse.IsBusy();
}

Ref<graphics::Camera> CanvasInput::_cameraThatSeesCanvas() const {
    for (const Ref<graphics::Camera>& camera : graphics::Camera::All()) {
        std::optional<CanvasHit> hit = Raycast(camera->ScreenRay(_pixel));
        // Seeing a canvas isn't enough; the canvas must name this very camera.
        if (hit && RootCanvas(*hit->node)->eventCamera == camera) return camera;
    }
    return nullptr;
}

void CanvasInput::Select(Ref<Control> control) {
    if (control == _selected) return;
    if (Ref<Control> last = std::exchange(_selected, control)) last->OnSelected(false);
    // The last control's handler may have selected something else by now, and then this one must
    // not hear that it was selected.
    if (control && control == _selected) control->OnSelected(true);
}

}  // namespace atrium::canvas
