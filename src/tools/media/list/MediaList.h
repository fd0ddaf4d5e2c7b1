#pragma once

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "foundation/core/pools/SimpleGameObjectPool.h"
#include "tools/media/list/MediaListEvents.h"

namespace atrium::model {
struct MediaContainer;
}

namespace atrium::media {

class CoverflowSpawner;
class ITempMediaDisplay;
class MediaNodeElement;
class MediaNodeElementHighlighter;

/// The carousel of the workspace's media files, one tile each. There is one at a time, which the cover-flow spawners
/// share: it stands at the one that showed it last.
class MediaList : public core::FlowListViewAbstract {
public:
    /// Every tile's scale, and its size in the carousel.
    float blockSize = 0.18f;
    /// Of tiles that carry a `MediaNodeElement`.
    Ref<core::SimpleGameObjectPool> prefabPool;
    /// Of one that carries a `MediaNodeElementHighlighter`.
    scene::Template elementHighlighterPrefab;
    /// The spawner that shows the list; empty while it is hidden.
    Ref<CoverflowSpawner> CurrentSpawner;

    /// A tile for each of the container's nodes, in its order. None, or one without nodes, leaves the list empty.
    void SetMedia(const model::MediaContainer* media);
    void Clear();
    /// For a caller that starts a load.
    void HandleLoadStart();
    /// Where show-on-display puts a node; empty detaches. The highlighter offers its menus only with one.
    void AttachTempMediaDisplay(Ref<ITempMediaDisplay> display);
    Ref<ITempMediaDisplay> AttachedDisplay() const { return _tempMediaDisplay; }
    const std::vector<Ref<MediaNodeElement>>& ElementList() const { return _elementList; }
    Ref<MediaNodeElementHighlighter> Highlighter() const { return _elementHighlighter; }
    void Dispose() override;

    void ListFields(Fields& fields) override;

protected:
    void OnEnable() override;
    /// The tiles come with the answer of a load, not at the start.
    void OnStart() override {}
    void OnDestroy() override { Dispose(); }

    void _initCoverFlowElements() override {}
    void _onInit() override;
    void _setInteractable(bool interactable) override;
    void _activateElement(scene::Node& element, int index) override;
    void _deactivateElement(scene::Node& element, int index) override;

private:
    void _listen();
    void _stopListening();
    void _clearLists();
    void _onMediaListNodeEvent(MediaListEventType type, std::shared_ptr<model::MediaNode> node);

    std::vector<Ref<MediaNodeElement>> _elementList;
    Ref<MediaNodeElementHighlighter> _elementHighlighter;
    Ref<ITempMediaDisplay> _tempMediaDisplay;
};

}  // namespace atrium::media
