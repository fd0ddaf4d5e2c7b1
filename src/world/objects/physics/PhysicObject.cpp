/*
 * Builds a shared physics object, keeps it subscribed while enabled, and switches it between a
 * passive (kinematic) and an active handler. OnCreate finds the parts, fills _data and picks the
 * first settings; OnEnable then connects the sync events and, on a client that does not own the
 * object, asks the owner for its state. The answer comes in through _initializeViaNetwork, while
 * button presses and restored saves come in through TogglePhysics; both can reach EnablePhysics,
 * where only the owner passes the change on. The mode itself is the type of _currentStateHandler,
 * which _switchPhysicsHandlerBasedOnKinematicState replaces.
 */
#include "world/objects/physics/PhysicObject.h"

#include "foundation/core/transform/TransformChangeHandler.h"
#include "foundation/session/RestoreState.h"
#include "platform/base/Wait.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/follow/VelocityMeter.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

PhysicObject::PhysicObject() = default;
PhysicObject::~PhysicObject() = default;

void PhysicObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(physicsButton, hasFixedSettings, isFixedKinematic);
}

Vec3 PhysicObject::VelocityEstimate() const {
    return _velocityEstimator ? _velocityEstimator->Velocity() : Vec3();
}

bool PhysicObject::IsMine() const {
    // Without a sync nobody else can own the object, so it counts as this client's.
    return !_data.Sync || _data.Sync->IsMine();
}

bool PhysicObject::IsActivePhysicsObject() const {
    return dynamic_cast<ActivePhysicsStateHandler*>(_currentStateHandler.get()) != nullptr;
}

void PhysicObject::SetObjectAsRoot(scene::Node& target) {
    _rootObject = target;
    const auto& companions = PhysicCompanions::Current();
    // The manager is made for one root, so a new root gets a new one and the old one is destroyed;
    // without a hook it becomes null.
    _ignoreCollisionManager = companions.makeIgnoreCollisions ? companions.makeIgnoreCollisions(target) : nullptr;
}

void PhysicObject::SetKinematicState(bool isKinematic) {
    const Ref<physics::Body> body = _data.Rigidbody;
    if (!body) return;
    // A held body can go from kinematic to simulated but not back: once simulated, it ignores
    // further calls until the hand lets go.
    if (!_interactableObject || !_interactableObject->IsGrabbed() || body->IsKinematic())
        body->SetKinematic(isKinematic);
}

void PhysicObject::SetFixedKinematic() {
    // Only records the choice; _configurePhysics and _initializeViaNetwork act on it when they
    // next run.
    hasFixedSettings = true;
    isFixedKinematic = true;
}

// Creation and set-up.

void PhysicObject::OnCreate() {
    scene::Node& top = GetNode().Root();
    _rootObject = top;
    _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    _preCollisionCheck = GetNode().GetInChildren<IPreCollisionCheck>(scene::Search::All);
    _velocityEstimator = GetNode().GetInChildren<toolkit::VelocityMeter>(scene::Search::All);
    SetObjectAsRoot(top);

    const auto& companions = PhysicCompanions::Current();
    if (companions.makeCollisionHandler) _collisionHandler = companions.makeCollisionHandler(*this);

    _initializeObjectData();
    if (_data.Rigidbody)
        _data.Rigidbody->SetExcludedLayers(_data.Rigidbody->ExcludedLayers() | scene::MaskOf(scene::layer::kPlayer));
    _data.SetPhysicsEnabled(companions.autoEnablePhysics && companions.autoEnablePhysics());
    _trySetUpThreeDItem();
    tooling::SaveItemUtil::ApplySaveItemData(*this);
    if (physicsButton) physicsButton->OnPressCallback.Add(this, [this] { TogglePhysics(); });
    _handleInitializationOnMasterClient();
    _handleInitializationForAllClients();
    _setupKinematicFollower();
}

void PhysicObject::_initializeObjectData() {
    _data.Sync = Get<objects::PhysicSync>();
    _data.Rigidbody = Get<physics::Body>();
    if (_data.Sync) _data.Sync->SetRigidbody(_data.Rigidbody);
}

