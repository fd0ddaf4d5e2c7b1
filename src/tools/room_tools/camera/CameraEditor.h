#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/room_tools/camera/Bookmarks.h"

namespace atrium::core {
class HotKeyObject;
}

// The camera director: a panel that lists the room's cameras and bookmarks, a marker for each bookmark, and hot keys
// that keep bookmarks of the user's view. It removes its wrapper at creation, so no room shows it yet.
namespace atrium::room_tools {

class CameraEditorManager;

/// One row of the panel: a camera or a bookmark, with its preview.
class CameraEditorItem : public scene::Component {
public:
    Ref<room_tools::VirtualCamera> VirtualCamera;
    std::shared_ptr<CameraBookmark> Bookmark;
    /// Shows the preview as its main texture.
    Ref<graphics::Renderer> previewImage, activeBorder;
    Ref<graphics::TextRenderer> cameraLabel;

    void SetCamera(Ref<room_tools::VirtualCamera> virtualCamera, const std::string& label);
    void SetBookmark(std::shared_ptr<CameraBookmark> bookmark, const std::string& label);

    // The row's buttons.
    void UpdatePreview();
    void ToggleStreaming();
    Task<> Teleport();
    void Edit();
    void Delete();

    bool IsEditMode() const { return _isEditMode; }
    bool IsStreaming() const { return _isStreaming; }
    const RenderImage& Preview() const { return _preview; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(previewImage, activeBorder, cameraLabel); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void _subscribe(IVirtualCamera& camera);
    void _unsubscribe(IVirtualCamera& camera);
    void _previewTaken(const RenderImage& image);
    void _videoCaptureStarted(const std::shared_ptr<graphics::Texture>&);
    void _videoCaptureStopped();
    void _bookmarkUpdated() { UpdatePreview(); }

    RenderImage _preview;
    bool _isStreaming = false;
    bool _isEditMode = false;
};

/// What shows a bookmark in the room.
class IBookmarkVisual {
public:
    virtual ~IBookmarkVisual() = default;
    virtual void Init(Ref<room_tools::VirtualCamera> virtualCamera) = 0;
    virtual void OnUpdated() = 0;
    virtual void OnRemove() = 0;
};

/// A bookmark's marker in the room, with its capture camera and its name.
class BookmarkVisual3D : public scene::Component, public IBookmarkVisual {
public:
    Ref<graphics::TextRenderer> textMesh;
    Ref<graphics::Camera> captureCamera;
    Ref<graphics::Renderer> visualRenderer;

    /// Makes a bookmark at the marker, which follows `virtualCamera` while it is edited.
    void Init(Ref<room_tools::VirtualCamera> virtualCamera) override;
    void Init(std::shared_ptr<CameraBookmark> bookmark);
    /// The marker shows only on Windows, and only while the panel does.
    void Show();
    void Hide();
    void OnUpdated() override;
    void OnRemove() override;
    const std::shared_ptr<CameraBookmark>& Bookmark() const { return _cameraBookmark; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(textMesh, captureCamera, visualRenderer); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Show(); }
    void OnUpdate() override;
    void _bind(std::shared_ptr<CameraBookmark> bookmark);

    std::shared_ptr<CameraBookmark> _cameraBookmark;
};

class CameraEditorManager : public scene::Component {
public:
    static constexpr size_t kMaxLoadedBookmarks = 200;
    static constexpr float kPanelDistance = 0.6f;

    scene::Template cameraEditorItemPrefab;
    Ref<scene::Node> itemContainer;
    scene::Template bookmarkPrefab;

    static Ref<CameraEditorManager>& Instance() { return Slot<InstanceSlot>().instance; }

    bool IsVisible() const;
    void AddCamera(Ref<room_tools::VirtualCamera> virtualCamera);
    void AddBookmark(std::shared_ptr<CameraBookmark> bookmark);
    void RemoveBookmark(CameraBookmark& bookmark);
    void SetEditorBookmark(CameraBookmark& bookmark);
    void Show();
    void Hide();
    void ToggleUi();
    const std::vector<Ref<CameraEditorItem>>& Items() const { return _cameraPreviewList; }
    void SetTeleporter(Ref<toolkit::Teleporter> teleporter) { _teleport = std::move(teleporter); }

    // The hot keys: Left Control with a digit keeps the view, the digit alone selects, Left Shift with it deletes.
    void _modifyEditorBookmark(int key);
    void _setEditorBookmark(int key);
    void _removeEditorBookmark(int key);
    void _setupHotkeys();
    /// Polls the hot keys; the panel itself never does.
    void UpdateHotkeys();
    Task<> _loadData(BookmarkList bookMarks);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(cameraEditorItemPrefab, itemContainer, bookmarkPrefab); }

private:
    struct InstanceSlot {
        Ref<CameraEditorManager> instance;
    };

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _onDataLoaded(const BookmarkList& bookmarks) { _loadData(bookmarks); }
    Ref<CameraEditorItem> _itemOf(const CameraBookmark& bookmark) const;
    void _switchColliders(bool enabled);
    Ref<CameraEditorItem> _addItem();

    std::shared_ptr<IBookmarkManager> _bookmarkManager;
    std::vector<Ref<CameraEditorItem>> _cameraPreviewList;
    /// The panel: shown while active.
    Ref<scene::Node> _editorCanvas;
    bool _isVisible = false;
    Ref<toolkit::Teleporter> _teleport;
    std::vector<std::shared_ptr<core::HotKeyObject>> _hotkeys;
};

}  // namespace atrium::room_tools
