#pragma once

#include "platform/base/Geometry.h"
#include "platform/physics/Surface.h"
#include "platform/scene/Component.h"

namespace atrium::physics {

class Body;
class Collider;
namespace detail {
struct Form;
class Solid;
}  // namespace detail

/// Where a ray or a moving shape first touches a collider.
struct Hit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// A shape that blocks bodies and rays or, as a trigger, only notices them. It belongs to the nearest `Body` at or
/// above its node, and is static without one. Everything about it may change at any time. The kinds are in
/// "Colliders.h".
class Collider : public scene::Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    Collider& SetTrigger(bool trigger = true);
    /// Null for none.
    const std::shared_ptr<Surface>& GetSurface() const { return _surface; }
    void SetSurface(std::shared_ptr<Surface> surface);
    Ref<Body> AttachedBody() const;

    /// In the world. Without size while the collider is off.
    Bounds WorldBounds() const;
    /// The point itself when it lies inside, or when the collider is off.
    Vec3 ClosestPoint(Vec3 point) const;
    /// Against this collider alone.
    std::optional<Hit> Raycast(const Ray& ray, float maxDistance) const;

    void ListFields(Fields& fields) override;

protected:
    Collider();
    void ShapeChanged();

private:
    friend class detail::Solid;

    /// Its shape in its node's space.
    virtual detail::Form GetForm() const = 0;

    void OnCreate() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    void OnParentChanged() final;
    void OnLayerChanged() final;
    void OnMoved() noexcept final;

    std::unique_ptr<detail::Solid> _solid;
    std::shared_ptr<Surface> _surface;
    bool _isTrigger = false;
};

}  // namespace atrium::physics
