#pragma once

#include "platform/canvas/PointerEvents.h"

namespace atrium::canvas {
class Image;
}

namespace atrium::browser {

/// Where a pointer is on a detector's face.
struct SurfacePointer {
    Vec3 worldPosition;
    /// From the top left (0, 0) to the bottom right (1, 1) of the face; outside it for a point beside it.
    Vec2 point;
    /// In notches of a wheel; y is up.
    Vec2 scrollDelta;
};

/// Hears what pointers do on a face that looks along -z: the rays of hands and of the mouse, which reach it as they
/// reach a canvas, and touches, which call it. Its face is the canvas image on its node or below it. A web surface
/// takes its input from one detector, which may be swapped for another's, such as that of a screen that the surface
/// lies on or of a mirror. Disabled, it hears nothing and lets rays pass to what lies behind it.
class PointerDetector final : public scene::Component,
                              public canvas::IHoverHandler,
                              public canvas::IPressHandler,
                              public canvas::IDragHandler,
                              public canvas::IScrollHandler {
public:
    Event<const SurfacePointer&> OnEntered, OnMoved, OnExited, OnDown, OnUp, OnDragBegun, OnDragged, OnDragEnded,
        OnScrolled;

    /// Where a point of the world lies on the face.
    Vec2 PointOnFace(Vec3 world) const;

    // For touches: a point of the world on or near the face. Nothing happens while it is disabled.
    void PointerEnter(Vec3 world) { _raise(OnEntered, world); }
    void PointerMove(Vec3 world) { _raise(OnMoved, world); }
    void PointerExit(Vec3 world) { _raise(OnExited, world); }
    void PointerDown(Vec3 world) { _raise(OnDown, world); }
    void PointerUp(Vec3 world) { _raise(OnUp, world); }
    void BeginDrag(Vec3 world) { _raise(OnDragBegun, world); }
    void Drag(Vec3 world) { _raise(OnDragged, world); }
    void EndDrag(Vec3 world) { _raise(OnDragEnded, world); }
    void Scroll(Vec3 world, Vec2 notches) { _raise(OnScrolled, world, notches); }

    void OnPointerEnter(const canvas::PointerEvent& event) override { PointerEnter(event.worldPosition); }
    void OnPointerMove(const canvas::PointerEvent& event) override { PointerMove(event.worldPosition); }
    void OnPointerExit(const canvas::PointerEvent& event) override { PointerExit(event.worldPosition); }
    void OnPointerDown(const canvas::PointerEvent& event) override { PointerDown(event.worldPosition); }
    void OnPointerUp(const canvas::PointerEvent& event) override { PointerUp(event.worldPosition); }
    void OnBeginDrag(const canvas::PointerEvent& event) override { BeginDrag(event.worldPosition); }
    void OnDrag(const canvas::PointerEvent& event) override { Drag(event.worldPosition); }
    void OnEndDrag(const canvas::PointerEvent& event) override { EndDrag(event.worldPosition); }
    void OnScroll(const canvas::PointerEvent& event) override { Scroll(event.worldPosition, event.scrollDelta); }

private:
    /// One that is disabled before its node first comes alive hears of neither.
    void OnCreate() override;
    void OnEnable() override { _takeRays(true); }
    void OnDisable() override { _takeRays(false); }

    void _raise(Event<const SurfacePointer&>& event, Vec3 world, Vec2 notches = {});
    void _takeRays(bool takes);

    Ref<canvas::Image> _face;
};

/// A detector with a face of that size in metres, centred on the new node, which neither draws nor hides anything.
/// The node itself keeps the parent's scale, so that a collider on it has the face's size.
PointerDetector& AddPointerDetector(scene::Node& parent, std::string name, Vec2 size, Vec3 position = {});

}  // namespace atrium::browser
