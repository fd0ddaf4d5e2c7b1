#pragma once

#include "platform/canvas/PointerEvents.h"
#include "platform/physics/Queries.h"

namespace atrium::interaction {

class IXRPointerCursor {
public:
    virtual ~IXRPointerCursor() = default;
    virtual void Toggle(bool state) = 0;
    virtual void SetCursor(Vec3 startPosition, Vec3 direction, float hitDistance) = 0;
};

/// Shows a ray with the line renderer beside it.
class XRPointerLineCursor : public scene::Component, public IXRPointerCursor {
public:
    float maxDistance = 10;

    void Toggle(bool state) override;
    void SetCursor(Vec3 startPosition, Vec3 direction, float hitDistance) override;
};

/// Works buttons and world canvases with a ray: either trigger presses, and a stick scrolls.
class XRPointerInputModule : public scene::Component {
public:
    enum class PointerEventType { PointerMove, PointerEnterExit, PointerDown, PointerUp, Drag, Scroll };

    /// The ray runs along its forward; when empty, along the module's own.
    Ref<scene::Node> rayTransform;
    /// From where drags are measured; when empty, the rig's head.
    Ref<scene::Node> mainCamera;
    Ref<IXRPointerCursor> cursor;
    bool hidesIdleCursor = false;
    float angleDragThreshold = 2;
    scene::LayerMask layerMask = scene::kAllLayers;

    bool isXRButtonDown = false, isDragging = false;
    Ref<scene::Node> lastHoveredObject;
    Vec3 pressDirection;

    /// The ray always sends a zero position as a 3D pointer; `origin` and `direction` are not used.
    void HandlePointerInput(Vec2 position, PointerEventType type, bool is3DPointer = true, Vec3 origin = {},
                            Vec3 direction = {});
    void HandlePointerInput(PointerEventType type) { HandlePointerInput({}, type); }

private:
    void OnUpdate() override;
    void OnDisable() override;
    void _cast();
    void _pulse(bool held);
    void _drag();
    void _release();
    Vec3 _sightLine() const;
    Ref<scene::Node> _handler(canvas::PointerAction action) const;

    /// Of a ray's hit, only the point is kept.
    struct RaycastResult {
        Vec3 worldPosition;
    };

    Ref<scene::Node> _currentTarget, _pressed;
    canvas::PointerEvent _pointerEventData;
    RaycastResult _currentRaycastResult;
    bool _isOnCanvas = false;
};

}  // namespace atrium::interaction
