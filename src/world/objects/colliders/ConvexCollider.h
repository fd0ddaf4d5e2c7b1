#pragma once

#include "platform/physics/Collider.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

/// One simple collider on a helper node that stands for a whole physics object while it is carried: a convex copy of
/// the object's mesh collider, or else a trigger box around its bounds. It starts disabled.
class ConvexCollider : public scene::Component, public IConvexHelper {
public:
    static constexpr const char* kPhysicsConvexColliderTag = "ConvexCollisionHelper";

    void SetMeshColliderSource(Ref<scene::Node> source) { _meshColliderSourceObject = std::move(source); }
    /// False, and the helper node is destroyed, when the source has neither a mesh collider with a mesh nor bounds.
    bool TryCreateCollider();
    void EnableCollider();
    void DisableCollider();
    bool TryCreateCollider(scene::Node& source) override;
    void SetColliderEnabled(bool enabled) override { enabled ? EnableCollider() : DisableCollider(); }
    scene::Node& HelperNode() override { return GetNode(); }
    const Ref<physics::Collider>& GetCollider() const { return _collider; }

private:
    void OnCreate() override;
    bool _tryProcessMeshCollider();
    bool _tryProcessBoxCollider();
    void _updateTransform();

    Ref<physics::Collider> _collider;
    Ref<scene::Node> _meshColliderSourceObject;
};

/// A helper node under `root` with a `ConvexCollider` for it; null when none can be made.
Ref<ConvexCollider> CreateConvexColliderHelper(scene::Node& root);

}  // namespace atrium::objects
