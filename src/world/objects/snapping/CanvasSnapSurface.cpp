/*
 * Keeps a list of the objects standing on a canvas page and a second list of those hidden and
 * shown with it. Adding an object links its own surface to this one as parent, puts it in both
 * lists and switches on the transform handler, whose events run SnapAll to place the objects
 * again. The canvas item's show and hide events drive the second list and the occludables
 * collected with it. Removal undoes the links one by one, while destroyed objects are swept out by
 * a shared handler. When the page leaves the room, the deletion passes down through each object's
 * own surface.
 */
#include "world/objects/snapping/CanvasSnapSurface.h"

#include <algorithm>

#include "foundation/core/transform/TransformChangeHandler.h"
#include "foundation/rendering/materials/HideObjectsHelper.h"
#include "foundation/rendering/occlusion/Occludable.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/room/parenting/Parentable.h"
#include "world/tooling/ToolManager.h"

namespace atrium::objects {

namespace {

// Compares addresses, so an empty reference in the list never matches.
template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T& item) {
    return std::ranges::any_of(list, [&](const Ref<T>& each) { return each.Get() == &item; });
}

template <class T>
void Drop(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& each) { return each.Get() == &item; });
}

}  // namespace

// The node is inactive while the handler is added, switched off and configured, then gets back the
// active state it had, so an inactive page stays inactive. The handler stays off until an object
// is added.
void CanvasSnapSurface::OnCreate() {
    scene::Node& node = GetNode();
    const bool wasActive = node.IsActiveSelf();
    node.SetActive(false);
    _transformChangeHandler = node.GetOrAdd<core::TransformChangeHandler>();
    _transformChangeHandler->SetEnabled(false);
    _transformChangeHandler->transformEvents = true;
    _transformChangeHandler->OnTransformUpdating.Add(this, &CanvasSnapSurface::SnapAll);
    _transformChangeHandler->OnTransformUpdateEnded.Add(this, &CanvasSnapSurface::SnapAll);
    node.SetActive(wasActive);
    if (const Ref<room::ICanvasItem> item = Get<room::ICanvasItem>()) {
        item->OnCanvasItemShow().Add(this, &CanvasSnapSurface::ShowSnappedObjects);
        item->OnCanvasItemHide().Add(this, &CanvasSnapSurface::HideSnappedObjects);
    }
}

void CanvasSnapSurface::AddSnappable(SnappableObject& obj) {
    if (const Ref<SnappableObject> own = Get<SnappableObject>()) {
        // Two objects can each try to stand on the other, and this breaks the cycle by tool
        // instance id. With an own id of 7, an object with id 9 is turned away and the existing
        // relation stays; one with id 5 first loses this object from its surface and is then added
        // here.
        if (obj.OwnSurface().ContainsSnappable(*own)) {
            if (obj.ToolInstanceID() >= own->ToolInstanceID()) return;
            obj.OwnSurface().RemoveSnappable(*own);
        }
    }
    if (!Holds(_snappedObjects, obj)) _snappedObjects.emplace_back(obj);
    obj.OnSnappableDestroyed.Add(this, &CanvasSnapSurface::_removeDestroyed);
    obj.OwnSurface().SetParentSnapSurface(Ref<ISnapSurface>(this));
    AddToHideObjects(obj);
    // Comes after the insertion, because the handler is only enabled while the list has entries.
    if (!_transformChangeHandler->IsEnabled()) UpdateTransformChangeHandler(true);
    obj.InitializeFromLastHitPoint(GetNode());
    _localScale = GetNode().LocalScale();
}

// The event doesn't say which object is going, so both lists are swept for empty references and
// objects under destruction. Occludables are dropped first, since they are found through the
// entries that the sweep then erases.
void CanvasSnapSurface::_removeDestroyed() {
    const auto gone = [](const Ref<SnappableObject>& each) { return !each || each->IsBeingDestroyed(); };
    for (const Ref<SnappableObject>& each : _snappedObjectsToHide)
        if (each && each->IsBeingDestroyed()) {
            if (const auto occludable = each->GetNode().GetInChildren<rendering::Occludable>(scene::Search::All))
                Drop(_snappedOccludables, *occludable);
        }
    std::erase_if(_snappedObjects, gone);
    std::erase_if(_snappedObjectsToHide, gone);
}

void CanvasSnapSurface::RemoveSnappable(SnappableObject& obj) {
    // Has to come before RemoveFromHideObjects, which keeps the destroy handler for as long as the
    // object is still in this list.
    Drop(_snappedObjects, obj);
    obj.OnSnappableDestroyed.Remove(this, &CanvasSnapSurface::_removeDestroyed);
    // An object that already has another surface as its parent keeps that parent.
    if (obj.OwnSurface().ParentSnapSurface().Get() == this) obj.OwnSurface().SetParentSnapSurface(nullptr);
    RemoveFromHideObjects(obj);
}

bool CanvasSnapSurface::ContainsSnappable(const SnappableObject& snappable) const {
    return Holds(_snappedObjects, snappable);
}

