#pragma once

#include "world/objects/physics/PhysicCompanions.h"
#include "world/objects/physics/PhysicsStateHandler.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::toolkit {
struct Interaction;
class Interactable;
class VelocityMeter;
}  // namespace atrium::toolkit
namespace atrium::interaction {
class Button;
}
namespace atrium::widgets {
class MenuViewItemAbstract;
}
namespace atrium::core {
class TransformChangeHandler;
}

namespace atrium::objects {

class PhysicSync;

/// Gives a grabbable tool object rigid-body behaviour that all users of the room share. It is thrown, falls and
/// collides in physics mode, or stays put in kinematic mode; whoever holds or hits it takes the ownership of its
/// view, simulates it and streams it to the others. Its mass and damping follow its preset and its scale, and its
/// mode is saved with the room. It sits on the top node with the `PhysicSync`, the view and the body; the
/// interactable and the velocity meter are found below it.
class PhysicObject final : public scene::Component,
                           public tooling::ISaveItem,
                           public physics::IContactListener,
                           public physics::ITriggerListener {
public:
    /// How long a wait for the ownership lasts before it gives up.
    static constexpr float OwnershipWaitSeconds = 1;
    /// The most time that a hand-over of a moving body catches up on.
    static constexpr int MaxCatchUpMilliseconds = 1000;

    Event<> OnDestroyed;
    /// Once, when the object's physics is set up.
    Event<> OnInitialized;

    /// The toggle in the object's menu; it may be empty.
    Ref<interaction::Button> physicsButton;
    /// Presets and the toggle leave the mode alone.
    bool hasFixedSettings = false;
    bool isFixedKinematic = false;

    PhysicObject();
    ~PhysicObject() override;

    bool PhysicsEnabled() const { return _data.IsPhysicsEnabled(); }
    void SetPhysicsEnabled(bool enabled) { _data.SetPhysicsEnabled(enabled); }
    bool PhysicsActivated() const { return _data.IsPhysicsActive; }
    void SetPhysicsActivated(bool active) { _data.IsPhysicsActive = active; }
    bool IsPrimaryGrabbedLocally() const { return _data.IsPrimaryGrabbedLocally; }
    bool IsGrabbedByOtherClient() const { return _data.IsPrimaryGrabbedByOtherClient; }
    /// Kept where it stands by a snap, and by no hand: what runs into it does not move it.
    bool IsSnappedDown() const;
    void SetGrabbedByOtherClient(bool grabbed) { _data.IsPrimaryGrabbedByOtherClient = grabbed; }
    Ref<physics::Body> Rigidbody() const { return _data.Rigidbody; }
    Ref<objects::PhysicSync> GetPhysicSync() const { return _data.Sync; }
    PhysicObjectData& Data() { return _data; }
    /// The velocity meter's, which stands for the object's velocity while a hand here holds it.
    Vec3 VelocityEstimate() const;
    bool IsMine() const;
    ICollisionHandler* CollisionHandler() const { return _collisionHandler.get(); }
    IIgnoreCollisions* IgnoreCollisionManager() const { return _ignoreCollisionManager.get(); }
    /// Whose colliders and name count: the top node, or a 3D item's model.
    scene::Node& RootObject() const { return _rootObject ? *_rootObject : GetNode().Root(); }
    const std::string& PresetKey() const { return _presetKey; }
    bool IsKinematicOnGrab() const { return _isKinematicOnGrab; }
    bool IsKinematicConfigured() const { return _isKinematicConfigured; }
    Ref<toolkit::Interactable> Interactable() const { return _interactableObject; }

    void SetObjectAsRoot(scene::Node& target);
    /// Leaves a body that a hand holds and simulates as it is.
    void SetKinematicState(bool isKinematic);
    void ActivatePhysics() { _data.IsPhysicsActive = true; }
    void DeactivatePhysics() { _data.IsPhysicsActive = false; }
    bool IsActivePhysicsObject() const;
    PhysicsStateHandler* GetCurrentStateHandler() const { return _currentStateHandler.get(); }

    /// The physics button's press: only on the owner.
    void TogglePhysics();
    void TogglePhysics(bool enable);
    void EnablePhysics(bool enable);
    void SetFixedKinematic();

    void SetSaveState(const Value::Array& data) override;
    Value::Array GetSaveState() const override;

    // Presets.
    void CheckNameForPhysicPreset();
    void AssignPhysicPreset(const std::string& presetKey);
    void ApplyPhysicsPreset(const std::optional<PhysicPresetSettings>& preset);
    void DisableSnapAndAlignOnInstantiation();
    void DestroyConvexColliderHelper();
    void UpdateMeshCollider(bool convex);

    // Mass, damping and bounds.
    Bounds GetRelevantBounds() const;
    Task<> UpdateMass(int delayInMilliseconds);
    Task<> UpdateDampingBasedOnCurrentScale(int delayInMilliseconds);
    void UpdateDamping(float volumeFactor);
    void TryUpdateCenterOfMass();
    void LimitLinearVelocityOnPlainPhysicObject();

    // Grabs.
    Pose GetLastValidPoseForRespawning() const { return _lastGrabbedPose; }
    void SetLastGrabbedPoseLocallyAndSendToOthers();
    /// On every client after a successful respawn.
    void HandleRespawn();
    Task<> StartNonKinematicPreCollisionCheck(bool isGrabbed);
    void StopNonKinematicPreCollisionCheck();
    void UpdatePreCollisionCheck(bool enable);
    void UpdatePreCollisionCheckBounds();

    // Ownership.
    void ForceTransferOwnership();
    void RequestOwnershipPredictively();
    /// Advances two velocities by physics steps as the body would fly, without moving it.
    void SimulatePhysics(Vec3& velocity, Vec3& angularVelocity, int physicUpdates) const;
    /// The physics steps between two server stamps, at most a second's worth.
    static int CatchUpSteps(int32_t now, int32_t atOwnerChange);

    // Contacts and forces.
    /// The position is in the world; only an active physics object sends.
    void SendForceAtPositionToAllClients(Vec3 force, Vec3 position, int forceMode, int playerId);
    void OnContactEnter(const physics::Contact& contact) override;
    void OnTriggerEnter(physics::Collider& other) override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Set-up, in PhysicObject.cpp.
    void _initializeObjectData();
    void _trySetUpThreeDItem();
    void _handleInitializationOnMasterClient();
    void _initializeNonThreeDItem();
    void _handleInitializationForAllClients();
    void _setupKinematicFollower();
    bool _shouldUseKinematicOnGrab() const;
    void _subscribeToSync();
    void _unsubscribeFromSync();
    void _requestUpdateFromOwnerOnSessionRestore();
    void _sendUpdateRequestToOwner();
    void _updateRequestedPlayer(int playerId);
    void _initializeViaNetwork(bool isKinematic, bool physicsEnabled, bool physicsActivated);
    void _configureKinematicState(bool isKinematic);
    void _configurePhysics();
    void _overridePreviousKinematicState(bool previousKinematicState);
    void _switchPhysicsHandlerBasedOnKinematicState(bool isKinematic);
    void _updatePhysicProperties();
    void _onStateHandlerOwnershipChanged(bool isMine);
    void _onOwnershipChangedForHandler(bool isMine);

    // The physics button, in PhysicObjectButton.cpp.
    void _setupPhysicsButton();
    void _enableButton(bool enable);
    void _changePhysicButtonState(bool physicsEnabled);
    void _updatePhysicsButton();
    void _disablePhysicsButton();
    void _disabledButtonInitialized() { _enableButton(false); }
    void _updatePhysicsButtonOnSessionRestore();

    // Presets, in PhysicObjectPresets.cpp.
    void _initializeThreeDItem();
    void _onThreeDItemInstantiated();
    void _initializeConvexColliderHelper();
    void _clearSmoothSyncBufferOnClients();
    void _updatePhysicInteraction(const std::optional<PhysicPresetSettings::Interaction>& settings);
    void _updatePhysicMaterial(const std::optional<PhysicPresetSettings::Material>& settings);
    void _updateRigidBody(const std::optional<PhysicPresetSettings::Rigidbody>& settings);
    void _updateAdditionalSettings(const std::optional<PhysicPresetSettings::Additional>& settings);
    void _disableSnappingAndAlignment();

    // Grabs, in PhysicObjectGrab.cpp.
    void _onGrabbed(const toolkit::Interaction& interaction);
    Task<> _grab(Ref<scene::Node> hand);
    void _onUngrabbed(const toolkit::Interaction& interaction);
    void _updateGrabStateForRemoteClient(bool isCurrentlyGrabbed);
    void _updateLastGrabbedPose(Pose pose) { _lastGrabbedPose = pose; }
    void _stopOverlapCheck();
    void _onAtRest() { SetKinematicState(true); }

    // Ownership, in PhysicObjectOwnership.cpp.
    void _handleReceivedOwnershipRequest(bool isForcedRequest, int playerId);
    void _forceTransferOwnership(int playerId);
    void _onOwnershipTransferFailed() { StopNonKinematicPreCollisionCheck(); }
    void _startSimulatingNonSleepingRigidbody();
    Task<> _simulateNonSleepingRigidbody(int handOver);

    // Contacts and collision pauses, in PhysicObjectContacts.cpp.
    void _initializeCollisionHandler();
    void _markCollisionAsProcessed();
    void _applyForceAtPosition(Vec3 force, Vec3 position, int forceMode, int idFromSentPlayer);
    Task<> _applyForceOnSender(Vec3 force, Vec3 position, physics::ForceMode mode, int idFromSentPlayer);
    void _handleForceApplication(int idFromSentPlayer);
    void _temporarilyPauseCollisions();
    void _subscribeLocomotion();
    void _unsubscribeLocomotion();
    void _pauseCollisionsAndNotifyOthers(Pose);
    void _unpauseCollisions();
    void _unpauseCollisionsDelayed(Pose);

    // Snapping, in PhysicObjectSnapping.cpp.
    void _setupSnappingEventHandlers();
    void _removeSnappingEventHandlers();
    void _onSnapped(Ref<scene::Node> parent);
    void _onUnsnapped(Ref<scene::Node> parent);
    void _onSnappedDown();
    void _keepSnappedDownStill();
    void _holdOrApplySnap(Ref<scene::Node> parent, bool ignore);
    void _applyHeldSnaps();
    void _ignoreCollisionWithSnapParent(Ref<scene::Node> snapParent, bool ignore);

    PhysicObjectData _data;
    std::unique_ptr<ICollisionHandler> _collisionHandler;
    std::unique_ptr<IIgnoreCollisions> _ignoreCollisionManager;
    std::unique_ptr<PhysicsStateHandler> _currentStateHandler;
    Ref<IPreCollisionCheck> _preCollisionCheck;
    Ref<toolkit::Interactable> _interactableObject;
    Ref<IConvexHelper> _convexHelperCollider;
    Ref<core::TransformChangeHandler> _transformChangeHandler;
    Ref<scene::Node> _rootObject;
    Pose _lastGrabbedPose;
    std::string _presetKey;
    bool _isKinematicConfigured = false;
    bool _shouldCreateConvexCollider = true;
    Ref<toolkit::VelocityMeter> _velocityEstimator;
    std::unique_ptr<IKinematicFollower> _kinematicFollower;
    bool _isKinematicOnGrab = false;
    bool _isLocomotionSubscribed = false;
    bool _isSyncSubscribed = false;
    /// Once disabled, the physics button hears of no more changes.
    bool _isButtonLocked = false;
    /// Counts grabs, so that a release during a grab's wait ends that grab.
    int _grabs = 0;
    /// Counts hand-overs of a moving body: a newer one replaces one that waits.
    int _handOvers = 0;
    /// Snaps that came while the room restored its 3D items, in order.
    std::vector<std::pair<Ref<scene::Node>, bool>> _heldSnaps;
};

}  // namespace atrium::objects
