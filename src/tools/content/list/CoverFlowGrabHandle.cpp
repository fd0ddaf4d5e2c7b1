/*
 * Keeps a grab bar and its list in a fixed relation, with one leading and the other following.
 * While the bar is held by the list's owner, or offline, the list follows the bar; otherwise the
 * bar follows the list. The book's events switch between the bar, for an open list, and the
 * collider of the closed book.
 */
#include "tools/content/list/CoverFlowGrabHandle.h"

#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowSync.h"

namespace atrium::content {

void CoverFlowGrabHandle::OnCreate() {
    _io = Get<toolkit::Interactable>();
}

// The book must have its state by now, because the first toggles are read from it. An inactive
// book counts as a list that stands open, so the bar shows. With no book at all the colliders and
// the renderer stay as the prefab has them.
CoverFlowGrabHandle& CoverFlowGrabHandle::Init(CoverFlowList& list) {
    _coverFlowList = list;
    _coverFlowTransform = list.GetNode();
    _coverFlowSync = list.Sync();
    _coverFlowBook = list.GetNode().GetInChildren<CoverFlowBook>(scene::Search::All);
    if (!_coverFlowBook) return *this;
    _coverFlowBook->OnBeginOpen.Add(this, &CoverFlowGrabHandle::_onBeginOpen);
    _coverFlowBook->OnClosed.Add(this, &CoverFlowGrabHandle::_onClosed);
    _place();
    const bool open = _coverFlowBook->IsOpen();
    ToggleHandle(open || !_coverFlowBook->GetNode().IsActive());
    ToggleBook(!open);
    return *this;
}

// The bar comes at the start of the opening but leaves only at the end of the closing, so it can
// be held during both movements.
void CoverFlowGrabHandle::_onBeginOpen() {
    ToggleHandle(true);
    ToggleBook(false);
}

void CoverFlowGrabHandle::_onClosed() {
    ToggleHandle(false);
    ToggleBook(true);
}

void CoverFlowGrabHandle::ToggleHandle(bool state) {
    if (colliderHandle) colliderHandle->SetEnabled(state);
    if (rendererHandle) rendererHandle->SetEnabled(state);
}

void CoverFlowGrabHandle::ToggleBook(bool state) {
    if (colliderBook) colliderBook->SetEnabled(state);
}

// The first enabling can come before Init; _place then has no list and does nothing.
void CoverFlowGrabHandle::OnEnable() {
    _place();
    if (!_io) return;
    _io->OnGrabbed.Add(this, &CoverFlowGrabHandle::_onGrabbed);
    _io->OnReleased.Add(this, &CoverFlowGrabHandle::_onReleased);
}

void CoverFlowGrabHandle::OnDisable() {
    if (_io) {
        _io->OnGrabbed.RemoveAll(this);
        _io->OnReleased.RemoveAll(this);
    }
    // The release callback has just been removed, so a grab in progress could not end otherwise.
    _isGrabbed = false;
}

void CoverFlowGrabHandle::_onGrabbed(const toolkit::Interaction&) {
    _isGrabbed = true;
    // This is only a request. Until it is granted OnUpdate keeps pulling the bar back to the list.
    if (relay::Client::Current().InRoom() && _coverFlowSync) _coverFlowSync->RequestOwnerShip();
}

void CoverFlowGrabHandle::_onReleased(const toolkit::Interaction&) {
    _isGrabbed = false;
}

// The offsets run along the list's own axes. For an upright list at height 1 the bar lies at
// 0.7925.
void CoverFlowGrabHandle::_place() {
    if (!_coverFlowTransform) return;
    const scene::Node& list = *_coverFlowTransform;
    GetNode().SetWorldPose({list.Position() - list.Up() * YOffset - list.Forward() * ZOffset, list.Rotation()});
}

void CoverFlowGrabHandle::OnUpdate() {
    if (!_coverFlowTransform) {
        // Before Init there is no key either, and the bar just waits; with a key but no node it
        // hides itself.
        if (_coverFlowList.Key()) GetNode().SetActive(false);
        return;
    }
    const bool owns = !relay::Client::Current().InRoom() || (_coverFlowSync && _coverFlowSync->IsOwner());
    if (!_isGrabbed || !owns) return _place();
    const scene::Node& self = GetNode();
    // The exact inverse of _place. Both share one rotation, so handing the lead over does not make
    // either of them jump.
    _coverFlowTransform->SetWorldPose(
        {self.Position() + self.Up() * YOffset + self.Forward() * ZOffset, self.Rotation()});
}

}  // namespace atrium::content
