/*
 * Moves one frame from element to element and turns presses on its menu into events. Attach
 * records the item and hangs the frame on the element; a button then reports its event type
 * together with that item. The remove button depends on two things that arrive separately, the
 * held item and the id shown by the display, so it is checked again when either changes.
 */
#include "tools/content/list/CoverFlowElementHighlighter.h"

#include "foundation/model/media/MediaNode.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"

namespace atrium::content {

using media::MediaListEventType;

void CoverFlowElementHighlighter::OnCreate() {
    for (const auto& button : {sendButton, removeButton})
        if (button) button->onClick.Add(this, &CoverFlowElementHighlighter::_onButton);
}

// The pose is reset after the change of parent, so that the frame sits exactly on the element
// whatever it sat on before. The menu's visibility is read here: a display attached later shows
// the menu from the next Attach on.
CoverFlowElementHighlighter& CoverFlowElementHighlighter::Attach(std::shared_ptr<model::MediaNode> node,
                                                                 scene::Node& element) {
    _mediaNode = std::move(node);
    _parent = element;
    scene::Node& self = GetNode();
    self.SetParent(element, scene::Keep::Local);
    self.SetLocalPose({});
    self.SetLocalScale(scale);
    self.SetActive(true);
    if (menu) menu->SetActive(_isMediaDisplayAttached);
    // _updateRemoveButton can only switch the button on, so the state left by the previous item
    // has to be cleared first.
    if (removeButton) removeButton->GetNode().SetActive(false);
    _updateRemoveButton();
    return *this;
}

// A release for item A while the frame holds item B changes nothing, so a late call cannot take
// the frame from its new element.
CoverFlowElementHighlighter& CoverFlowElementHighlighter::Release(const std::shared_ptr<model::MediaNode>& node) {
    if (node && node != _mediaNode) return *this;
    _mediaNode.reset();
    _parent = {};
    // It stays in the world where it was, on the element touched last, until another is touched.
    GetNode().SetParent(home, scene::Keep::World);
    return *this;
}

void CoverFlowElementHighlighter::SetCurrentUid(const std::string& id) {
    // The id is kept even when no item is held, so that a later Attach can compare it with the new
    // item.
    currentItemUid = id;
    if (!_mediaNode || id.empty()) {
        if (removeButton) removeButton->GetNode().SetActive(false);
        return;
    }
    _updateRemoveButton();
}

void CoverFlowElementHighlighter::_updateRemoveButton() {
    // Only a scene that the display shows now can be taken back; otherwise the button keeps its state.
    if (removeButton && _mediaNode && _mediaNode->MediaType == model::MediaType::Scene && !currentItemUid.empty() &&
        currentItemUid == _mediaNode->Uid)
        removeButton->GetNode().SetActive(true);
}

void CoverFlowElementHighlighter::_onButton(MediaListEventType type) {
    // A press after a release has no item to report and is dropped.
    if (_mediaNode) onMediaListNodeEvent(type, _mediaNode);
}

// OnDestroy calls it as well, so it has to bear being run twice.
void CoverFlowElementHighlighter::Dispose() {
    for (const auto& button : {sendButton, removeButton})
        if (button) button->onClick.RemoveAll(this);
    _mediaNode.reset();
    _parent = {};
    onMediaListNodeEvent.Clear();
    if (menu) menu->Destroy();
}

void CoverFlowElementHighlighter::ListFields(Fields& fields) {
    ATRIUM_FIELDS(scale, home, menu, sendButton, removeButton);
}

}  // namespace atrium::content