void CanvasSnapSurface::AddToHideObjects(SnappableObject& obj) {
    if (!Holds(_snappedObjectsToHide, obj)) _snappedObjectsToHide.emplace_back(obj);
    if (const auto occludable = obj.GetNode().GetInChildren<rendering::Occludable>(scene::Search::All))
        if (!Holds(_snappedOccludables, *occludable)) _snappedOccludables.push_back(occludable);
    obj.SetSnappedToCanvas(true);
    obj.OnSnappableDestroyed.Add(this, &CanvasSnapSurface::_removeDestroyed);
}

void CanvasSnapSurface::RemoveFromHideObjects(SnappableObject& obj) {
    Drop(_snappedObjectsToHide, obj);
    if (const auto occludable = obj.GetNode().GetInChildren<rendering::Occludable>(scene::Search::All)) {
        Drop(_snappedOccludables, *occludable);
        // Hiding the page may have disabled the occludable, and once it is off the list
        // ShowSnappedObjects can no longer enable it.
        occludable->IsDisabled = false;
    }
    obj.SetSnappedToCanvas(false);
    if (!Holds(_snappedObjects, obj)) obj.OnSnappableDestroyed.Remove(this, &CanvasSnapSurface::_removeDestroyed);
}

void CanvasSnapSurface::HideSnappedObjects() {
    rendering::HideObjectsHelper& helper = rendering::HideObjectsHelper::Instance();
    for (const Ref<SnappableObject>& each : _snappedObjectsToHide)
        if (each) helper.HideObject(Ref<scene::Node>(each->GetNode()));
    for (const Ref<rendering::Occludable>& occludable : _snappedOccludables) {
        if (!occludable) continue;
        occludable->SetVisibility(false);
        occludable->IsDisabled = true;
    }
}

void CanvasSnapSurface::ShowSnappedObjects() {
    rendering::HideObjectsHelper& helper = rendering::HideObjectsHelper::Instance();
    for (const Ref<SnappableObject>& each : _snappedObjectsToHide)
        if (each) helper.ShowObject(Ref<scene::Node>(each->GetNode()));
    // Enables each occludable before making it visible, the reverse of the order used for hiding.
    for (const Ref<rendering::Occludable>& occludable : _snappedOccludables) {
        if (!occludable) continue;
        occludable->IsDisabled = false;
        occludable->SetVisibility(true);
    }
}

// A request to enable has no effect on an empty page: the handler then ends up off.
void CanvasSnapSurface::UpdateTransformChangeHandler(bool enable) {
    if (_transformChangeHandler) _transformChangeHandler->SetEnabled(enable && !_snappedObjects.empty());
}

void CanvasSnapSurface::SnapAll() {
    // Placing an object may lead back here through a transform event; the flag ends such a nested
    // call at once.
    if (_isSnapping) return;
    _isSnapping = true;
    const scene::Node& node = GetNode();
    const Quat rotation = node.Rotation();
    const Vec3 scale = node.LocalScale();
    // Works on a copy, so a change to the list during ApplySnap can't invalidate the loop.
    const std::vector<Ref<SnappableObject>> members = _snappedObjects;
    for (size_t i = 0; i < members.size(); ++i) {
        SnappableObject* member = members[i].Get();
        if (!member) continue;
        const Vec3 point = node.PointToWorld(member->LocalHitPoint);
        // Each place in the list lifts the object one more step along its normal, which keeps
        // stacked objects apart: the first gets just its surfaceOffset, the third gets two steps
        // on top. An empty entry still uses up its step.
        const float offset = member->surfaceOffset + float(i) * SnapSurface::kStackStep;
        member->ApplySnap(point + member->Normal() * offset, rotation, scale);
    }
    _isSnapping = false;
}

void CanvasSnapSurface::DeleteSnappedObjects() {
    const Ref<relay::View> view = GetNode().Get<relay::View>();
    // With a view, only the master clears the objects on the page; without one, every client does
    // so locally. The copy is needed because deleting members may change the list.
    if (!view || relay::Client::Current().IsMaster()) {
        if (const Ref<PhysicSync> sync = Get<PhysicSync>()) sync->Send_OwnershipRequest(true);
        const std::vector<Ref<SnappableObject>> members = _snappedObjects;
        for (const Ref<SnappableObject>& member : members)
            if (member) member->OwnSurface().DeleteSnappedObjects();
    }
    const Ref<tooling::ToolManager> tools = tooling::ToolManager::Instance();
    // Runs on any client that has a view and a tool manager, after the members, so the page itself
    // goes last.
    if (tools && view) tools->Run(tools->KillPhotonObject(view));
}

void CanvasSnapSurface::OnDestroy() {
    if (const Ref<room::ICanvasItem> item = Get<room::ICanvasItem>()) {
        item->OnCanvasItemShow().RemoveAll(this);
        item->OnCanvasItemHide().RemoveAll(this);
    }
    // Only a page that leaves the room for everybody takes what stands on it along.
    if (IsLeavingRoom(GetNode().GetInParents<relay::View>(scene::Search::All).Get())) DeleteSnappedObjects();
}

}  // namespace atrium::objects
