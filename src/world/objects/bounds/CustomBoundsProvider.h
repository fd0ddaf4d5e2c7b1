#pragma once

#include "platform/physics/Colliders.h"
#include "platform/scene/Component.h"

namespace atrium::objects {

/// Replaces the measured box of the snappable 3D model above it by a box collider that the model's author placed.
class CustomBoundsProvider : public scene::Component {
public:
    bool destroyColliderAfterApply = true;
    /// Destroys the provider's whole node.
    bool destroyComponentAfterApply = true;
    /// Or else the box collider on the provider's own node.
    Ref<physics::BoxCollider> customBounds;

    void ApplyBoundsToParent();
    /// The collider's box in `root`'s frame, its size in world units.
    static Bounds ConvertToRootLocalBounds(const physics::BoxCollider& collider, const scene::Node& root);

    void ListFields(Fields& fields) override;

private:
    void OnStart() override { ApplyBoundsToParent(); }
};

}  // namespace atrium::objects