void PhysicObject::_trySetUpThreeDItem() {
    const Ref<IThreeDItem> item = Get<IThreeDItem>();
    if (!item) return;
    item->ScaleChanged().Add(this, &PhysicObject::_clearSmoothSyncBufferOnClients);
    item->Instantiated().Add(this, &PhysicObject::_initializeConvexColliderHelper);
}

void PhysicObject::_handleInitializationOnMasterClient() {
    if (Get<IThreeDItem>()) {
        _initializeThreeDItem();
    } else {
        _initializeNonThreeDItem();
    }
    SetLastGrabbedPoseLocallyAndSendToOthers();
}

void PhysicObject::_initializeNonThreeDItem() {
    relay::Client& client = relay::Client::Current();
    // Other clients in the room leave this set-up to the master and take the mode from the owner's
    // answer in _initializeViaNetwork. Outside a room this client goes on alone.
    if (client.InRoom() && !client.IsMaster()) return;
    const Ref<physics::Collider> collider = GetNode().GetInChildren<physics::Collider>(scene::Search::All);
    // For an object that is not a 3D item, a surface on its collider is what turns physics on; no
    // collider means off.
    _data.SetPhysicsEnabled(collider && collider->GetSurface());
    _configurePhysics();
    // Replaces the value from _configurePhysics, which is true when there is no preset;
    // _updateRequestedPlayer sends the false to clients that ask.
    if (IsEnabled() || GetNode().IsActive()) _isKinematicConfigured = false;
}

void PhysicObject::_handleInitializationForAllClients() {
    session::RestoreState& restore = session::RestoreState::Current();
    // Once the spawning is finished, mass and damping are asked for with no delay. During a
    // restore they wait for its end and 3000 ms more.
    if (restore.isSpawningFinished) {
        UpdateMass(0);
        UpdateDampingBasedOnCurrentScale(0);
        UpdatePreCollisionCheckBounds();
    } else {
        restore.OnSessionRestored.Add(this, [this] {
            UpdateMass(3000);
            UpdateDampingBasedOnCurrentScale(3000);
        });
        restore.OnSessionRestored.Add(this, &PhysicObject::UpdatePreCollisionCheckBounds);
    }
    // A 3D item's model is loaded after the object exists, so its centre of mass and collision
    // handler wait for the model.
    if (const Ref<IThreeDItem> item = Get<IThreeDItem>()) {
        item->Instantiated().Add(this, &PhysicObject::TryUpdateCenterOfMass);
        item->Instantiated().Add(this, &PhysicObject::_initializeCollisionHandler);
    } else {
        _initializeCollisionHandler();
    }
    _isKinematicOnGrab = _shouldUseKinematicOnGrab();
}

bool PhysicObject::_shouldUseKinematicOnGrab() const {
    if (hasFixedSettings) return false;
    const Ref<IThreeDSnappable> snappable = Get<IThreeDSnappable>();
    return snappable && snappable->IsSnappingEnabled();
}

void PhysicObject::_setupKinematicFollower() {
    const auto& companions = PhysicCompanions::Current();
    _kinematicFollower = companions.makeKinematicFollower ? companions.makeKinematicFollower(RootObject()) : nullptr;
    if (const Ref<IThreeDSnappable> snappable = Get<IThreeDSnappable>())
        snappable->SetKinematicFollower(_kinematicFollower.get());
}

void PhysicObject::OnEnable() {
    _subscribeToSync();
    if (_transformChangeHandler = Get<core::TransformChangeHandler>(); _transformChangeHandler) {
        _transformChangeHandler->OnScaleEnded.Add(this, &PhysicObject::UpdatePreCollisionCheckBounds);
        _transformChangeHandler->OnScaleEnded.Add(this, &PhysicObject::_updatePhysicProperties);
    }
    _setupSnappingEventHandlers();
    if (_interactableObject) {
        _interactableObject->OnReleased.Add(this, &PhysicObject::_onUngrabbed);
        _interactableObject->OnGrabbed.Add(this, &PhysicObject::_onGrabbed);
    }
    if (_data.Sync) _data.Sync->GetSmoothSync()->OnAtRest.Add(this, &PhysicObject::_onAtRest);
    // Comes last, so the owner's answer finds the sync handlers above already connected.
    _requestUpdateFromOwnerOnSessionRestore();
}

