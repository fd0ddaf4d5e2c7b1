/*
 * Keeps the objects that stand on a node in place by recomputing their positions from stored local
 * hit points whenever the transform handler reports a change. Every member has a surface of its
 * own, so re-placing, searching and deleting recurse up the stack, while the parent pointer leads
 * back down. Adding and removing keep the list, that pointer and the destroy handler in step.
 */
#include "world/objects/snapping/SnapSurface.h"

#include "foundation/core/transform/TransformChangeHandler.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/room/views/ITransformSync.h"
#include "world/tooling/ToolManager.h"

namespace atrium::objects {

void SnapSurface::OnCreate() {
    scene::Node& node = GetNode();
    _view = node.GetInParents<relay::View>(scene::Search::All);
    bool wasActive = node.IsActiveSelf();
    // The node stays inactive until the handler is added and wired, so that it does not start half
    // set up. A node that was inactive before remains so.
    node.SetActive(false);
    _transformChangeHandler = node.GetOrAdd<core::TransformChangeHandler>();
    _transformChangeHandler->SetEnabled(false);
    _setUp();
    node.SetActive(wasActive);
}

void SnapSurface::_setUp() {
    _transformChangeHandler->transformEvents = true;
    _transformChangeHandler->OnTransformUpdating.Add(this, &SnapSurface::SnapAll);
    _transformChangeHandler->OnTransformUpdateEnded.Add(this, &SnapSurface::SnapAll);
    _transformChangeHandler->OnScaleEnded.Add(this, &SnapSurface::SnapAll);
    _transformChangeHandler->SetEnabled(bool(Get<PhysicObject>()));
}

void SnapSurface::AddSnappable(SnappableObject& obj) {
    if (&obj.GetNode() == &GetNode()) return;
    // A loop would make ContainsSnappable recurse without end. With own id 4 and obj id 7 nothing
    // is added; with own id 7 and obj id 4, own leaves its holder and obj is added here.
    if (Ref<SnappableObject> own = Get<SnappableObject>()) {
        if (obj.OwnSurface().ContainsSnappable(*own)) {
            // The lower tool id keeps its place; the other leaves the surface that holds it directly, so that no
            // stack stands on itself.
            if (obj.ToolInstanceID() >= own->ToolInstanceID()) return;
            if (Ref<ISnapSurface> holder = own->OwnSurface().ParentSnapSurface()) holder->RemoveSnappable(*own);
        }
    }
    obj.OwnSurface().SetParentSnapSurface(Ref<ISnapSurface>(this));
    obj.OnSnappableDestroyed.Add(this, &SnapSurface::_removeDestroyed);
    if (std::ranges::find_if(_snappedObjects, [&](const Ref<SnappableObject>& each) { return each.Get() == &obj; }) ==
        _snappedObjects.end())
        _snappedObjects.emplace_back(obj);
    // Must follow the insertion, because the handler is not enabled for an empty list.
    if (!_transformChangeHandler->IsEnabled()) UpdateTransformChangeHandler(true);
    obj.InitializeFromLastHitPoint(GetNode());
    if (obj.TransformSync) obj.TransformSync->SetSyncEnabled(false);
    _localScale = GetNode().LocalScale();
}

void SnapSurface::_removeDestroyed() {
    std::erase_if(_snappedObjects, [](const Ref<SnappableObject>& each) { return !each || each->IsBeingDestroyed(); });
}

void SnapSurface::RemoveSnappable(SnappableObject& obj) {
    std::erase_if(_snappedObjects, [&](const Ref<SnappableObject>& each) { return each.Get() == &obj; });
    // An object that has since been added to another surface keeps its new parent.
    if (obj.OwnSurface().ParentSnapSurface().Get() == this) obj.OwnSurface().SetParentSnapSurface(nullptr);
    obj.OnSnappableDestroyed.Remove(this, &SnapSurface::_removeDestroyed);
    obj.OwnSurface().UpdateTransformChangeHandler(true);
}

bool SnapSurface::ContainsSnappable(const SnappableObject& snappable) const {
    for (const Ref<SnappableObject>& each : _snappedObjects) {
        if (each.Get() == &snappable) return true;
    }
    for (const Ref<SnappableObject>& each : _snappedObjects) {
        if (each && each->OwnSurface().ContainsSnappable(snappable)) return true;
    }
    return false;
}

void SnapSurface::UpdateTransformChangeHandler(bool enable) {
    if (_transformChangeHandler) _transformChangeHandler->SetEnabled(enable && !_snappedObjects.empty());
}

void SnapSurface::SnapAll() {
    // Re-placing a member may lead back to this surface; the nested call then does nothing.
    if (_isSnapping) return;
    _isSnapping = true;
    scene::Node& node = GetNode();
    Quat rotation = node.Rotation();
    Vec3 scale = node.LocalScale();
    _localScale = scale;
    // A copy: a member that is re-placed may change the surfaces.
    std::vector<Ref<SnappableObject>> members = _snappedObjects;
    for (size_t i = 0; i < members.size(); ++i) {
        SnappableObject* member = members[i].Get();
        if (!member) continue;
        // The index spreads members that share a hit point along the normal: the one at index 3
        // sits 3 * 0.000005 = 0.000015 beyond its surfaceOffset.
        Vec3 point = node.PointToWorld(member->LocalHitPoint) +
                     member->Normal() * (member->surfaceOffset + float(i) * kStackStep);
        member->ApplySnap(point, rotation, scale);
        // Comes after ApplySnap, since the member's stack is placed from its new transform.
        member->OwnSurface().SnapAll();
    }
    _isSnapping = false;
}

bool IsLeavingRoom(const relay::View* view) {
    if (!relay::Client::Current().InRoom() || !view || view->Id() == 0) return false;
    // The room drops a view before its object goes; a scene that closes or an app that quits leaves it in place.
    return relay::View::Find(view->Id()).Get() != view;
}

bool SnapSurface::IsRemovedFromRoom() const {
    return IsLeavingRoom(_view.Get());
}

// Members go first, each with its own stack, and then the object of this surface is taken out as
// well if it has a view. A client that is not the master skips the members and asks only for its
// own view.
void SnapSurface::DeleteSnappedObjects() {
    Ref<relay::View> view = GetNode().GetInParents<relay::View>(scene::Search::All);
    if (!view || relay::Client::Current().IsMaster()) {
        if (Ref<PhysicSync> sync = Get<PhysicSync>()) sync->Send_OwnershipRequest(true);
        std::vector<Ref<SnappableObject>> members = _snappedObjects;
        for (const Ref<SnappableObject>& member : members) {
            if (member) member->OwnSurface().DeleteSnappedObjects();
        }
    }
    Ref<tooling::ToolManager> tools = tooling::ToolManager::Instance();
    if (tools && view) tools->Run(tools->KillPhotonObject(view));
}

void SnapSurface::OnDestroy() {
    if (!IsRemovedFromRoom()) return;
    // Only what stands on it goes with it: the object itself is already leaving.
    if (!relay::Client::Current().IsMaster()) return;
    if (Ref<PhysicSync> sync = Get<PhysicSync>()) sync->Send_OwnershipRequest(true);
    // A copy, because members destroyed during the loop are erased from _snappedObjects.
    std::vector<Ref<SnappableObject>> members = _snappedObjects;
    for (const Ref<SnappableObject>& member : members) {
        if (member) member->OwnSurface().DeleteSnappedObjects();
    }
}

}  // namespace atrium::objects
