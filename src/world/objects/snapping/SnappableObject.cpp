/*
 * Drives an object from the grab through the snap to the release. A grab starts two repeating
 * calls: one casts the ray, the other derives the snap axis from the hand's movement. The ray
 * reports back through events, which take the object out of the hand when a snap begins and put it
 * back when the snap is lost. GrabbingHand, IsSnapped and _snapTarget carry the state between
 * these steps, so the order in which they are set and cleared matters.
 */
#include "world/objects/snapping/SnappableObject.h"

#include "foundation/rendering/occlusion/Occludable.h"
#include "foundation/session/RestoreState.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/physics/Body.h"
#include "platform/physics/FixedJoint.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/objects/snapping/ISnapSync.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapSyncPhoton.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/ITransformSync.h"

namespace atrium::objects {

using model::AxisEnum;

namespace {
// These names identify the repeating calls: StopSnapping cancels by the same name under which
// StartSnapping began them.
constexpr const char* kUpdateSnapping = "UpdateSnapping";
constexpr const char* kUpdateSnapAxis = "UpdateSnapAxis";
const Color kRayColor{1, 0.52f, 0, 0.5f};
}  // namespace

SnappableObject::SnappableObject() = default;
SnappableObject::~SnappableObject() = default;

bool& SnappableObject::LastOcclusionForceVisibleState() {
    struct State {
        bool value = false;
    };
    return Slot<State>().value;
}

// A root without a tool instance gives -1, which is not the same value as kNoTool, -2.
int SnappableObject::ToolInstanceID() const {
    Ref<room::ToolInstance> tool = GetNode().Root().Get<room::ToolInstance>();
    return tool ? tool->toolInstanceId : -1;
}

// For an unrotated object that snaps Down, the axis is (0, -1, 0) and the normal (0, 1, 0). With
// the axis None the result has no length.
Vec3 SnappableObject::Normal() const {
    return -(GetNode().Rotation() * SnapUtils::AxisToVector(snapAxis));
}

// Valid only from OnCreate on, which adds the surface.
ISnapSurface& SnappableObject::OwnSurface() const {
    return *_snapSurface;
}

// An object without a view counts as this client's own. A false result therefore means that a view
// exists, which OnGrabbedCallback relies on when it reads the controller.
bool SnappableObject::IsMine() const {
    Ref<relay::View> view = GetNode().GetInParents<relay::View>(scene::Search::All);
    return !view || view->IsMine();
}

bool SnappableObject::_sessionRestored() const {
    return session::RestoreState::Current().isSpawningFinished;
}

void SnappableObject::CacheCanvasSnapInformation(const std::string& canvasItemName, int toolInstanceID) {
    _cachedCanvasItemName = canvasItemName;
    _cachedParentToolInstanceId = toolInstanceID;
}

void SnappableObject::SetRelation(Quat initialLocalRotation, Vec3 relativeScale) {
    _initialLocalRotation = initialLocalRotation;
    _relativeScale = relativeScale;
}

void SnappableObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(maxSnapDistance, maxDetectDistance, surfaceOffset, rayStartOffset, transitionSpeed, rayOrigin,
                  snapAxis, layerMask, showRay, showDebugRay, DynamicSnappingEnabled);
}

// Life cycle.

void SnappableObject::OnCreate() {
    ParentContainer = Get<room::VRParentContainer>();
    _networkSync = Get<ISnapSync>();
    if (!IgnoreCollider) IgnoreCollider = GetNode().GetInChildren<physics::Collider>();
    // The Photon sync is added only if the node brings no other. This has to precede the
    // subscription, which needs a sync to listen to.
    if (!_networkSync) _networkSync = Ref<ISnapSync>(&GetNode().Add<SnapSyncPhoton>());
    _subscribeToSync();
    _snapSurface = Ref<ISnapSurface>(&GetNode().Add<SnapSurface>());
    if (!TransformSync) TransformSync = Get<room::ITransformSync>();
    _occludable = GetNode().GetInChildren<rendering::Occludable>(scene::Search::All);
}