void PhysicObject::OnStart() {
    // An object already in active mode raises nothing here. Clearing the event means that a
    // listener hears it from here at most once.
    if (IsActivePhysicsObject()) return;
    OnInitialized();
    OnInitialized.Clear();
}

void PhysicObject::OnDisable() {
    _stopOverlapCheck();
    _unsubscribeFromSync();
    if (_data.Sync) _data.Sync->GetSmoothSync()->OnAtRest.RemoveAll(this);
    if (_interactableObject) {
        _interactableObject->OnReleased.RemoveAll(this);
        _interactableObject->OnGrabbed.RemoveAll(this);
    }
    _removeSnappingEventHandlers();
    if (_transformChangeHandler) _transformChangeHandler->OnScaleEnded.Clear();
    _unsubscribeLocomotion();
}

void PhysicObject::OnDestroy() {
    // Goes first, so listeners of OnDestroyed find no current handler and its sync subscriptions
    // are gone.
    _currentStateHandler.reset();
    OnDestroyed();
}

void PhysicObject::_updatePhysicProperties() {
    UpdateMass(0);
    UpdateDampingBasedOnCurrentScale(0);
}

void PhysicObject::_subscribeToSync() {
    PhysicSync* sync = _data.Sync.Get();
    // The flag keeps a second call from adding the handlers twice, which would apply each message
    // twice.
    if (!sync || _isSyncSubscribed) return;
    _isSyncSubscribed = true;
    sync->OnPhysicsChangedReceived.Add(this, &PhysicObject::EnablePhysics);
    sync->OnOwnerReceivedPlayerRequest.Add(this, &PhysicObject::_updateRequestedPlayer);
    sync->OnPlayerReceivedUpdateFromOwner.Add(this, &PhysicObject::_initializeViaNetwork);
    sync->OnPhysicKeyReceived.Add(this, [this](std::string key) { AssignPhysicPreset(key); });
    sync->OnOwnershipRequested.Add(this, &PhysicObject::_handleReceivedOwnershipRequest);
    sync->OnOwnershipTransferFail.Add(this, &PhysicObject::_onOwnershipTransferFailed);
    sync->OnForceAtPositionReceived.Add(this, &PhysicObject::_applyForceAtPosition);
    sync->OnGrabStateChanged.Add(this, &PhysicObject::_updateGrabStateForRemoteClient);
    sync->OnLastGrabbedPositionReceived.Add(this, &PhysicObject::_updateLastGrabbedPose);
    sync->OnOwnershipReceivedOnNonSleepingRigidbody.Add(this, &PhysicObject::_startSimulatingNonSleepingRigidbody);
    sync->OnRemoteClientPausedCollisions.Add(this, &PhysicObject::_temporarilyPauseCollisions);
    if (physicsButton && !_isButtonLocked) {
        sync->OnOwnershipChanged.Add(this, &PhysicObject::_enableButton);
        sync->OnPhysicsChangedReceived.Add(this, &PhysicObject::_changePhysicButtonState);
    }
}

void PhysicObject::_unsubscribeFromSync() {
    PhysicSync* sync = _data.Sync.Get();
    if (!sync || !_isSyncSubscribed) return;
    _isSyncSubscribed = false;
    // The events carry different arguments, so they are listed by their common base.
    // RemoveAll(this) also drops the lambda, which was added under this object. An event added in
    // _subscribeToSync must be listed here too, or its handlers pile up with each disable and
    // enable.
    for (detail::EventCore* event : std::initializer_list<detail::EventCore*>{
             &sync->OnPhysicsChangedReceived, &sync->OnOwnerReceivedPlayerRequest,
             &sync->OnPlayerReceivedUpdateFromOwner, &sync->OnPhysicKeyReceived, &sync->OnOwnershipRequested,
             &sync->OnOwnershipTransferFail, &sync->OnForceAtPositionReceived, &sync->OnGrabStateChanged,
             &sync->OnLastGrabbedPositionReceived, &sync->OnOwnershipReceivedOnNonSleepingRigidbody,
             &sync->OnRemoteClientPausedCollisions, &sync->OnOwnershipChanged})
        event->RemoveAll(this);
}

