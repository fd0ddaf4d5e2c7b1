#pragma once

#include "world/objects/shadows/DynamicShadowPlaneController.h"
#include "world/objects/snapping/DynamicSnappableObjectBase.h"

namespace atrium::objects {

/// The dynamic snappable object of a placed 3D model. What depends on the model waits until it has loaded; a snapped
/// model keeps its contact point when it is rescaled, hands itself to and from its kinematic follower while it
/// snaps, and finds its snap again on a parent after the saved room has been spawned.
class ThreeDSnappableObject : public DynamicSnappableObjectBase, public IThreeDSnappable, public ISnapAxisSource {
public:
    static constexpr float kParentProbeStart = 0.01f;
    static constexpr float kParentProbeLength = 0.07f;
    static constexpr int kParentProbeHits = 8;

    void SnapToLocation(Vec3 position, Vec3 normal) override;
    void ExecuteUnsnap() override;
    void ChangeSnapAxis(model::AxisEnum axis, bool forceChange) override;
    void SetDynamicSnap(bool isEnabled) override;
    void OnBeginSnap(Ref<physics::Collider> targetCollider) override;
    void OnUnSnap() override;
    void SetSaveState(const Value::Array& saveStateData) override;
    void RestoreParentedSnap(Ref<scene::Node> parent) override;
    void DisableSnapping() override;

    // IThreeDSnappable.
    bool IsSnappingEnabled() const override { return IsEnabled(); }
    void SetKinematicFollower(IKinematicFollower* follower) override { _kinematicFollower = follower; }

    // ISnapAxisSource.
    model::AxisEnum CurrentSnapAxis() const override { return GetCurrentSnapAxis(); }
    Event<>& OnSnapped() override { return SnappableObject::OnSnapped; }
    Event<>& OnUnsnapped() override { return SnappableObject::OnUnsnapped; }

    void SaveSurfaceContactPoint();
    void UpdateSnapHierarchy();
    bool IsInitialized() const { return _isInitialized; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool ShouldStartSnapping() override;
    bool ShouldSnapOnGrab() override;
    void HandleStaticSnapOnGrab() override;
    void HandleStaticSnapOnUnsnap() override;
    void HandleDynamicSnapDisabled() override;
    Vec3 GetSnapOriginPosition() override;
    Task<> WaitForInitialization() override;

private:
    void _onInstantiated();
    void _initializeStaticSnap();
    void _initStaticSnapRay();
    void _resetToStaticAxis();
    Task<> _restoreParentedSnap(Ref<scene::Node> parent);
    void _setDynamicSnapAxisFromPhotonData();
    model::AxisEnum _determineSnapAxis(scene::Node& parent);
    bool _tryFindParentHit(scene::Node& parent);

    Ref<IThreeDItem> _threeDSpawnedItem;
    IKinematicFollower* _kinematicFollower = nullptr;
    bool _isInitialized = false;
    Vec3 _surfaceContactPoint{};
    /// The save state that waits for the model to load.
    std::optional<Value::Array> _pendingSaveState;
};

}  // namespace atrium::objects