void SnappableObject::OnStart() {
    if (GrabbingHand) _lastPosition = GrabbingHand->Position();
    InitSnapRaycast();
    if (!GrabbingHand) GrabbingHand = GetNode().Parent();
    // The object's own scale stands in until SetRelation supplies the scale relative to a surface.
    _relativeScale = GetNode().LocalScale();
    tooling::SaveItemUtil::ApplySaveItemData(*this);
    if (!_sessionRestored()) {
        // While the saved room is still spawning, clients other than the master leave here without
        // being marked as initialized. The master goes on, and restores the snap when the
        // container reports a parent.
        if (!relay::Client::Current().IsMaster()) return;
        if (ParentContainer) ParentContainer->OnParented.Add(this, &SnappableObject::RestoreParentedSnap);
    }
    _isSnappingInitialized = true;
}

void SnappableObject::InitSnapRaycast() {
    // The old raycast's events are cleared before it is replaced. Calling this again thus leaves
    // one raycast that reports to this object.
    if (SnapRaycast) _unsubscribeFromRaycastCallbacks();
    SnapRaycast = std::make_unique<BaseSnapRaycast>(Ref<scene::Node>(GetNode()), IgnoreCollider, maxDetectDistance,
                                                    maxSnapDistance, rayStartOffset, surfaceOffset, layerMask,
                                                    showDebugRay, snapAxis);
    _subscribeToRaycastCallbacks();
    if (showRay) SnapRaycast->SetLineRenderer(_setUpLine());
}

void SnappableObject::_subscribeToRaycastCallbacks() {
    SnapRaycast->OnBeginSnap.Add(this, &SnappableObject::OnBeginSnap);
    SnapRaycast->OnUpdateSnapPosition.Add(this, &SnappableObject::SnapToLocation);
    SnapRaycast->OnUnSnap.Add(this, &SnappableObject::_onRayUnsnap);
    SnapRaycast->OnSnappingStarted.Add(this, &SnappableObject::_onRaySnappingStarted);
    SnapRaycast->OnSnappingEnded.Add(this, &SnappableObject::_onRaySnappingEnded);
}

void SnappableObject::_unsubscribeFromRaycastCallbacks() {
    SnapRaycast->OnBeginSnap.Clear();
    SnapRaycast->OnUpdateSnapPosition.Clear();
    SnapRaycast->OnUnSnap.Clear();
    SnapRaycast->OnSnappingStarted.Clear();
    SnapRaycast->OnSnappingEnded.Clear();
}

void SnappableObject::_onRayUnsnap() {
    // Unsnapping comes first, so that the listeners of the ended event are told the state after
    // it. If the object was not snapped, OnUnSnap returns early and the event is still sent.
    OnUnSnap();
    OnSnappingEnded(IsSnapped);
}

Ref<graphics::LineRenderer> SnappableObject::_setUpLine() {
    // A line that is already on the node is reused, so a second InitSnapRaycast adds no other. Its
    // points are in the object's frame and it starts hidden.
    auto& line = GetNode().GetOrAdd<graphics::LineRenderer>();
    line.useWorldSpace = false;
    line.startWidth = 0.006f;
    line.endWidth = 0.002f;
    line.SetMaterial(graphics::Material::Create("Unlit/TransparentColor", kRayColor));
    line.startColor = line.endColor = kRayColor;
    line.points.reserve(2);
    line.SetEnabled(false);
    return line;
}

void SnappableObject::OnDestroy() {
    // Set before the event below, so that listeners can tell a destruction from an ordinary
    // unsnap. The axis lock is released only by the client that controls the object.
    _isBeingDestroyed = true;
    _cancelGlide();
    _unsubscribeFromSync();
    OnSnappableDestroyed();
    if (IsMine()) TryUnlockAxisIfThreeDSnapTarget();
}

// The snapping loop.

