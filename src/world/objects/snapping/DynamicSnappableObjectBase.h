#pragma once

#include <span>

#include "platform/physics/Collider.h"
#include "world/objects/snapping/DynamicAxesLock.h"
#include "world/objects/snapping/SnappableObject.h"

namespace atrium::interaction {
class Button;
}
namespace atrium::widgets {
class MenuViewItemAbstract;
}

namespace atrium::objects {

class DynamicBounds;
class DynamicSnapSyncPhoton;

/// A snappable object whose snap axis may follow the hand's push while dynamic snapping is on for the room, and
/// otherwise falls back to a static axis. It keeps the faces that objects standing on it block, so that it never
/// snaps into them.
class DynamicSnappableObjectBase : public SnappableObject, public ISnapAxisLockTarget {
public:
    /// Flips the room's switch; optional.
    Ref<interaction::Button> snappingButton;
    Ref<DynamicBounds> Bounds;
    Ref<widgets::MenuViewItemAbstract> SnappingButtonAbstract;
    objects::DynamicAxesLock DynamicAxesLock;
    /// The axis last chosen by the hand, or restored; `None` when there is none.
    model::AxisEnum DynamicSnapAxis = model::AxisEnum::None;
    model::AxisEnum StaticSnapAxis = model::AxisEnum::None;

    static constexpr int kLockCheckHits = 5;
    static constexpr float kLockCheckReach = 0.1f;

    static void ToggleDynamicSnap();
    void UpdateDynamicSnapButtonState();
    /// For good: the room's switch no longer reaches it, and its button is deactivated.
    virtual void DisableSnapping();

    // Overrides of the snapping loop.
    void UpdatePlayer(int playerId) override;
    void InitializeSnapRelation(Quat initialRotation, Vec3 relativeScale) override;
    void StartSnapping() override;
    void ExecuteUnsnap() override;
    void ChangeSnapAxis(model::AxisEnum axis, bool forceChange) override;
    void SetDynamicSnap(bool isEnabled) override;
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void SetSaveState(const Value::Array& saveStateData) override;

    // The axis locks.
    void LockAxisIfBlocked(Vec3 otherObjectSnapDirection, int toolInstanceID) override;
    void UnlockAxisIfBlocked(int toolInstanceID) override;
    bool RaycastCheckAxis(model::AxisEnum axisToCheck, int instanceID);
    virtual bool CheckHitsForInstance(std::span<const physics::Hit> hits, int instanceID);
    void BlockDynamicAxis(int toolInstanceID, model::AxisEnum axisToBlock);
    void UnlockDynamicAxis(int toolInstanceID) { DynamicAxesLock.UnlockAxis(toolInstanceID); }
    DynamicSnapSyncPhoton* DynamicSnapSync() const { return _dynamicSnapSync.Get(); }

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    virtual bool ShouldStartSnapping() = 0;
    virtual bool ShouldSnapOnGrab() = 0;
    virtual void HandleStaticSnapOnGrab() = 0;
    virtual void HandleStaticSnapOnUnsnap() = 0;
    virtual void HandleDynamicSnapDisabled() = 0;
    /// With a current axis and a box, the ray starts at the snap origin.
    virtual void UpdateSnapOrigin();
    virtual Vec3 GetSnapOriginPosition() = 0;
    virtual Task<> WaitForInitialization() = 0;
    /// Whether this client applies a save state; it takes the saved dynamic axis from it.
    bool AcceptSaveState(const Value::Array& saveStateData);
    /// One of the seven axes as peers and saves number them, or nothing.
    static std::optional<model::AxisEnum> AxisFromValue(const Value& value);

private:
    Task<> _initializeSnapRelationWhenReady(Quat initialRotation, Vec3 relativeScale);
    void _deactivateButtonView();

    Ref<DynamicSnapSyncPhoton> _dynamicSnapSync;
};

}  // namespace atrium::objects
