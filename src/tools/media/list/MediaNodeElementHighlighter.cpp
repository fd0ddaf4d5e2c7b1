/*
 * Moves one frame with its menus from tile to tile and turns a touch on a menu's button into an
 * event about the tile's file. A button raises `onClick`, `_onButton` adds the node that `Attach`
 * stored, and `onMediaListNodeEvent` passes both on. Whether a menu shows is decided in `Attach`,
 * so `SetIsMediaDisplayAttached` has to be called before it to have an effect on that touch.
 */
#include "tools/media/list/MediaNodeElementHighlighter.h"

#include "foundation/model/media/MediaNode.h"
#include "tools/media/list/Touch.h"

namespace atrium::media {

using model::MediaType;

namespace {

constexpr Color kLocked = Color::Rgb(0x808080);

}  // namespace

void MediaNodeElementHighlightButton::OnTriggerEnter(physics::Collider& other) {
    if (!IsTouchedBy(other, triggerTag)) return;
    _setTextColor(highlightTextColor);
    // The listeners run before the lock, while the button still looks and acts unlocked.
    onClick(eventType);
    Deactivate();
    // Half a second by default. Until then the collider is off, so a finger that trembles at the
    // button's edge does not raise the event again.
    CallAfter("Activate", timeOut, {this, &MediaNodeElementHighlightButton::Activate});
}

void MediaNodeElementHighlightButton::OnTriggerExit(physics::Collider& other) {
    if (IsTouchedBy(other, triggerTag)) _setTextColor(normalTextColor);
}

void MediaNodeElementHighlightButton::Activate() {
    if (buttonCollider) buttonCollider->SetEnabled(true);
    _setColor(kWhite);
}

void MediaNodeElementHighlightButton::Deactivate() {
    if (buttonCollider) buttonCollider->SetEnabled(false);
    _setColor(kLocked);
}

void MediaNodeElementHighlightButton::OnDestroy() {
    if (textField) textField->GetNode().Destroy();
    onClick.Clear();
}

void MediaNodeElementHighlightButton::_setTextColor(Color color) {
    if (textField) textField->color = color;
}

void MediaNodeElementHighlightButton::_setColor(Color color) {
    if (buttonRenderer) buttonRenderer->SetColor(color);
}

void MediaNodeElementHighlightButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(triggerTag, textField, normalTextColor, highlightTextColor, timeOut, eventType, buttonCollider,
                  buttonRenderer);
}

void MediaNodeElementHighlighter::OnCreate() {
    // `BuildHighlighter` hides the menus before it adds this component, so the search has to cover
    // inactive children too.
    _menuButtons = GetNode().GetAllInChildren<MediaNodeElementHighlightButton>(scene::Search::All);
    for (const Ref<MediaNodeElementHighlightButton>& button : _menuButtons)
        button->onClick.Add(this, &MediaNodeElementHighlighter::_onButton);
}

MediaNodeElementHighlighter& MediaNodeElementHighlighter::Attach(std::shared_ptr<model::MediaNode> node,
                                                                 scene::Node& tile) {
    _mediaNode = std::move(node);
    SetParent(tile);
    scene::Node& self = GetNode();
    // The new parent leaves the local pose as it was, so it is reset here to put the frame
    // squarely on the tile.
    self.SetLocalPose({});
    self.SetLocalScale(scale);
    self.SetActive(true);
    // Without a file the frame still marks the tile, but no menu is turned on.
    if (!_mediaNode) return *this;
    switch (_mediaNode->MediaType) {
        case MediaType::Image: _showMenu(imageNodeMenu, _isMediaDisplayAttached); break;
        case MediaType::Video:
        // A scene shares the videos' menu.
        case MediaType::Scene: _showMenu(videoNodeMenu, _isMediaDisplayAttached); break;
        default: break;
    }
    return *this;
}

MediaNodeElementHighlighter& MediaNodeElementHighlighter::Release() {
    _mediaNode.reset();
    // Tiles compare `Parent()` with their own node, so from here on none of them counts as
    // highlighted by it.
    SetParent({});
    GetNode().SetActive(false);
    _showMenu(imageNodeMenu, false);
    _showMenu(videoNodeMenu, false);
    return *this;
}

void MediaNodeElementHighlighter::SetParent(Ref<scene::Node> parent) {
    // Kept beside the node's real parent for the tiles to ask; a change of parent that goes round
    // this method would leave it out of date.
    _parent = parent;
    GetNode().SetParent(parent, scene::Keep::Local);
}

void MediaNodeElementHighlighter::_onButton(MediaListEventType type) {
    // After `Release` there is no file to report, so a late press is dropped.
    if (_mediaNode) onMediaListNodeEvent(type, _mediaNode);
}

void MediaNodeElementHighlighter::_showMenu(const Ref<scene::Node>& menu, bool shown) {
    if (menu) menu->SetActive(shown);
}

void MediaNodeElementHighlighter::Dispose() {
    // The buttons are unhooked before their menus are destroyed, so that none of them can call
    // back into a highlighter that is going away. A button may already be gone, hence the check.
    for (const Ref<MediaNodeElementHighlightButton>& button : _menuButtons) {
        if (button) button->onClick.RemoveAll(this);
    }
    _menuButtons.clear();
    onMediaListNodeEvent.Clear();
    for (const Ref<scene::Node>& menu : {imageNodeMenu, videoNodeMenu}) {
        if (menu) menu->Destroy();
    }
    _mediaNode.reset();
}

void MediaNodeElementHighlighter::ListFields(Fields& fields) {
    ATRIUM_FIELDS(scale, imageNodeMenu, videoNodeMenu);
}

}  // namespace atrium::media
