#pragma once

#include "platform/physics/Colliders.h"
#include "world/objects/snapping/DynamicSnappableObjectBase.h"

namespace atrium::objects {

/// A dynamic snappable object of known shape: a box collider that stands for it, or its measured box. Its ray starts
/// at the face in the snap direction, so that the face lands on the surface. Its static axis is configured, or else
/// read from its name.
class DynamicSnappableObject : public DynamicSnappableObjectBase {
public:
    Ref<physics::BoxCollider> convexCollider;
    /// `None` takes the axis from the name.
    model::AxisEnum staticSnapAxis = model::AxisEnum::None;

    void ExecuteUnsnap() override;
    void SetDynamicSnap(bool isEnabled) override;
    bool IsInitialized() const { return _isInitialized; }

    void ListFields(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnStart() override;

    bool ShouldStartSnapping() override;
    bool ShouldSnapOnGrab() override;
    void HandleStaticSnapOnGrab() override;
    void HandleStaticSnapOnUnsnap() override;
    void HandleDynamicSnapDisabled() override;
    void UpdateSnapOrigin() override;
    Vec3 GetSnapOriginPosition() override;
    Task<> WaitForInitialization() override;

private:
    void _initialize();
    void _initializeStaticSnap();
    void _initStaticSnapRay();
    void _resetToStaticAxis();
    void _unsnapAndRestoreGrab();

    bool _useDynamicBounds = true;
    bool _isInitialized = false;
};

}  // namespace atrium::objects