void PhysicObject::_requestUpdateFromOwnerOnSessionRestore() {
    if (IsMine()) return;
    session::RestoreState& restore = session::RestoreState::Current();
    // A 3D item asks once its model is there; others ask after the restore or, when that is over,
    // at once.
    if (const Ref<IThreeDItem> item = Get<IThreeDItem>()) {
        item->Instantiated().Add(this, &PhysicObject::_sendUpdateRequestToOwner);
    } else if (!restore.isSpawningFinished) {
        restore.OnSessionRestored.Add(this, &PhysicObject::_sendUpdateRequestToOwner);
    } else {
        _sendUpdateRequestToOwner();
    }
}

void PhysicObject::_sendUpdateRequestToOwner() {
    if (!IsAlive() || !_data.Sync) return;
    _data.Sync->Send_RequestUpdateFromOwner();
}

void PhysicObject::_updateRequestedPlayer(int playerId) {
    _data.Sync->Send_UpdateToPlayer(playerId, _isKinematicConfigured, _data.IsPhysicsEnabled(), _data.IsPhysicsActive,
                                    _presetKey);
    _data.Sync->Send_LastGrabbedPose(_lastGrabbedPose);
}

void PhysicObject::_initializeViaNetwork(bool isKinematic, bool physicsEnabled, bool physicsActivated) {
    // With fixed settings the received mode and enabled flag are ignored, and the activation
    // counts only when it is true.
    if (hasFixedSettings) {
        if (physicsActivated) _data.IsPhysicsActive = true;
        _switchPhysicsHandlerBasedOnKinematicState(isFixedKinematic);
        return;
    }
    _data.SetPhysicsEnabled(physicsEnabled);
    _data.IsPhysicsActive = physicsActivated;
    if (physicsButton) {
        _changePhysicButtonState(_data.IsPhysicsEnabled());
        EnablePhysics(_data.IsPhysicsEnabled());
    }
    _configureKinematicState(isKinematic);
    // Set once more so that true holds whatever the mode switch did to the flag.
    if (physicsActivated) _data.IsPhysicsActive = true;
}

void PhysicObject::_configureKinematicState(bool isKinematic) {
    _isKinematicConfigured = isKinematic;
    _switchPhysicsHandlerBasedOnKinematicState(isKinematic);
    // The sweep takes ownership for an object that this client moves, so a client that is not the
    // owner ends it.
    if (!hasFixedSettings && !IsMine()) StopNonKinematicPreCollisionCheck();
}

void PhysicObject::_configurePhysics() {
    if (hasFixedSettings) {
        _configureKinematicState(isFixedKinematic);
        // The flag is the opposite of the fixed mode: fixed kinematic gives physics off, fixed
        // simulated gives on. The preset below is then not read.
        _data.SetPhysicsEnabled(!isFixedKinematic);
        if (isFixedKinematic) _disablePhysicsButton();
    }
    _setupPhysicsButton();
    if (hasFixedSettings) return;
    EnablePhysics(_data.IsPhysicsEnabled());
    const auto& parse = PhysicCompanions::Current().parsePhysicsPreset;
    const std::optional<PhysicPresetSettings> preset = _presetKey.empty() || !parse ? std::nullopt : parse(_presetKey);
    // Kinematic is the default: no key, no parser, an unknown key or a preset without the
    // interaction group all give true.
    _isKinematicConfigured = !preset || !preset->physicInteraction || preset->physicInteraction->isKinematic;
}

