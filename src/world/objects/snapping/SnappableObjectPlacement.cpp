#include "foundation/rendering/occlusion/Occludable.h"
#include "foundation/session/RestoreState.h"
#include "world/objects/snapping/ISnapSync.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/ITransformSync.h"

// Where a snapped object stands on its surface, and how it gets there.
namespace atrium::objects {

using model::AxisEnum;

namespace {
/// How long a client that does not own the object waits for the owner's pose before it places the object itself.
constexpr double kTransformWaitSeconds = 0.1;

float AngleOf(Quat a, Quat b) {
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    if (dot > 0.999999f) return 0;
    return 2 * std::acos(dot) * 57.29578f;
}

/// Along the shorter arc, renormalised.
Quat Nlerp(Quat from, Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

void SnappableObject::SnapToLocation(Vec3 position, Vec3 normal) {
    scene::Node& node = GetNode();
    Vec3 axis{0};
    float sign = 1;
    switch (snapAxis) {
        case AxisEnum::Right: axis = node.Right(), sign = -1; break;
        case AxisEnum::Left: axis = node.Right(); break;
        case AxisEnum::Up: axis = node.Up(), sign = -1; break;
        case AxisEnum::Down: axis = node.Up(); break;
        case AxisEnum::Forward: axis = node.Forward(), sign = -1; break;
        case AxisEnum::Back: axis = node.Forward(); break;
        case AxisEnum::None: break;
    }
    Quat rotation =
        snapAxis == AxisEnum::None ? Quat{1, 0, 0, 0} : FromToRotation(axis, sign * normal) * node.Rotation();
    Vec3 originOffset = node.Position() - (rayOrigin ? rayOrigin->Position() : node.Position());
    // A glide that runs takes the new target from the pose it has reached, as a new glide would: the frame of a
    // task is not made afresh at every update of the ray.
    _glideTarget = {position + originOffset, rotation};
    ++_glideTargets;
    if (_isGliding) return;
    _cancelGlide();
    Run(_lerpToSnapLocation(_glides));
}

Task<> SnappableObject::_lerpToSnapLocation(int glide) {
    scene::Node& node = GetNode();
    Vec3 position = node.Position();
    Quat rotation = node.Rotation();
    int targets = _glideTargets;
    _isGliding = true;
    while (glm::distance(position, _glideTarget.position) > 0.001f || AngleOf(rotation, _glideTarget.rotation) > 0.1f) {
        if (targets != _glideTargets) {
            targets = _glideTargets;
            position = node.Position();
            rotation = node.Rotation();
        }
        const Pose target = _glideTarget;
        float f = Time::FixedDelta() * transitionSpeed;
        position = Lerp(position, target.position, f);
        rotation = Nlerp(rotation, target.rotation, f * 4);
        node.SetPosition(position);
        node.SetRotation(rotation);
        co_await PhysicsSteps(1);
        if (glide != _glides) co_return;
    }
    _isGliding = false;
    if (!IsSnapped) co_return;
    if (Ref<ISnapSurface> parent = _snapSurface->ParentSnapSurface()) {
        parent->SnapAll();
    } else if (!_snapTarget && !_isSnappedToCanvas && IsMine() && _networkSync) {
        // Snapped in place while it glided, it told the others where it stood then: a copy that follows no stream,
        // as one that took that pose does, stands where the glide ended only once it is told.
        _networkSync->Send_LatestTransform(-1);
    }
}

void SnappableObject::ApplySnap(Vec3 worldPosition, Quat surfaceRotation, Vec3 surfaceScale) {
    scene::Node& node = GetNode();
    Vec3 originOffset = node.Position() - (rayOrigin ? rayOrigin->Position() : node.Position());
    node.SetPosition(worldPosition + originOffset);
    node.SetRotation(surfaceRotation * _initialLocalRotation);
    node.SetLocalScale(surfaceScale * _relativeScale);
}

void SnappableObject::UpdateRelativeScale(Vec3 surfaceScale) {
    for (int i = 0; i < 3; ++i) {
        if (surfaceScale[i] == 0) surfaceScale[i] = 1;
    }
    _relativeScale = GetNode().LocalScale() / surfaceScale;
}

void SnappableObject::InitializeFromLastHitPoint(scene::Node& parent) {
    if (!_sessionRestored()) return;
    if (IsMine()) return PerformInitialization(Ref<scene::Node>(parent));
    // What a hand here let go of counts only once this client controls the object, also when its take-over ended
    // under the hand, as when the master who controlled it in the room's stead was replaced meanwhile.
    if (_isTakingOver() || _isLettingGo) {
        Run(_initializeOnceMine(Ref<scene::Node>(parent), _grabs));
        return;
    }
    // A copy stands where the stream last put it, which may lag behind the owner's. The owner's pose follows the
    // snap and places it again, also when it comes late, as a lost message does.
    const bool placeNow = !_isSnappingInitialized;
    _waitForTransformSynchronizationThenInitialize(Ref<scene::Node>(parent));
    if (placeNow) PerformInitialization(Ref<scene::Node>(parent));
}

Task<> SnappableObject::_initializeOnceMine(Ref<scene::Node> parent, int grab) {
    // The others take a snap from the owner only.
    while (_isTakingOver()) co_await NextFrame();
    if (!parent || !IsSnapped || grab != _grabs) co_return;
    if (!IsMine()) {
        // Another controls the object: what it says counts, and the snap here waits for its word. One whom the room
        // hands the object before that word comes is asked no more, and tells the others of the snap itself: kept
        // here and told to nobody, it stood for this client alone, and for those who asked it later.
        const int words = _wordsTaken;
        RequestUpdateFromOwner();
        while (!IsMine() && words == _wordsTaken && grab == _grabs) co_await NextFrame();
        if (!IsMine() || words != _wordsTaken || grab != _grabs || !parent || !IsSnapped) co_return;
    }
    PerformInitialization(parent);
    // A glide that ended meanwhile placed it by the point this client last heard of; it stands where the point that
    // it now tells the others puts it, as they place it.
    if (Ref<ISnapSurface> surface = _snapSurface->ParentSnapSurface(); surface && !_isGliding) surface->SnapAll();
}

void SnappableObject::_waitForTransformSynchronizationThenInitialize(Ref<scene::Node> parent) {
    _pendingInitializationParent = parent;
    ++_initializationWaits;
    if (_networkSync && !_isTransformWaitSubscribed) {
        _networkSync->OnLatestTransformReceived.Add(this, &SnappableObject::_onLatestTransformForInitialization);
        _isTransformWaitSubscribed = true;
    }
    if (_isSnappingInitialized) Run(_fallbackInitialization(parent, _initializationWaits));
}

void SnappableObject::_stopWaitingForOwnersPose() {
    if (_networkSync && _isTransformWaitSubscribed)
        _networkSync->OnLatestTransformReceived.Remove(this, &SnappableObject::_onLatestTransformForInitialization);
    _isTransformWaitSubscribed = false;
    _pendingInitializationParent = nullptr;
    ++_initializationWaits;
}

void SnappableObject::_onLatestTransformForInitialization(Vec3 position, Quat rotation, Vec3 scale) {
    const Ref<scene::Node> parent = _pendingInitializationParent;
    _stopWaitingForOwnersPose();
    if (!parent || !IsSnapped || IsMine()) return;
    GetNode().SetPosition(position);
    GetNode().SetRotation(rotation);
    GetNode().SetLocalScale(scale);
    PerformInitialization(parent);
}

Task<> SnappableObject::_fallbackInitialization(Ref<scene::Node> parent, int wait) {
    co_await Seconds(kTransformWaitSeconds);
    // Placed from where it stands for the while; the owner's pose is still taken when it comes.
    if (wait == _initializationWaits) PerformInitialization(parent);
}

void SnappableObject::PerformInitialization(Ref<scene::Node> parentRef) {
    scene::Node* parent = parentRef.Get();
    if (!parent) return;
    // Only the owner's ray found the point; a copy keeps the one it was told, whatever its own ray last hit when
    // this client tried a snap of its own.
    if (SnapRaycast && IsMine()) {
        Vec3 p = SnapUtils::RoundVector3(SnapRaycast->GetLastRaycastHitPoint());
        if (glm::dot(p, p) >= 1e-10f) LocalHitPoint = SnapUtils::RoundVector3(parent->PointToLocal(p));
    }
    _initialLocalRotation = Inverse(parent->Rotation()) * GetNode().Rotation();
    UpdateRelativeScale(parent->LocalScale());
    if (IsMine()) {
        Ref<room::ToolInstance> tool = parent->Root().Get<room::ToolInstance>();
        int id = tool ? tool->toolInstanceId : kNoTool;
        TryLockAxisIfThreeDSnapTarget(*parent);
        if (!_networkSync) return;
        if (_isSnappedToCanvas && _snapTarget && _snapTarget->Get<room::ICanvasItem>()) {
            _networkSync->Send_CanvasSnappingUpdate(_snapTarget->name, snapAxis, LocalHitPoint, -1,
                                                    SnapTargets::Others);
            return;
        }
        _networkSync->Send_SnappingUpdate(id, snapAxis, LocalHitPoint, -1, SnapTargets::Others);
        _networkSync->Send_LatestTransform(-1);
        return;
    }
    if (Ref<ISnapSurface> surface = _snapSurface->ParentSnapSurface()) surface->SnapAll();
}

void SnappableObject::TryLockAxisIfThreeDSnapTarget(scene::Node& parent) {
    Ref<ISnapAxisLockTarget> lock = parent.Root().Get<ISnapAxisLockTarget>();
    if (!lock) return;
    if (_occludable) _occludable->SetVisibility(true);
    lock->LockAxisIfBlocked(GetNode().Rotation() * SnapUtils::AxisToVector(snapAxis), ToolInstanceID());
}

}  // namespace atrium::objects
