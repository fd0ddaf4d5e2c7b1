#include "world/objects/snapping/ISnapSync.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/ITransformSync.h"

// Registering with a target on release, and leaving it.
namespace atrium::objects {

namespace {
int ToolIdOf(scene::Node* node) {
    if (!node) return SnappableObject::kNoTool;
    Ref<room::ToolInstance> tool = node->GetInParents<room::ToolInstance>(scene::Search::All);
    return tool ? tool->toolInstanceId : SnappableObject::kNoTool;
}

Ref<ISnapSurface> SurfaceOf(scene::Node& node) {
    if (Ref<ISnapSurface> own = node.Get<ISnapSurface>()) return own;
    return node.GetInChildren<ISnapSurface>(scene::Search::All);
}
}  // namespace

void SnappableObject::TrySnapToTarget() {
    if (!IsSnapped) return;
    scene::Node* target = _snapTarget.Get();
    if (!target) {
        OnSnapped();
        Run(_sendSnapInPlace(_isLettingGo, _grabs));
        return;
    }
    if (!rayOrigin || !SnapRaycast || !SnapRaycast->StillHittingCurrentSnappedTo(*rayOrigin)) {
        IsSnapped = false;
        _snapTarget = nullptr;
        return;
    }
    OnSnapped();
    OnSnappedToTransform(_snapTarget);
    CacheParentToolInstanceId();
    if (Ref<SnappableObject> other = target->Get<SnappableObject>()) {
        if (_snapSurface->ContainsSnappable(*other)) return;
        if (other->_snapTarget.Get() == &GetNode()) {
            if (!IsMySnapMoreValid(*other)) {
                IsSnapped = false;
                _snapTarget = nullptr;
                return;
            }
            other->BreakMutualSnap();
        }
        other->OwnSurface().AddSnappable(*this);
        UpdateRelativeScale(other->OwnSurface().LocalScale());
        if (other->_isSnappedToCanvas) {
            _cachedParentToolInstanceId = ToolIdOf(target);
            AddToObjectsToHide();
        }
        return;
    }
    Ref<ISnapSurface> surface = SurfaceOf(*target);
    if (!surface) return;
    surface->AddSnappable(*this);
    UpdateRelativeScale(surface->GameObject().LocalScale());
    if (Ref<ICanvasSnapSurface> canvas = surface.As<ICanvasSnapSurface>()) {
        canvas->AddToHideObjects(*this);
        AddAllChildrenToHideObjects(*canvas, *this);
        Ref<room::ToolInstance> tool = target->Root().Get<room::ToolInstance>();
        _cachedParentToolInstanceId = tool ? tool->toolInstanceId : kNoTool;
        _cachedCanvasItemName = surface->GameObject().name;
    }
}

Task<> SnappableObject::_sendSnapInPlace(bool lettingGo, int grab) {
    // The others take a snap only from the object's owner, and a quick hand lets go before the object is its own: an
    // update sent before would count for those who saw the hand take it and be dropped by the rest.
    if (lettingGo && !IsMine()) {
        while (_isTakingOver()) co_await NextFrame();
        if (!IsMine()) {
            // The take-over ended under the hand, as when the master who controlled the object in the room's stead
            // was replaced: the one who controls it now is asked, and its word counts. One whom the room hands the
            // object before that word comes tells the others of the snap itself; kept here and told to nobody, the
            // snap stood for this client alone.
            const int words = _wordsTaken;
            RequestUpdateFromOwner();
            while (!IsMine() && words == _wordsTaken && grab == _grabs) co_await NextFrame();
            if (!IsMine() || words != _wordsTaken || grab != _grabs) co_return;
        }
    }
    while (!IsMine()) co_await NextFrame();
    if (!IsSnapped || _snapTarget || !_networkSync) co_return;
    _networkSync->Send_SnappingUpdate(kNoTool, snapAxis, LocalHitPoint, -1, SnapTargets::Others);
    // No surface places it for the others: it stands where it is here, which a copy that lags behind the stream,
    // or follows none, has not reached.
    _networkSync->Send_LatestTransform(-1);
}

bool SnappableObject::IsMySnapMoreValid(const SnappableObject& other) const {
    Vec3 between = other.GetNode().Position() - GetNode().Position();
    float length = glm::length(between);
    Vec3 dir = length > 1e-5f ? between / length : Vec3{0};
    float a = glm::dot(dir, GetNode().Rotation() * SnapUtils::AxisToVector(snapAxis));
    float b = glm::dot(dir, other.GetNode().Rotation() * SnapUtils::AxisToVector(other.snapAxis));
    return a > -b;
}

void SnappableObject::BreakMutualSnap() {
    UnregisterFromSnapTarget();
    _snapTarget = nullptr;
    IsSnapped = false;
    OnUnsnapped();
    if (SnapRaycast) SnapRaycast->ResetRay();
    if (!_sessionRestored()) return;
    if (TransformSync) TransformSync->SetSyncEnabled(true);
    if (IsMine() && _networkSync) _networkSync->Send_Unsnap(SnapTargets::Others);
}

void SnappableObject::UnregisterFromSnapTarget() {
    scene::Node* target = _snapTarget.Get();
    if (!target) return;
    if (Ref<ISnapSurface> surface = SurfaceOf(*target)) surface->RemoveSnappable(*this);
}

void SnappableObject::CacheParentToolInstanceId() {
    scene::Node* target = _snapTarget.Get();
    if (!target) return;
    if (Ref<room::ToolInstance> tool = target->GetInParents<room::ToolInstance>(scene::Search::All))
        _cachedParentToolInstanceId = tool->toolInstanceId;
}

void SnappableObject::ExecuteUnsnap() {
    _stopWaitingForOwnersPose();
    if (SnapRaycast) SnapRaycast->ResetRay();
    IsSnapped = false;
    OnUnsnapped();
    if (_isSnappedToCanvas) {
        // Without its canvas only the hide list is left out: the object still leaves its target.
        if (ICanvasSnapSurface* surface = GetRootCanvasSnapSurface(_snapTarget)) {
            surface->RemoveFromHideObjects(*this);
            RemoveAllChildrenFromHideObjects(*surface, *this);
        }
        _cachedCanvasItemName.clear();
    }
    _cachedParentToolInstanceId = kNoTool;
    if (_snapTarget) OnUnsnappedFromTransform(_snapTarget);
    UnregisterFromSnapTarget();
    _snapTarget = nullptr;
    if (_sessionRestored() && TransformSync) TransformSync->SetSyncEnabled(true);
}

ICanvasSnapSurface* SnappableObject::GetRootCanvasSnapSurface(Ref<scene::Node> snapTarget) {
    scene::Node* target = snapTarget.Get();
    if (!target) return nullptr;
    if (Ref<SnappableObject> snappable = target->Get<SnappableObject>()) {
        for (Ref<ISnapSurface> surface = snappable->_snapSurface; surface; surface = surface->ParentSnapSurface()) {
            if (Ref<ICanvasSnapSurface> canvas = surface.As<ICanvasSnapSurface>()) return canvas.Get();
        }
    }
    ICanvasSnapSurface* found = nullptr;
    for (scene::Node* node = target; node; node = node->Parent().Get()) {
        if (Ref<ICanvasSnapSurface> canvas = node->Get<ICanvasSnapSurface>()) found = canvas.Get();
    }
    return found;
}

void SnappableObject::AddToObjectsToHide() {
    ICanvasSnapSurface* surface = GetRootCanvasSnapSurface(_snapTarget);
    if (!surface) return;
    _cachedCanvasItemName = surface->GameObject().name;
    surface->AddToHideObjects(*this);
    AddAllChildrenToHideObjects(*surface, *this);
}

void SnappableObject::AddAllChildrenToHideObjects(ICanvasSnapSurface& surface, SnappableObject& parent) {
    Ref<room::ToolInstance> tool = parent.GetNode().Get<room::ToolInstance>();
    int id = tool ? tool->toolInstanceId : kNoTool;
    std::vector<Ref<SnappableObject>> children = parent.OwnSurface().GetSnappables();
    for (const Ref<SnappableObject>& child : children) {
        if (!child) continue;
        surface.AddToHideObjects(*child);
        child->_cachedCanvasItemName = surface.GameObject().name;
        child->_cachedParentToolInstanceId = id;
        AddAllChildrenToHideObjects(surface, *child);
    }
}

void SnappableObject::RemoveAllChildrenFromHideObjects(ICanvasSnapSurface& surface, SnappableObject& parent) {
    std::vector<Ref<SnappableObject>> children = parent.OwnSurface().GetSnappables();
    for (const Ref<SnappableObject>& child : children) {
        if (!child) continue;
        surface.RemoveFromHideObjects(*child);
        RemoveAllChildrenFromHideObjects(surface, *child);
    }
}

}  // namespace atrium::objects
