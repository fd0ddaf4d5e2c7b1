#pragma once

#include "world/objects/snapping/SnapSurface.h"

namespace atrium::core {
class TransformChangeHandler;
}
namespace atrium::rendering {
class Occludable;
}

namespace atrium::objects {

/// One page of a canvas as a surface: what stands on it follows it, is hidden and shown with it, and leaves the room
/// with it. Unlike the general surface it re-places only what stands on it directly.
class CanvasSnapSurface : public scene::Component, public ICanvasSnapSurface {
public:
    void AddSnappable(SnappableObject& snappedObject) override;
    void RemoveSnappable(SnappableObject& snappedObject) override;
    Vec3 LocalScale() const override { return _localScale; }
    scene::Node& GameObject() const override { return GetNode(); }
    Ref<ISnapSurface> ParentSnapSurface() const override { return _parentSnapSurface; }
    void SetParentSnapSurface(Ref<ISnapSurface> parent) override { _parentSnapSurface = parent; }
    bool ContainsSnappable(const SnappableObject& snappable) const override;
    bool IsEmpty() const override { return _snappedObjects.empty(); }
    const std::vector<Ref<SnappableObject>>& GetSnappables() const override { return _snappedObjects; }
    void SnapAll() override;
    void UpdateTransformChangeHandler(bool enable) override;
    void DeleteSnappedObjects() override;

    void AddToHideObjects(SnappableObject& snappable) override;
    void RemoveFromHideObjects(SnappableObject& snappable) override;
    void ShowSnappedObjects();
    void HideSnappedObjects() override;
    const std::vector<Ref<SnappableObject>>& ObjectsToHide() const { return _snappedObjectsToHide; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    void _removeDestroyed();

    Vec3 _localScale{1};
    Ref<ISnapSurface> _parentSnapSurface;
    Ref<core::TransformChangeHandler> _transformChangeHandler;
    std::vector<Ref<SnappableObject>> _snappedObjects;
    std::vector<Ref<SnappableObject>> _snappedObjectsToHide;
    bool _isSnapping = false;
    std::vector<Ref<rendering::Occludable>> _snappedOccludables;
};

}  // namespace atrium::objects
