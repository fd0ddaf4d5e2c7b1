#pragma once

#include "platform/scene/Component.h"

// Pointer events go to the enabled components of any active node, on a canvas or not, that implement these interfaces.
namespace atrium::canvas {

struct PointerEvent {
    /// The point under the pointer. On a screen canvas, its x and y are pixels.
    Vec3 worldPosition;
    /// Of a mouse, in pixels; zero for a ray.
    Vec2 position;
    /// In notches of a wheel; y is up.
    Vec2 scrollDelta;
};

class IHoverHandler {
public:
    virtual ~IHoverHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) {}
    virtual void OnPointerMove(const PointerEvent& event) {}
    virtual void OnPointerExit(const PointerEvent& event) {}
};

class IPressHandler {
public:
    virtual ~IPressHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) {}
    virtual void OnPointerUp(const PointerEvent& event) {}
    virtual void OnPointerClick(const PointerEvent& event) {}
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) {}
    virtual void OnEndDrag(const PointerEvent& event) {}
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

enum class PointerAction { Enter, Move, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll };

/// Whether the node itself has a handler for it.
bool Handles(const scene::Node& node, PointerAction action);
/// The nearest node at or above this one that has. Empty for an empty one.
Ref<scene::Node> FindHandler(Ref<scene::Node> node, PointerAction action);
/// To that node's own handlers; an empty node is skipped.
void Send(const Ref<scene::Node>& node, PointerAction action, const PointerEvent& event = {});

/// Turns its node's hovers and presses into events, for those who would rather subscribe.
class PointerTrigger final : public scene::Component, public IHoverHandler, public IPressHandler {
public:
    Event<const PointerEvent&> OnEnter, OnExit, OnDown, OnUp, OnClick;

    void OnPointerEnter(const PointerEvent& event) override { OnEnter(event); }
    void OnPointerExit(const PointerEvent& event) override { OnExit(event); }
    void OnPointerDown(const PointerEvent& event) override { OnDown(event); }
    void OnPointerUp(const PointerEvent& event) override { OnUp(event); }
    void OnPointerClick(const PointerEvent& event) override { OnClick(event); }
};

}  // namespace atrium::canvas
