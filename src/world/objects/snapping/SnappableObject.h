#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/model/wire/AxisEnum.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/objects/physics/PhysicCompanions.h"
#include "world/objects/snapping/BaseSnapRaycast.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::physics {
class FixedJoint;
}
namespace atrium::rendering {
class Occludable;
}
namespace atrium::room {
class VRParentContainer;
class ITransformSync;
}  // namespace atrium::room

namespace atrium::objects {

class ISnapSurface;
class ICanvasSnapSurface;
class ISnapSync;

/// An object that locks snap axes of what stands on it: 3D models that are snapped to.
class ISnapAxisLockTarget {
public:
    virtual ~ISnapAxisLockTarget() = default;
    /// Locks the axis along `worldAxis` for the object of that tool id, when it blocks it.
    virtual void LockAxisIfBlocked(Vec3 worldAxis, int toolInstanceId) = 0;
    virtual void UnlockAxisIfBlocked(int toolInstanceId) = 0;
};

/// Lets a held object snap onto a surface or onto another object. While held, a ray along its snap axis looks for a
/// surface; in reach, the object leaves the hand and glides onto it; too far, it returns into the hand. Let go while
/// snapped, it stays, registers with the target's surface and the room learns of it. Every snappable object carries a
/// surface of its own, so objects stack, and a stack moves and scales with what it stands on.
class SnappableObject : public scene::Component,
                        public interaction::IGrabbable,
                        public tooling::ISaveItem,
                        public ISnappable {
public:
    /// Metres of hand movement, in the object's frame, between two checks for the dynamic axis to change.
    static constexpr float MovementThreshold = 0.015f;
    static constexpr float kSnapInterval = 0.015f;
    static constexpr float kAxisInterval = 0.25f;
    static constexpr int kNoTool = -2;
    static constexpr const char* kUnsnappableTag = "Unsnappable";

    float maxSnapDistance = 0.05f;
    float maxDetectDistance = 0.1f;
    float surfaceOffset = 0.01f;
    float rayStartOffset = 0;
    float transitionSpeed = 20;
    /// The point of the object that lands on the surface.
    Ref<scene::Node> rayOrigin;
    model::AxisEnum snapAxis = model::AxisEnum::None;
    scene::LayerMask layerMask = scene::kAllLayers;
    bool showRay = true;
    bool showDebugRay = false;

    bool DynamicSnappingEnabled = false;
    Ref<scene::Node> GrabbingHand;
    Ref<physics::Collider> IgnoreCollider;
    bool IsSnapped = false;
    Ref<room::VRParentContainer> ParentContainer;
    std::unique_ptr<BaseSnapRaycast> SnapRaycast;
    Ref<room::ITransformSync> TransformSync;
    /// The snap point in the target surface's frame.
    Vec3 LocalHitPoint{};

    Event<> OnAxisChanged;
    Event<> OnSnappableDestroyed;
    Event<> OnSnapped;
    Event<Ref<scene::Node>> OnSnappedToTransform;
    Event<bool> OnSnappingEnded;
    Event<> OnSnappingStarted;
    Event<> OnUnsnapped;
    Event<Ref<scene::Node>> OnUnsnappedFromTransform;

    SnappableObject();
    ~SnappableObject() override;

    // Read-outs.
    /// Of the tool instance on the object's root, or -1.
    int ToolInstanceID() const;
    /// Outwards, against the snap axis, in the world.
    Vec3 Normal() const;
    float NormalOffset() const { return surfaceOffset; }
    model::AxisEnum GetCurrentSnapAxis() const { return snapAxis; }
    Ref<scene::Node> SnapTarget() const { return _snapTarget; }
    ISnapSurface& OwnSurface() const;
    ISnapSync* NetworkSync() const { return _networkSync.Get(); }
    bool IsSnappedToCanvas() const { return _isSnappedToCanvas; }
    void SetSnappedToCanvas(bool snapped) { _isSnappedToCanvas = snapped; }
    bool IsSnappingInitialized() const { return _isSnappingInitialized; }
    const std::string& CachedCanvasItemName() const { return _cachedCanvasItemName; }
    int CachedParentToolInstanceId() const { return _cachedParentToolInstanceId; }
    Quat InitialLocalRotation() const { return _initialLocalRotation; }
    Vec3 RelativeScale() const { return _relativeScale; }
    bool IsSnappingAllowed() const { return _doSnap; }
    bool IsGliding() const { return _isGliding; }
    void UpdateCachedToolInstanceId(int id) { _cachedParentToolInstanceId = id; }
    void CacheCanvasSnapInformation(const std::string& canvasItemName, int toolInstanceID);
    bool IsMine() const;
    /// From its destruction on, while surfaces hear of it.
    bool IsBeingDestroyed() const { return _isBeingDestroyed; }

    // ISnappable.
    Event<Ref<scene::Node>>& SnappedToTransform() override { return OnSnappedToTransform; }
    Event<Ref<scene::Node>>& UnsnappedFromTransform() override { return OnUnsnappedFromTransform; }
    Event<>& Snapped() override { return OnSnapped; }
    bool IsSnappedDown() const override { return IsSnapped && !GrabbingHand; }

    // The snapping loop.
    virtual void StartSnapping();
    void StopSnapping();
    void RestartSnapping();
    void ToggleSnapping(bool state);
    virtual void ChangeSnapAxis(model::AxisEnum axis, bool forceChange);
    virtual void SetDynamicSnap(bool isEnabled) { DynamicSnappingEnabled = isEnabled; }
    void UnParent();
    void TryUnlockAxisIfThreeDSnapTarget();

    // Grab and release.
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override;
    virtual void OnBeginSnap(Ref<physics::Collider> targetCollider);
    virtual void OnUnSnap();

    // Placement and the relation to the surface.
    /// Glides so that the ray origin lands on `position`, the snap axis against `normal`.
    virtual void SnapToLocation(Vec3 position, Vec3 normal);
    /// Places the object at once on a surface point, with the surface's rotation and scale.
    void ApplySnap(Vec3 worldPosition, Quat surfaceRotation, Vec3 surfaceScale);
    void UpdateRelativeScale(Vec3 surfaceScale);
    /// When it registers with the surface of `parent`.
    void InitializeFromLastHitPoint(scene::Node& parent);
    void PerformInitialization(Ref<scene::Node> parent);
    void TryLockAxisIfThreeDSnapTarget(scene::Node& parent);

    // Registration and unsnapping.
    void TrySnapToTarget();
    bool IsMySnapMoreValid(const SnappableObject& other) const;
    void BreakMutualSnap();
    void UnregisterFromSnapTarget();
    void CacheParentToolInstanceId();
    virtual void ExecuteUnsnap();
    static ICanvasSnapSurface* GetRootCanvasSnapSurface(Ref<scene::Node> snapTarget);
    void AddToObjectsToHide();
    static void AddAllChildrenToHideObjects(ICanvasSnapSurface& surface, SnappableObject& parent);
    static void RemoveAllChildrenFromHideObjects(ICanvasSnapSurface& surface, SnappableObject& parent);

    // The room's view of it.
    virtual void UpdatePlayer(int playerId);
    virtual void InitializeSnapRelation(Quat initialRotation, Vec3 relativeScale);
    void ExecuteSnappingUpdate(int toolInstanceID, model::AxisEnum axis, Vec3 hitPoint);
    void ExecuteSnapping(int toolInstanceID, Vec3 hitPoint);
    void ExecuteCanvasSnappingUpdate(const std::string& canvasItemName, model::AxisEnum axis, Vec3 hitPoint);
    /// The tool id at the end of a canvas item's name, after its last "|"; -2 when there is none.
    static int ExtractCanvasId(std::string_view name);
    void RequestUpdateFromOwner();
    void UpdateTransform(Vec3 position, Quat rotation, Vec3 scale);

    // The saved room.
    void SetSaveState(const Value::Array& saveStateData) override;
    Value::Array GetSaveState() const override;
    virtual void RestoreParentedSnap(Ref<scene::Node> parent);
    /// Snaps onto the target that a saved state names, once the room's saved tools exist.
    void RestoreSnapping(const Value::Array& saveStateData);
    void RestoreSnapping(Ref<scene::Node> target, int targetToolInstanceId);
    void RestoreCanvasSnap(Ref<scene::Node> parentObject, ICanvasSnapSurface& canvasSurface);
    /// Snaps onto the canvas item that it was parented under, along its axis.
    Task<> RestoreParentedCanvasSnap(Ref<scene::Node> canvasItem);
    Task<> RestoreParentedSnapping(Ref<scene::Node> oldParent);
    Task<> RestoreParentedSnappingRoutine(Ref<scene::Node> oldParent);
    /// Gives the occlusion system back the force-visible state it had, 3 s from now.
    void ResetOcclusionSystemState();

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void InitSnapRaycast();
    void SetSnapTarget(Ref<scene::Node> target) { _snapTarget = target; }
    void SetSnappingInitialized(bool initialized) { _isSnappingInitialized = initialized; }
    void SetRelation(Quat initialLocalRotation, Vec3 relativeScale);
    /// Gives the object back to the hand that holds it.
    void RestoreGrab() { _restoreGrab(); }
    /// Leaves out the request to the owner that the room's restore would make.
    void StopRequestingUpdateOnSessionRestore();

    /// The occlusion system's force-visible state, kept across objects while saved snaps are restored.
    static bool& LastOcclusionForceVisibleState();
    std::string _cachedCanvasItemName;
    int _cachedParentToolInstanceId = kNoTool;

private:
    void _updateSnapping();
    void _updateSnapAxis();
    void _subscribeToRaycastCallbacks();
    void _unsubscribeFromRaycastCallbacks();
    void _onRayUnsnap();
    void _onRaySnappingStarted() { OnSnappingStarted(); }
    void _onRaySnappingEnded() { OnSnappingEnded(IsSnapped); }
    Ref<graphics::LineRenderer> _setUpLine();
    void _cancelConflictingSnap();
    void _handleValidSnap();
    void _saveStartLocation();
    void _restoreGrab();
    void _restoreStartLocation();
    void _cancelGlide();
    Task<> _sendUnsnap();
    /// Tells the others of a snap in place once this client owns the object, or, let go of after its take-over ended,
    /// takes the word of the one who controls it if that comes first.
    Task<> _sendSnapInPlace(bool lettingGo, int grab);
    Task<> _lerpToSnapLocation(int glide);
    void _waitForTransformSynchronizationThenInitialize(Ref<scene::Node> parent);
    Task<> _fallbackInitialization(Ref<scene::Node> parent, int wait);
    void _onLatestTransformForInitialization(Vec3 position, Quat rotation, Vec3 scale);
    void _stopWaitingForOwnersPose();
    void _subscribeToSync();
    void _unsubscribeFromSync();
    /// What the controller says of the object while a hand here has taken it from them, and before it is this
    /// client's, answers what was asked before: the hand's own state goes out once the object is its client's.
    bool _isTakingOver();
    void _onOwnershipChanged();
    void _onOwnershipRefused(int asker);
    void _onLostToMaster();
    void _onRoomJoined();
    void _onSnappingUpdateReceived(int toolInstanceID, model::AxisEnum axis, Vec3 hitPoint);
    void _onCanvasSnappingUpdateReceived(const std::string& canvasItemName, model::AxisEnum axis, Vec3 hitPoint);
    void _onUnsnapReceived();
    /// Tells the others of a snap that a hand here made before its client owned the object, once it does.
    Task<> _initializeOnceMine(Ref<scene::Node> parent, int grab);
    void _onSessionRestored();
    /// The owner's pose of an object snapped where it stands, which no surface places.
    void _takePoseOfSnapInPlace(Vec3 position, Quat rotation, Vec3 scale);
    Task<> _initializeSnapRelation(Quat initialRotation, Vec3 relativeScale);
    bool _sessionRestored() const;
    Task<> _restoreParentedSnap(Ref<scene::Node> parent);
    Task<> _resetOcclusionSystemState(bool remembered);

    bool _doSnap = false;
    Ref<physics::FixedJoint> _fixedJoint;
    Vec3 _handPositionOffset{};
    Quat _handRotationOffset{1, 0, 0, 0};
    Quat _initialLocalRotation{1, 0, 0, 0};
    bool _isSnappedToCanvas = false;
    bool _isSnappingInitialized = false;
    Vec3 _lastPosition{};
    Ref<ISnapSync> _networkSync;
    Ref<rendering::Occludable> _occludable;
    Vec3 _relativeScale{};
    Ref<ISnapSurface> _snapSurface;
    Ref<scene::Node> _snapTarget;
    /// Counts glides: a newer one ends the one that runs.
    int _glides = 0;
    bool _isGliding = false;
    Pose _glideTarget;
    /// Counts the targets that a glide was given.
    int _glideTargets = 0;
    /// Counts waits for the owner's pose: the first answer or the time-out ends the wait.
    int _initializationWaits = 0;
    Ref<scene::Node> _pendingInitializationParent;
    bool _isSyncSubscribed = false;
    bool _isTransformWaitSubscribed = false;
    bool _isBeingDestroyed = false;
    /// The controller from whom a hand here took the object, until the object is this client's or another's.
    std::optional<int> _takenFrom;
    /// Counts the grabs here.
    int _grabs = 0;
    /// Counts what the controller said of the object that was taken here.
    int _wordsTaken = 0;
    /// While a hand here lets go of the object.
    bool _isLettingGo = false;
};

}  // namespace atrium::objects
