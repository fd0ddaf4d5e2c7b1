/*
 * Fills a carousel with pooled tiles, one for each media node, and keeps them in step with what
 * the carousel shows. SetMedia takes tiles from the pool and hands them to the carousel, whose
 * events then lead to tiles being shown or hidden; a tile loads its thumbnail only on coming into
 * view. Three vectors share one index for tile node, tile component and size, so they must be
 * filled and emptied together. One highlighter serves all tiles and passes its menu choices to the
 * attached display.
 */
#include "tools/media/list/MediaList.h"

#include "foundation/model/media/MediaContainer.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaNodeElement.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/pictures/ITempMediaDisplay.h"

namespace atrium::media {

using scene::Node;

void MediaList::OnEnable() {
    // The highlighter is made the first time the list is enabled and kept through later hiding and
    // showing.
    if (_elementHighlighter || !elementHighlighterPrefab) return;
    Node& highlighter = scene::Instantiate(elementHighlighterPrefab);
    _elementHighlighter = highlighter.Get<MediaNodeElementHighlighter>();
    highlighter.SetActive(false);
    if (!_elementHighlighter) return Log::Error("The media list's highlighter has no MediaNodeElementHighlighter");
    // A display may have been attached before the highlighter existed, so its state is caught up
    // here.
    _elementHighlighter->SetIsMediaDisplayAttached(bool(_tempMediaDisplay));
    _elementHighlighter->onMediaListNodeEvent.Add(this, &MediaList::_onMediaListNodeEvent);
}

void MediaList::SetMedia(const model::MediaContainer* media) {
    // The old tiles go first, so that missing media, or a missing pool, leaves an empty list.
    _clearLists();
    if (!media || media->MediaNodes.empty() || !prefabPool) return;
    const Vec3 size(blockSize);
    for (const std::shared_ptr<model::MediaNode>& node : media->MediaNodes) {
        if (!node) continue;
        Node& tile = prefabPool->Get();
        const Ref<MediaNodeElement> element = tile.Get<MediaNodeElement>();
        if (!element) {
            Log::Error("A tile of the media list has no MediaNodeElement");
            prefabPool->Release(tile);
            continue;
        }
        tile.SetParent(container, scene::Keep::Local);
        tile.SetLocalScale(size);
        tile.SetLocalRotation({});
        element->SetMediaNode(node);
        element->highlighter = _elementHighlighter;
        // A touch keeps the spawner's menu open.
        if (CurrentSpawner)
            element->OnMediaNodeTouched.Add(&*CurrentSpawner, &CoverflowSpawner::UpdateInteractionTimeOnMenu);
        // Skipped nodes add to none of the three vectors, so a tile's index can be lower than its
        // node's index in the container.
        _elementList.push_back(element);
        _elements.push_back(tile);
        _sizes.push_back(size);
    }
    // Comes before Init, so that _onInit is already in place when the carousel is set up.
    _listen();
    _flowList->Init(_elements, _sizes);
    // The row starts at the band's left edge rather than in its middle, so that the band is full.
    const int first = int(_flowList->OutRight() / (blockSize + _flowList.As<core::FlowList>()->_gapX));
    // With the edge at 0.5, tiles of 0.18 and a gap of 0.02, 2.5 is cut to 2. A list of two tiles
    // stops at index 1.
    if (first > 0) _flowList->SetIndex(std::min(first, int(_elements.size()) - 1));
}

void MediaList::_listen() {
    // SetMedia can run twice without a Clear between, and each handler must still be there only
    // once.
    if (!_flowList->OnInit().Contains({this, &MediaList::_onInit})) _flowList->OnInit().Add(this, &MediaList::_onInit);
    if (!_flowList->OnValueChanged().Contains({this, &MediaList::_onValueChanged}))
        _flowList->OnValueChanged().Add(this, &MediaList::_onValueChanged);
}

void MediaList::_stopListening() {
    if (!_flowList) return;
    _flowList->OnInit().Remove(this, &MediaList::_onInit);
    _flowList->OnValueChanged().Remove(this, &MediaList::_onValueChanged);
}

void MediaList::Clear() {
    // The handlers go first, so nothing the carousel raises while it is emptied is handled here;
    // SetMedia adds them again.
    _stopListening();
    if (!_elements.empty()) _clearLists();
}

void MediaList::HandleLoadStart() {
    SetInteractable(false);
    Clear();
}

void MediaList::AttachTempMediaDisplay(Ref<ITempMediaDisplay> display) {
    _tempMediaDisplay = display;
    if (_elementHighlighter) _elementHighlighter->SetIsMediaDisplayAttached(bool(display));
}

void MediaList::_onInit() {
    // Every tile is placed, and those in the visible band are shown and asked for their thumbnails.
    FlowListViewAbstract::_onInit();
}

void MediaList::_setInteractable(bool interactable) {
    // The carousel's range can reach past the tiles: with five tiles, a range of -2 to 7 becomes 0
    // to 4. Tiles outside it get their state in _activateElement.
    const int last = std::min(_flowList->IndexMax(), int(_elementList.size()) - 1);
    for (int i = std::max(_flowList->IndexMin(), 0); i <= last; ++i) {
        if (_elementList[i]) _elementList[i]->SetIsInteractable(interactable);
    }
}

void MediaList::_activateElement(Node& element, int index) {
    // Must be read before SetActive, after which no tile would count as hidden.
    const bool wasHidden = !element.IsActiveSelf();
    element.SetActive(true);
    if (index >= int(_elementList.size()) || !_elementList[index]) return;
    MediaNodeElement& tile = *_elementList[index];
    // Each pass comes here for every visible tile: only one that has just come into view asks for its thumbnail.
    if (wasHidden) tile.Load();
    if (tile.IsInteractable() != _interactable) tile.SetIsInteractable(_interactable);
}

void MediaList::_deactivateElement(Node& element, int index) {
    // Being inactive is also what makes the tile load again when it next comes into view.
    element.SetActive(false);
}

void MediaList::_clearLists() {
    for (const Ref<Node>& tile : _elements) {
        if (!tile) continue;
        if (const auto element = tile->Get<MediaNodeElement>()) {
            element->Clear();
            // Tiles are used again, perhaps under another spawner; a listener left here would keep
            // the wrong menu open.
            element->OnMediaNodeTouched.Clear();
        }
        tile->SetLocalRotation({});
        tile->SetParent({}, scene::Keep::Local);
        if (prefabPool) prefabPool->Release(*tile);
    }
    _elements.clear();
    _sizes.clear();
    _elementList.clear();
    if (_flowList) _flowList->Clear();
}

void MediaList::_onMediaListNodeEvent(MediaListEventType type, std::shared_ptr<model::MediaNode> node) {
    // Removal events are ignored here, and so is showing while no display is attached.
    if (type != MediaListEventType::ShowOnDisplay || !_tempMediaDisplay) return;
    _tempMediaDisplay->ShowMediaNode(std::move(node), {}, true, true);
}

// Drops the tiles without handing them back to the pool, which Clear does.
void MediaList::Dispose() {
    _stopListening();
    _elements.clear();
    _sizes.clear();
    _elementList.clear();
    FlowListViewAbstract::Dispose();
}

void MediaList::ListFields(Fields& fields) {
    FlowListViewAbstract::ListFields(fields);
    ATRIUM_FIELDS(blockSize, prefabPool, elementHighlighterPrefab);
}

}  // namespace atrium::media
