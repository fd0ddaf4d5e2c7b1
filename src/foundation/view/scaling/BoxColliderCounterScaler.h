#pragma once

#include "platform/physics/Colliders.h"

namespace atrium::view {

/// Keeps a box collider's size in the world on the axes that are switched off. It is fitted anew when the thing it
/// belongs to is let go; whoever scales that in another way calls `UpdateCollider`.
class BoxColliderCounterScaler : public scene::Component {
public:
    bool scaleX = true, scaleY = true, scaleZ = true;
    /// By default the one on this node.
    Ref<physics::BoxCollider> boxCollider;

    /// Also fits the counter-scalers below it.
    void UpdateCollider();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(scaleX, scaleY, scaleZ, boxCollider); }

private:
    void OnStart() override;
    void _fit();

    std::optional<Vec3> _originalColliderSize;
    Vec3 _originalColliderCenter;
};

}  // namespace atrium::view