void SnappableObject::StartSnapping() {
    // With dynamic snapping the ray call starts even while the axis is None, since _updateSnapAxis
    // may supply one later. The ray runs every 0.015 s and the axis check every 0.25 s, so about
    // 16 casts fall between two checks.
    if (snapAxis != AxisEnum::None || DynamicSnappingEnabled)
        CallEvery(kUpdateSnapping, 0, kSnapInterval, {this, &SnappableObject::_updateSnapping});
    if (DynamicSnappingEnabled) CallEvery(kUpdateSnapAxis, 0, kAxisInterval, {this, &SnappableObject::_updateSnapAxis});
}

void SnappableObject::StopSnapping() {
    CancelCalls(kUpdateSnapping);
    CancelCalls(kUpdateSnapAxis);
}

// StartSnapping reads the axis and DynamicSnappingEnabled once, to choose which calls to start; a
// restart makes it choose again.
void SnappableObject::RestartSnapping() {
    StopSnapping();
    StartSnapping();
}

void SnappableObject::_updateSnapping() {
    // A disabled object ends both calls, and they resume only through StartSnapping. The
    // conditions on the next line merely skip this cast and leave the loop running.
    if (!IsEnabled()) return StopSnapping();
    if (!_doSnap || snapAxis == AxisEnum::None || !SnapRaycast) return;
    scene::Node* origin = rayOrigin.Get();
    scene::Node* hand = GrabbingHand.Get();
    if (origin && hand) SnapRaycast->Raycast(*origin, *hand);
}

// Compares the hand's position with that of the previous check, in the object's frame. A move of
// (0.05, 0.01, 0) is about 0.051 long, above the threshold of 0.015, and x dominates, so the axis
// becomes Right.
void SnappableObject::_updateSnapAxis() {
    scene::Node* hand = GrabbingHand.Get();
    if (!hand) return;
    Vec3 handPosition = hand->Position();
    Vec3 d = GetNode().DirectionToLocal(handPosition - _lastPosition);
    // Updated even when the move proves too short, so small moves do not add up: 0.01 at each
    // check never changes the axis.
    _lastPosition = handPosition;
    float length = glm::length(d);
    if (length <= MovementThreshold) return;
    d /= length;
    float x = std::abs(d.x), y = std::abs(d.y), z = std::abs(d.z);
    // Remains None on an exact tie for the largest component, such as (0.02, 0.02, 0). The ray
    // then pauses until a later move has a clear direction.
    AxisEnum axis = AxisEnum::None;
    if (x > y && x > z) {
        axis = d.x > 0 ? AxisEnum::Right : AxisEnum::Left;
    } else if (y > x && y > z) {
        axis = d.y > 0 ? AxisEnum::Up : AxisEnum::Down;
    } else if (z > x && z > y) {
        axis = d.z > 0 ? AxisEnum::Forward : AxisEnum::Back;
    }
    if (axis != snapAxis) ChangeSnapAxis(axis, false);
}

void SnappableObject::ChangeSnapAxis(AxisEnum axis, bool forceChange) {
    if (!SnapRaycast) InitSnapRaycast();
    bool changed = SnapRaycast->ChangeAxis(axis, forceChange);
    // A forced change stores the axis and notifies listeners even when the raycast reports no
    // difference.
    if (!changed && !forceChange) return;
    snapAxis = axis;
    OnAxisChanged();
}

// Switching on only sets the flag. Switching off also forgets the hand and the saved offsets,
// after which _restoreGrab finds no hand and leaves the object where it is.
void SnappableObject::ToggleSnapping(bool state) {
    _doSnap = state;
    if (state) return;
    GrabbingHand = nullptr;
    _fixedJoint = nullptr;
    _handPositionOffset = {};
    _handRotationOffset = Quat{1, 0, 0, 0};
}

void SnappableObject::UnParent() {
    if (ParentContainer) ParentContainer->RemoveParent();
    GetNode().SetParent(nullptr);
}

