#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace atrium::relay {
class View;
}
namespace atrium::core {
class TransformChangeHandler;
}

namespace atrium::objects {

class SnappableObject;

/// Holds the objects snapped onto one scene object and keeps them in place as it moves, turns and scales. Surfaces
/// form stacks: an object's own surface points to the surface that it stands on.
class ISnapSurface {
public:
    virtual ~ISnapSurface() = default;
    virtual void AddSnappable(SnappableObject& snappedObject) = 0;
    virtual void RemoveSnappable(SnappableObject& snappedObject) = 0;
    /// The surface's local scale when it last took an object or re-placed its objects.
    virtual Vec3 LocalScale() const = 0;
    virtual scene::Node& GameObject() const = 0;
    virtual Ref<ISnapSurface> ParentSnapSurface() const = 0;
    virtual void SetParentSnapSurface(Ref<ISnapSurface> parent) = 0;
    /// On this surface or further up the stacks on it.
    virtual bool ContainsSnappable(const SnappableObject& snappable) const = 0;
    virtual bool IsEmpty() const = 0;
    /// Live, in the order the objects came.
    virtual const std::vector<Ref<SnappableObject>>& GetSnappables() const = 0;
    /// Re-places every object on it, and their stacks.
    virtual void SnapAll() = 0;
    virtual void UpdateTransformChangeHandler(bool enable) = 0;
    /// Takes what stands on it out of the room, with their stacks.
    virtual void DeleteSnappedObjects() = 0;
};

/// A canvas item's surface: what stands on it, directly or higher up, is hidden and shown with the item.
class ICanvasSnapSurface : public virtual ISnapSurface {
public:
    virtual void AddToHideObjects(SnappableObject& snappable) = 0;
    virtual void RemoveFromHideObjects(SnappableObject& snappable) = 0;
    /// Hides what stands on it again, as the item's own hiding does.
    virtual void HideSnappedObjects() = 0;
};

/// Whether the object of `view` is leaving the room for everybody, rather than this client letting go of it.
bool IsLeavingRoom(const relay::View* view);

class SnapSurface : public scene::Component, public virtual ISnapSurface {
public:
    /// The gap between the objects that share a hit point.
    static constexpr float kStackStep = 0.000005f;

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

protected:
    void OnCreate() override;
    void OnDestroy() override;
    /// Whether the node is leaving the room for everybody, rather than this client letting go of it.
    bool IsRemovedFromRoom() const;

private:
    void _setUp();
    void _onSnappableDestroyed(SnappableObject& snappable);
    void _removeDestroyed();

    std::vector<Ref<SnappableObject>> _snappedObjects;
    Ref<core::TransformChangeHandler> _transformChangeHandler;
    bool _isSnapping = false;
    Vec3 _localScale{1};
    Ref<ISnapSurface> _parentSnapSurface;
    Ref<relay::View> _view;
};

}  // namespace atrium::objects