void PhysicObject::EnablePhysics(bool enable) {
    _data.SetPhysicsEnabled(enable);
    if (enable) {
        // Turning physics on does not call SetKinematicState(false); it changes the rest state
        // stored in the interactable instead, and that only in active mode.
        UpdateMeshCollider(true);
        _overridePreviousKinematicState(false);
    } else {
        // Kinematic comes before the concave mesh, since physics engines commonly do not simulate
        // a moving body with one.
        SetKinematicState(true);
        UpdateMeshCollider(false);
    }
    // Receivers also run EnablePhysics for this message; without the ownership test each would
    // send it out again.
    if (IsMine() && _data.Sync) _data.Sync->Send_PhysicChange(_data.IsPhysicsEnabled());
}

void PhysicObject::_overridePreviousKinematicState(bool previousKinematicState) {
    if (!IsActivePhysicsObject() || !_interactableObject) return;
    toolkit::Interactable::RestState rest = _interactableObject->GetRestState();
    rest.isKinematic = previousKinematicState;
    _interactableObject->OverrideRestState(rest);
}

void PhysicObject::TogglePhysics() {
    if (!IsMine()) return;
    _data.SetPhysicsEnabled(!_data.IsPhysicsEnabled());
    TogglePhysics(_data.IsPhysicsEnabled());
    if (_data.IsPhysicsEnabled() && _interactableObject && _interactableObject->IsGrabbed()) {
        StartNonKinematicPreCollisionCheck(true);
    } else {
        StopNonKinematicPreCollisionCheck();
    }
}

void PhysicObject::TogglePhysics(bool enable) {
    _updatePhysicsButtonOnSessionRestore();
    EnablePhysics(enable);
    if (physicsButton) _changePhysicButtonState(enable);
    UpdatePreCollisionCheck(enable);
}

Value::Array PhysicObject::GetSaveState() const {
    return Value::Array{Value(_data.IsPhysicsEnabled())};
}

void PhysicObject::SetSaveState(const Value::Array& data) {
    if (data.empty()) return;
    relay::Client& client = relay::Client::Current();
    if (client.InRoom() && !client.IsMaster()) return;
    const Ref<IThreeDItem> item = Get<IThreeDItem>();
    if (!item) return;
    const bool enabled = data[0].AsBool();
    // A location's own object was there long before its room's save came.
    if (item->IsInstantiated()) return TogglePhysics(enabled);
    // The flag is copied because data is a reference and the model may come after this call
    // returns.
    item->Instantiated().Add(this, [this, enabled] { TogglePhysics(enabled); });
}

// The modes.

void PhysicObject::_switchPhysicsHandlerBasedOnKinematicState(bool isKinematic) {
    // Keeps the handler and its subscriptions when the mode is already right: an active handler
    // with isKinematic false gives false == false and returns.
    if (_currentStateHandler &&
        (dynamic_cast<PassivePhysicsStateHandler*>(_currentStateHandler.get()) != nullptr) == isKinematic)
        return;
    // The old handler's subscriptions go with it.
    _currentStateHandler.reset();
    // From here no handler exists; assigning straight over the old one would have built the new
    // one before destroying it.
    if (isKinematic) {
        _currentStateHandler = std::make_unique<PassivePhysicsStateHandler>(_data);
        _isKinematicOnGrab = _shouldUseKinematicOnGrab();
        if (_isKinematicOnGrab && _convexHelperCollider)
            _convexHelperCollider->HelperNode().SetLayer(scene::layer::kIgnoreRaycast);
        _disablePhysicsButton();
    } else {
        _currentStateHandler = std::make_unique<ActivePhysicsStateHandler>(_data);
        _isKinematicOnGrab = false;
    }
    if (!_data.Sync) return;
    PhysicsStateHandler* handler = _currentStateHandler.get();
    // Both are added under the handler, not under this object, so _unsubscribeFromSync leaves them
    // and a disabled object still follows ownership changes. The raw pointer in the capture stays
    // valid because resetting the handler ends them.
    _data.Sync->OnOwnershipChanged.Add(handler, [handler](bool isMine) { handler->HandleOwnershipChange(isMine); });
    _data.Sync->OnOwnershipChanged.Add(handler, [this](bool) { StopNonKinematicPreCollisionCheck(); });
}

}  // namespace atrium::objects