// Depends on _snapTarget, so it must run before the target is cleared. The lock is sought on the
// target's root, because the target itself may be a body deeper in the model.
void SnappableObject::TryUnlockAxisIfThreeDSnapTarget() {
    scene::Node* target = _snapTarget.Get();
    if (!target) return;
    if (Ref<ISnapAxisLockTarget> lock = target->Root().Get<ISnapAxisLockTarget>())
        lock->UnlockAxisIfBlocked(ToolInstanceID());
}

// Grab and release.

void SnappableObject::OnGrabbedCallback(Ref<scene::Node> sender) {
    if (!IsEnabled() || !sender) return;
    // While one hand is recorded, a grab by another is ignored; the same hand may grab again.
    if (GrabbingHand && GrabbingHand.Get() != sender.Get()) return;
    GrabbingHand = sender;
    ++_grabs;
    if (!IsMine()) {
        const Ref<relay::View> view = GetNode().GetInParents<relay::View>(scene::Search::All);
        _takenFrom = view->ControllerActor();
    }
    if (ParentContainer && ParentContainer->hasParent) UnParent();
    if (!SnapRaycast) InitSnapRaycast();
    SnapRaycast->ResetRay();
    // Starts the axis measurement at the grab, so that the way the hand came before it does not
    // count as movement.
    _lastPosition = sender->Position();
    _doSnap = true;
    StartSnapping();
    if (!IsSnapped) return;
    // The unsnap takes effect here at once, while the message to the others waits in _sendUnsnap
    // until the object belongs to this client.
    TryUnlockAxisIfThreeDSnapTarget();
    ExecuteUnsnap();
    Run(_sendUnsnap());
}

// Receivers accept an unsnap only from the view's owner or the master, so this checks once per
// frame until ownership has arrived.
Task<> SnappableObject::_sendUnsnap() {
    while (!IsMine()) co_await NextFrame();
    // A hand that has let go of the object snapped again since tells the others of that snap, now that the object is
    // this client's: the unsnap of its grab, come after, would undo the snap for everyone but here.
    if (IsSnapped && !GrabbingHand) co_return;
    if (_networkSync) _networkSync->Send_Unsnap(SnapTargets::Others);
}

void SnappableObject::OnUngrabbedCallback(Ref<scene::Node> sender) {
    if (!IsEnabled() || !GrabbingHand || GrabbingHand.Get() != sender.Get()) return;
    // Clears GrabbingHand before the snap is settled, so that IsSnappedDown already holds for a
    // snapped object during TrySnapToTarget.
    ToggleSnapping(false);
    StopSnapping();
    if (SnapRaycast) SnapRaycast->ToggleRayVisibility(false);
    _isLettingGo = true;
    TrySnapToTarget();
    _isLettingGo = false;
    // Let go of unsnapped, it follows the stream of whoever controls it, also when a glide that the hand's ray began
    // had it stop: a newcomer's hand that took it as the owner's pose came stood it still for good, snapped in the
    // glide, and the copy stayed where the hand let go of it wherever the owners took it later.
    if (!IsSnapped && _sessionRestored() && TransformSync) TransformSync->SetSyncEnabled(true);
}

void SnappableObject::OnBeginSnap(Ref<physics::Collider> targetCollider) {
    Log::Info("On {0} OnBeginSnap to: {1}", GetNode().name, targetCollider ? targetCollider->GetNode().name : "");
    _snapTarget = nullptr;
    if (physics::Collider* collider = targetCollider.Get()) {
        // The target is the node of the nearest body at or above the collider. A collider without
        // a body leaves the target null, and the object still snaps, in place.
        if (Ref<physics::Body> body = collider->GetNode().GetInParents<physics::Body>(scene::Search::All))
            _snapTarget = Ref<scene::Node>(body->GetNode());
    }
    if (scene::Node* target = _snapTarget.Get()) {
        if (Ref<SnappableObject> other = target->Get<SnappableObject>()) {
            // Two objects must not stand on each other. If the other is already on this object's
            // surface, the snap is dropped and the search goes on; if the other merely has this
            // object as its target, the loop and the ray stop altogether.
            if (_snapSurface->ContainsSnappable(*other)) return _cancelConflictingSnap();
            if (other->_snapTarget.Get() == &GetNode()) {
                _snapTarget = nullptr;
                StopSnapping();
                SnapRaycast->StopSnapping();
                return;
            }
        }
    }
    _handleValidSnap();
}

