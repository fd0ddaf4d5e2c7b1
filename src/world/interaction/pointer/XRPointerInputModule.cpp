/*
 * Turns a ray and the index triggers into pointer events for canvases and for colliders that
 * handle them. Each update casts first, which sets the target and hit position, then reports a
 * change of the trigger, then sends either a drag or move, scroll and hover. `HandlePointerInput`
 * reads that cast state, so it must run after `_cast`. The node that took the press is kept in
 * `_pressed` until `_release`, so it gets its `Up` wherever the ray has gone.
 */
#include "world/interaction/pointer/XRPointerInputModule.h"

#include <array>
#include <limits>

#include "platform/canvas/Canvas.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

using canvas::PointerAction;

namespace {

constexpr float kRayLength = 50;
/// A canvas wins over a collider that lies no further than this before it, such as that of its own card.
constexpr float kCanvasTolerance = 0.001f;
constexpr float kPulledTrigger = 0.2f, kPulseSeconds = 0.05f, kQuietSeconds = 0.15f;
constexpr float kNotchesPerSecond = 12;

/// Shared by all rays, so that a press gives one pulse.
struct Click {
    bool _xrTriggerHeld = false, _xrHapticSent = false;
};

}  // namespace

void XRPointerLineCursor::Toggle(bool state) {
    Require<graphics::LineRenderer>()->SetEnabled(state);
}

// `hitDistance` may be the largest float, which stands for no hit; the cap at `maxDistance` keeps
// the line finite.
void XRPointerLineCursor::SetCursor(Vec3 startPosition, Vec3 direction, float hitDistance) {
    Require<graphics::LineRenderer>()->points = {startPosition,
                                                 startPosition + direction * std::min(hitDistance, maxDistance)};
}

void XRPointerInputModule::HandlePointerInput(Vec2 position, PointerEventType type, bool, Vec3, Vec3) {
    canvas::PointerEvent& event = _pointerEventData;
    if (!_currentTarget) {
        // Without a target only the hover is left, with a fresh record. A press that is let go elsewhere still ends.
        if (type == PointerEventType::PointerUp) _release();
        if (type != PointerEventType::PointerEnterExit || !lastHoveredObject) return;
        event = {};
        canvas::Send(std::exchange(lastHoveredObject, {}), PointerAction::Exit, event);
        return;
    }
    event.position = position;
    event.worldPosition = _currentRaycastResult.worldPosition;
    switch (type) {
        case PointerEventType::PointerMove: return canvas::Send(_currentTarget, PointerAction::Move, event);
        case PointerEventType::PointerEnterExit:
            if (lastHoveredObject == _currentTarget) return;
            // The exchange stores the new target before `Exit` is sent, so the hover state is
            // already current when handlers run.
            canvas::Send(std::exchange(lastHoveredObject, _currentTarget), PointerAction::Exit, event);
            return canvas::Send(_currentTarget, PointerAction::Enter, event);
        case PointerEventType::PointerDown:
            // Kept as the reference from which `_drag` measures its angle.
            pressDirection = _sightLine();
            _pressed = _handler(PointerAction::Down);
            return canvas::Send(_pressed, PointerAction::Down, event);
        case PointerEventType::PointerUp: {
            // The click's receiver is looked up before any `Up` goes out, so what those handlers
            // do cannot change the choice.
            Ref<scene::Node> clicked = _handler(PointerAction::Click);
            // `_release` sends `Up` to `_pressed`; this covers a different node under the ray, and
            // the comparison keeps one node from getting it twice.
            if (Ref<scene::Node> under = _handler(PointerAction::Up); under != _pressed)
                canvas::Send(under, PointerAction::Up, event);
            _release();
            return canvas::Send(clicked, PointerAction::Click, event);
        }
        case PointerEventType::Drag: return _drag();
        case PointerEventType::Scroll:
            event.scrollDelta = XRInput::Get(XRInput::Axis2D::Thumbstick, XRInput::Controller::BothControllers);
            // Canvases count in notches of a wheel.
            if (_isOnCanvas) event.scrollDelta *= kNotchesPerSecond * Time::UnscaledDelta();
            if (event.scrollDelta.y != 0) canvas::Send(_handler(PointerAction::Scroll), PointerAction::Scroll, event);
    }
}

void XRPointerInputModule::OnUpdate() {
    using enum PointerEventType;
    // The rig's head may not be there at first, so it is asked for until found.
    if (!mainCamera) mainCamera = toolkit::Rig::Head();
    _cast();
    bool held = XRInput::Get(XRInput::Button::IndexTrigger, XRInput::Controller::BothControllers);
    if (held != std::exchange(isXRButtonDown, held)) HandlePointerInput(held ? PointerDown : PointerUp);
    _pulse(held);
    // While the trigger is held no hover events go out, so the old target keeps its hover until
    // the release.
    if (held) return HandlePointerInput(Drag);
    for (PointerEventType type : {PointerMove, Scroll, PointerEnterExit}) HandlePointerInput(type);
}

