#pragma once

#include <vector>

#include "world/room/parenting/Parentable.h"
#include "world/room/sync/RoomBehaviour.h"

// A canvas of pages to snap things onto. The room tools' canvases are its real form: each item of theirs carries a
// `room::ICanvasItem` and a `CanvasSnapSurface` under the tool's "CanvasContainer", and takes " | " and the tool's id
// into its name once, as these pages do.
namespace atrium::objects {

/// One page: hidden, its look, its texts and its collider are off, and what stands on it hides with it.
class CanvasPage : public scene::Component, public room::ICanvasItem {
public:
    bool IsVisible() const override { return _visible; }
    Event<>& OnCanvasItemShow() override { return _shown; }
    Event<>& OnCanvasItemHide() override { return _hidden; }
    void Show();
    void Hide();

private:
    void _switch(bool visible);

    bool _visible = true;
    Event<> _shown, _hidden;
};

/// Shows one page at a time, the same for everybody; a newcomer is told by the master which one.
class PagedCanvas : public room::RoomBehaviour {
public:
    static constexpr const char* kContainer = "CanvasContainer";
    static constexpr const char* kItemIdSeparator = " | ";

    int CurrentPage() const { return _current; }
    std::vector<Ref<CanvasPage>> Pages() const;
    /// For everybody.
    void ShowPage(int index);
    void NextPage() { ShowPage((_current + 1) % std::max(1, int(Pages().size()))); }
    void PreviousPage();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;

    void _receiveShowPage(int index, relay::MessageInfo info);
    void _show(int index);
    /// Once the canvas has its id.
    void _nameItems();

    int _current = 0;
    bool _itemsNamed = false;
};

inline constexpr const char* kSnapCanvasTemplate = "SnapCanvas";
/// An easel with two pages and the buttons that turn them.
void BuildSnapCanvas(scene::Node& root);
/// Its components; the template is saved with the other snapping tools.
void RegisterSnapCanvas();

}  // namespace atrium::objects
