#pragma once

#include "platform/physics/Colliders.h"

namespace atrium::view {

/// A thing that users rescale by hand, such as a spawned model.
class IRescalable {
public:
    virtual ~IRescalable() = default;
    /// After the user has rescaled it.
    virtual Event<>& ScaleChanged() = 0;
};

/// Keeps a box collider's size in the world on the axes that are switched off. It is fitted anew when the thing it
/// belongs to is let go or rescaled by its user; whoever scales it in another way calls `UpdateCollider`.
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