// The target is cleared first, so the last call takes the branch without a target and sends `Exit`
// to whatever was hovered. The press is ended before that.
void XRPointerInputModule::OnDisable() {
    _currentTarget = {};
    isXRButtonDown = false;
    _release();
    HandlePointerInput(PointerEventType::PointerEnterExit);
}

void XRPointerInputModule::_cast() {
    const scene::Node& origin = rayTransform ? *rayTransform : GetNode();
    Ray ray{origin.Position(), origin.Forward()};
    // A volume to stand in, such as a voice zone or a wormhole's area, lets the ray through to what lies in it or
    // behind it: only a trigger that takes the pointer stops it.
    std::array<physics::Hit, 16> hits;
    std::optional<physics::Hit> hit;
    // Keeps the first hit that qualifies, so the hits need to come nearest first; at most 16 are
    // looked at.
    for (const physics::Hit& each : std::span(hits).first(physics::RaycastAll(ray, hits, kRayLength, {layerMask}))) {
        if (!each.collider->IsTrigger() || canvas::Handles(each.collider->GetNode(), PointerAction::Enter)) {
            hit = each;
            break;
        }
    }
    float distance = hit ? hit->distance : kRayLength;
    bool isHit = hit.has_value();
    // The canvas search ends just past the collider. With a collider at 2, a canvas at 2.0005
    // still wins, while one at 2.002 is hidden behind it.
    std::optional<canvas::CanvasHit> panel = canvas::Raycast(ray, distance + kCanvasTolerance, layerMask);

    _currentTarget = {};
    _isOnCanvas = panel.has_value();
    if (panel) {
        distance = panel->distance;
        isHit = true;
        _currentTarget = canvas::FindHandler(panel->node, PointerAction::Enter);
        // A panel without an `Enter` handler is still the target, so handlers for other actions
        // can be searched from it.
        if (!_currentTarget) _currentTarget = panel->node;
    } else if (hit && canvas::Handles(hit->collider->GetNode(), PointerAction::Enter)) {
        _currentTarget = hit->collider->GetNode();
    }
    if (_currentTarget) _currentRaycastResult.worldPosition = ray.At(distance);
    // With nothing hit the line shows its longest.
    cursor->SetCursor(ray.origin, ray.direction, isHit ? distance : std::numeric_limits<float>::max());
    if (hidesIdleCursor) cursor->Toggle(bool(_currentTarget));
}

void XRPointerInputModule::_pulse(bool held) {
    Click& click = Slot<Click>();
    if (!held) {
        // Only the update that sees the release starts the quiet time, because the record is
        // cleared right after.
        if (click._xrTriggerHeld) XRInput::SuppressHapticsUntil() = Time::Now() + kQuietSeconds;
        click = {};
        return;
    }
    click._xrTriggerHeld = true;
    // The target is tested first, so a press begun on nothing does not use up its pulse; that
    // comes when the ray reaches a target.
    if (!_currentTarget || std::exchange(click._xrHapticSent, true)) return;
    // Lifts a quiet time left by the previous release, which would otherwise swallow a pulse sent
    // within 0.15 s of it.
    XRInput::SuppressHapticsUntil() = -1;
    for (auto hand : {XRInput::Controller::RController, XRInput::Controller::LController}) {
        // The right hand is asked first and the return ends the search, so one controller at most
        // gets the pulse.
        if (XRInput::Get(XRInput::Axis1D::IndexTrigger, hand) > kPulledTrigger)
            return XRInput::SendHapticsPulse(1, hand, kPulseSeconds);
    }
}

void XRPointerInputModule::_drag() {
    if (!_currentTarget) return;
    if (!isDragging) {
        // The angle is seen from the head, so a small tremble of the hand does not start a drag.
        // Once begun, the drag goes on even if the ray returns to where it started.
        if (Angle(_sightLine(), pressDirection) <= angleDragThreshold) return;
        isDragging = true;
        canvas::Send(_handler(PointerAction::Drag), PointerAction::BeginDrag, _pointerEventData);
    }
    canvas::Send(_handler(PointerAction::Drag), PointerAction::Drag, _pointerEventData);
}

void XRPointerInputModule::_release() {
    isDragging = false;
    // `_pressed` is emptied before `Up` is sent, so a repeated release does not send it to the
    // same node again.
    canvas::Send(std::exchange(_pressed, {}), PointerAction::Up, _pointerEventData);
}

Vec3 XRPointerInputModule::_sightLine() const {
    // Without a head both directions are zero vectors.
    return mainCamera ? _currentRaycastResult.worldPosition - mainCamera->Position() : Vec3();
}

Ref<scene::Node> XRPointerInputModule::_handler(PointerAction action) const {
    // On a canvas, a list scrolls by the buttons in it.
    return _isOnCanvas ? canvas::FindHandler(_currentTarget, action) : _currentTarget;
}

}  // namespace atrium::interaction