void SnappableObject::_cancelConflictingSnap() {
    SnapRaycast->HideRay();
    _cancelGlide();
    _snapTarget = nullptr;
    // The hand still holds the object, so the loop starts afresh and can find a different target.
    StopSnapping();
    StartSnapping();
    SnapRaycast->ResetRay();
}

void SnappableObject::_handleValidSnap() {
    // The hand lets go of the object, which glides on by itself.
    _fixedJoint = Get<physics::FixedJoint>();
    Ref<toolkit::Interactable> interactable = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    // An active hold is ended through the toolkit; the joint is destroyed directly only when there
    // is no such hold.
    if (interactable && interactable->hold) {
        interactable->hold->End(false);
    } else if (_fixedJoint) {
        _fixedJoint->DestroyNow();
    }
    // Free of the hand, it must not fall while it glides: the hold gives it back to physics when it returns.
    if (Ref<physics::Body> body = Get<physics::Body>()) body->SetKinematic(true);
    IsSnapped = true;
    // Remembers the pose relative to the hand, for OnUnSnap to return to. An unrotated, unscaled
    // hand at (1, 0, 0) with the object at (1, 0, 0.2) saves (0, 0, 0.2); if the hand has moved to
    // (3, 0, 0), the object comes back at (3, 0, 0.2).
    _saveStartLocation();
}

void SnappableObject::_saveStartLocation() {
    scene::Node* hand = GrabbingHand.Get();
    if (!hand) return;
    _handPositionOffset = hand->PointToLocal(GetNode().Position());
    _handRotationOffset = Inverse(hand->Rotation()) * GetNode().Rotation();
}

void SnappableObject::OnUnSnap() {
    if (!IsSnapped) return;
#ifndef NDEBUG
    Log::Info("OnUnSnap");
#endif
    // State is cleared and the glide cancelled before the event, so listeners see a free object,
    // and no running glide pulls it away from the hand that is about to take it back.
    _snapTarget = nullptr;
    IsSnapped = false;
    _cancelGlide();
    OnUnsnapped();
    _restoreGrab();
}

void SnappableObject::_restoreGrab() {
    scene::Node* hand = GrabbingHand.Get();
    if (!hand) return;
    Ref<toolkit::Interactable> interactable = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    Ref<toolkit::Hold> hold = interactable ? interactable->hold : nullptr;
    // The hold is ended before the move and begun again after it, so that it takes hold of the
    // object in its restored pose.
    if (hold) hold->End(false);
    // Parenting to the hand lets the saved offsets serve as a local position and rotation.
    // Detaching with Keep::World then preserves the resulting pose.
    GetNode().SetParent(Ref<scene::Node>(*hand), scene::Keep::Local);
    _restoreStartLocation();
    GetNode().SetParent(nullptr, scene::Keep::World);
    if (hold) hold->Begin(*hand, interactable->GetNode(), hand->Get<physics::Body>());
}

void SnappableObject::_restoreStartLocation() {
    // Default offsets mean that no pose was saved, as after ToggleSnapping(false); the object's
    // local pose is then left alone.
    if (_handPositionOffset == Vec3{0} && _handRotationOffset == Quat{1, 0, 0, 0}) return;
    GetNode().SetLocalPosition(_handPositionOffset);
    GetNode().SetLocalRotation(_handRotationOffset);
}

void SnappableObject::_cancelGlide() {
    ++_glides;
    // Cleared here as well, so that IsGliding is false at once and not only when the outdated task
    // next runs.
    _isGliding = false;
}

}  // namespace atrium::objects
