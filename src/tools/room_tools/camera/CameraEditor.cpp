/*
 * Drives the camera editor: a panel with a row for each camera or bookmark, markers in the scene
 * that show where bookmarks stand, and digit hotkeys. Rows and markers never call each other; both
 * listen to the shared CameraBookmark, whose OnUpdated moves the marker and refreshes the row's
 * picture, and whose OnRemove takes both away. Rows pass streaming and deletion on to
 * CameraEditorManager, which hands removal to the bookmark manager. A marker also writes its own
 * pose into the bookmark on every update, so a pose that is set from elsewhere has to be followed
 * by OnUpdated.
 */
#include "tools/room_tools/camera/CameraEditor.h"

#include "foundation/core/input/HotKeyObject.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/base/App.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"

namespace atrium::room_tools {

namespace {

constexpr float kLoadPauseSeconds = 0.05f;

void ShowPicture(const Ref<graphics::Renderer>& picture, const RenderImage& image) {
    if (picture) picture->OwnMaterial().SetMainTexture(image);
}

}  // namespace

// The rows.

void CameraEditorItem::OnCreate() {
    if (activeBorder) activeBorder->SetEnabled(false);
}

void CameraEditorItem::SetCamera(Ref<room_tools::VirtualCamera> virtualCamera, const std::string& label) {
    VirtualCamera = std::move(virtualCamera);
    if (cameraLabel) cameraLabel->text = "Camera\n<size=200%><b>" + label + "</b></size>";
    if (VirtualCamera) _subscribe(*VirtualCamera);
    // A row without a bookmark gets no picture here; it waits until its camera raises
    // OnPreviewTaken.
    if (Bookmark) UpdatePreview();
}

void CameraEditorItem::SetBookmark(std::shared_ptr<CameraBookmark> bookmark, const std::string& label) {
    Bookmark = std::move(bookmark);
    if (cameraLabel) cameraLabel->text = "<size=200%><b>" + label + "</b></size>";
    if (!Bookmark) return;
    Bookmark->OnUpdated.Add(this, &CameraEditorItem::_bookmarkUpdated);
    // Subscribed before MakePreview, which raises OnPreviewTaken during the call; the other way
    // round the row would miss its first picture.
    _subscribe(*Bookmark);
    Bookmark->MakePreview();
}

void CameraEditorItem::_subscribe(IVirtualCamera& camera) {
    camera.OnPreviewTaken.Add(this, &CameraEditorItem::_previewTaken);
    camera.OnVideoCaptureStarted.Add(this, &CameraEditorItem::_videoCaptureStarted);
    camera.OnVideoCaptureStopped.Add(this, &CameraEditorItem::_videoCaptureStopped);
}

// Has to name the same events and handlers as _subscribe, or a destroyed row would leave one
// behind.
void CameraEditorItem::_unsubscribe(IVirtualCamera& camera) {
    camera.OnPreviewTaken.Remove(this, &CameraEditorItem::_previewTaken);
    camera.OnVideoCaptureStarted.Remove(this, &CameraEditorItem::_videoCaptureStarted);
    camera.OnVideoCaptureStopped.Remove(this, &CameraEditorItem::_videoCaptureStopped);
}

void CameraEditorItem::OnDestroy() {
    if (VirtualCamera) _unsubscribe(*VirtualCamera);
    // The manager's list shares the bookmark, which can therefore outlive its row, so the row
    // takes its handlers off.
    if (Bookmark) {
        Bookmark->OnUpdated.Remove(this, &CameraEditorItem::_bookmarkUpdated);
        _unsubscribe(*Bookmark);
    }
    _preview.reset();
}

void CameraEditorItem::_previewTaken(const RenderImage& image) {
    // The picture that it replaces goes back to the pool with its last holder.
    _preview = image;
    ShowPicture(previewImage, _preview);
}

void CameraEditorItem::_videoCaptureStarted(const std::shared_ptr<graphics::Texture>&) {
    _isStreaming = true;
    if (activeBorder) activeBorder->SetEnabled(true);
}

void CameraEditorItem::_videoCaptureStopped() {
    _isStreaming = false;
    if (activeBorder) activeBorder->SetEnabled(false);
}

void CameraEditorItem::UpdatePreview() {
    if (Bookmark) Bookmark->MakePreview();
}

// Only ever starts: a row that is already streaming, or has no bookmark, ignores the call.
void CameraEditorItem::ToggleStreaming() {
    if (_isStreaming || !Bookmark) return;
    if (const Ref<CameraEditorManager>& editor = CameraEditorManager::Instance()) editor->SetEditorBookmark(*Bookmark);
}

Task<> CameraEditorItem::Teleport() {
    if (!Bookmark) co_return;
    const Ref<scene::Node> head = toolkit::Rig::Head();
    // The head's local yaw is what the user has turned within the play area; TeleportToBookmark
    // subtracts it so that the view, and not the rig, ends up facing the bookmark's way.
    Bookmark->TeleportToBookmark(head ? ToEuler(head->LocalRotation()).y : 0);
    // Show places the panel in front of the current camera, so the jump gets two frames to take
    // effect first. After the wait only the static Instance is used and nothing of this row.
    co_await Frames(2);
    if (const Ref<CameraEditorManager>& editor = CameraEditorManager::Instance()) editor->Show();
}

// Switches editing on and off for the camera that came out of the toolbox; without one there is
// nothing to follow.
void CameraEditorItem::Edit() {
    const Ref<scene::Node> held = ToolBoxSpawnBase::Tools().SpawnedCamera;
    if (!held || !Bookmark) return;
    if (_isEditMode) {
        _isEditMode = false;
        return;
    }
    // The held camera jumps to the marker before the link is made. Without this the first Update
    // would pull the marker, and the bookmark with it, to wherever the camera happened to be.
    if (Bookmark->BookmarkGameObject) held->SetWorldPose(Bookmark->BookmarkGameObject->WorldPose());
    Bookmark->Edit(held->GetInChildren<room_tools::VirtualCamera>(scene::Search::All));
    _isEditMode = true;
}

void CameraEditorItem::OnUpdate() {
    if (_isEditMode && Bookmark) Bookmark->Update();
}

void CameraEditorItem::Delete() {
    if (!Bookmark) return;
    // The removal comes back through OnRemove and destroys this row, so nothing may follow that
    // touches it.
    if (const Ref<CameraEditorManager>& editor = CameraEditorManager::Instance()) editor->RemoveBookmark(*Bookmark);
}

// The markers.

void BookmarkVisual3D::Init(Ref<room_tools::VirtualCamera> virtualCamera) {
    Log::Info("Create Bookmark");
    const std::shared_ptr<IBookmarkManager>& manager = BookmarkManagerMono::BookmarkManager();
    if (!manager) return;
    // The new bookmark starts from the marker's present pose and takes the node's name.
    std::shared_ptr<CameraBookmark> bookmark =
        manager->CreateBookmark(captureCamera, GetNode().Position(), ToEuler(GetNode().Rotation()), GetNode().name);
    if (virtualCamera) bookmark->Edit(virtualCamera);
    if (const Ref<CameraEditorManager> editor = scene::FindFirst<CameraEditorManager>()) editor->AddBookmark(bookmark);
    _bind(bookmark);
    if (captureCamera) captureCamera->SetEnabled(false);
}

void BookmarkVisual3D::Init(std::shared_ptr<CameraBookmark> bookmark) {
    _bind(std::move(bookmark));
}

void BookmarkVisual3D::_bind(std::shared_ptr<CameraBookmark> bookmark) {
    // Takes the handlers off the old bookmark before it is replaced. An inactive marker has none
    // attached, and gets them for the new one in OnEnable.
    if (_cameraBookmark && IsActiveAndEnabled()) OnDisable();
    _cameraBookmark = std::move(bookmark);
    if (!_cameraBookmark) return;
    _cameraBookmark->BookmarkGameObject = GetNode();
    // MakePreview needs this camera, so a bookmark made without one gets its first picture only
    // after a marker has been bound.
    if (captureCamera) _cameraBookmark->CaptureCamera = captureCamera;
    // Puts the marker at the bookmark's pose right away; otherwise the next OnUpdate would write
    // the marker's old pose into the bookmark.
    OnUpdated();
    if (IsActiveAndEnabled()) OnEnable();
}

void BookmarkVisual3D::OnEnable() {
    // A marker can be enabled before Init has given it a bookmark; _bind then calls this again.
    if (!_cameraBookmark) return;
    _cameraBookmark->OnUpdated.Add(this, &BookmarkVisual3D::OnUpdated);
    _cameraBookmark->OnRemove.Add(this, &BookmarkVisual3D::OnRemove);
}

void BookmarkVisual3D::OnDisable() {
    if (!_cameraBookmark) return;
    _cameraBookmark->OnUpdated.Remove(this, &BookmarkVisual3D::OnUpdated);
    _cameraBookmark->OnRemove.Remove(this, &BookmarkVisual3D::OnRemove);
}

void BookmarkVisual3D::Show() {
    if (App::Current().Options().system != OperatingSystem::Windows || !visualRenderer) return;
    const Ref<CameraEditorManager>& editor = CameraEditorManager::Instance();
    // Reads the panel's canvas, so the panel has to be switched on before its markers are shown.
    visualRenderer->SetEnabled(editor && editor->IsVisible());
}

void BookmarkVisual3D::Hide() {
    if (visualRenderer) visualRenderer->SetEnabled(false);
}

void BookmarkVisual3D::OnUpdate() {
    if (!_cameraBookmark) return;
    // Written without raising OnUpdated, which would only set the marker to the pose it already
    // has and make the row take a new preview each time.
    _cameraBookmark->Position = GetNode().Position();
    _cameraBookmark->Rotation = ToEuler(GetNode().Rotation());
}

void BookmarkVisual3D::OnUpdated() {
    if (!_cameraBookmark) return;
    GetNode().SetWorldPose({_cameraBookmark->Position, Euler(_cameraBookmark->Rotation)});
    if (textMesh) textMesh->text = _cameraBookmark->Name;
}

void BookmarkVisual3D::OnRemove() {
    OnDisable();
    // Let go before the node is destroyed, so that an OnDisable during the destruction finds no
    // bookmark and does nothing.
    _cameraBookmark.reset();
    GetNode().Destroy();
}

// The panel.

void CameraEditorManager::OnCreate() {
    Instance() = this;
    _editorCanvas = GetNode().Find("Canvas");
    // Its wrapper goes, and it with it: the director is not offered in a room yet.
    scene::Node& root = GetNode().Parent() ? *GetNode().Parent() : GetNode();
    root.Destroy();
}

void CameraEditorManager::OnStart() {
    if (const Ref<BookmarkManagerMono>& loader = BookmarkManagerMono::Instance())
        loader->onDataLoaded.Add(this, &CameraEditorManager::_onDataLoaded);
    // Held as a copy and possibly null, hence the checks before each use.
    _bookmarkManager = BookmarkManagerMono::BookmarkManager();
}

void CameraEditorManager::OnDestroy() {
    _bookmarkManager.reset();
    if (Instance() == this) Instance() = {};
    if (const Ref<BookmarkManagerMono>& loader = BookmarkManagerMono::Instance())
        loader->onDataLoaded.Remove(this, &CameraEditorManager::_onDataLoaded);
}

bool CameraEditorManager::IsVisible() const {
    return _editorCanvas && _editorCanvas->IsActiveSelf();
}

// Takes the list by value, because the coroutine goes on after the event that delivered it has
// returned.
Task<> CameraEditorManager::_loadData(BookmarkList bookMarks) {
    for (size_t i = 0; i < bookMarks.size() && i < kMaxLoadedBookmarks; ++i) {
        AddBookmark(bookMarks[i]);
        // Spreads the work over time: with six bookmarks it pauses after the first and the fifth.
        if (i % 4 == 0) co_await Seconds(kLoadPauseSeconds);
    }
}

Ref<CameraEditorItem> CameraEditorManager::_addItem() {
    if (!cameraEditorItemPrefab) return {};
    scene::Node& row =
        scene::Instantiate(cameraEditorItemPrefab, {.parent = itemContainer ? itemContainer : GetNode()});
    const Ref<CameraEditorItem> item = row.GetInChildren<CameraEditorItem>(scene::Search::All);
    // Listed before it is returned, so AddCamera counts the new row too: the first is labelled 01.
    // Rows of bookmarks share this count.
    if (item) _cameraPreviewList.push_back(item);
    return item;
}

void CameraEditorManager::AddCamera(Ref<room_tools::VirtualCamera> virtualCamera) {
    if (std::ranges::any_of(_cameraPreviewList, [&](const auto& item) { return item->VirtualCamera == virtualCamera; }))
        return;
    if (const Ref<CameraEditorItem> item = _addItem())
        item->SetCamera(virtualCamera, fmt::format("{:02}", _cameraPreviewList.size()));
}

Ref<CameraEditorItem> CameraEditorManager::_itemOf(const CameraBookmark& bookmark) const {
    for (const Ref<CameraEditorItem>& item : _cameraPreviewList) {
        // Compares the object itself and not its key, since several bookmarks can have key 0.
        if (item && item->Bookmark.get() == &bookmark) return item;
    }
    return {};
}

void CameraEditorManager::AddBookmark(std::shared_ptr<CameraBookmark> bookmark) {
    // A bookmark that already has a row is left alone, so adding it twice makes no second marker
    // or row.
    if (!bookmark || _itemOf(*bookmark)) return;
    // The marker comes before the row because its Init hands over the capture camera that the
    // row's first preview needs.
    if (bookmarkPrefab) {
        scene::Node& marker =
            scene::Instantiate(bookmarkPrefab, {.pose = Pose{bookmark->Position, Euler(bookmark->Rotation)}});
        if (const auto visual = marker.GetInChildren<BookmarkVisual3D>(scene::Search::All)) visual->Init(bookmark);
    }
    const Ref<CameraEditorItem> item = _addItem();
    // Without a row the marker remains, but the bookmark gets no teleporter and TeleportToBookmark
    // does nothing.
    if (!item) return;
    bookmark->teleporter = _teleport;
    // The row goes with its bookmark.
    bookmark->OnRemove.Add(this, [this, row = item] {
        std::erase(_cameraPreviewList, row);
        if (row) row->GetNode().Destroy();
    });
    // Key 7 gives the label "7", and a bookmark without a key an empty one.
    item->SetBookmark(bookmark, bookmark->KeyCode <= 0 ? "" : fmt::format("{:01}", bookmark->KeyCode));
}

void CameraEditorManager::RemoveBookmark(CameraBookmark& bookmark) {
    // Only the manager is called here: it raises OnRemove, which clears the row and the marker,
    // and then drops the bookmark from the list.
    if (_itemOf(bookmark) && _bookmarkManager) _bookmarkManager->RemoveBookmark(bookmark);
}

void CameraEditorManager::SetEditorBookmark(CameraBookmark& bookmark) {
    // Ignores a bookmark that has no row or is already streaming.
    if (!_itemOf(bookmark) || bookmark.IsStreaming) return;
    // Streaming a bookmark's view has no output yet: the cameras that it reaches do nothing.
    for (const Ref<CameraEditorItem>& item : _cameraPreviewList) {
        if (item && item->Bookmark && item->Bookmark.get() != &bookmark) item->Bookmark->VideoCaptureStop();
    }
    bookmark.VideoCaptureStart();
}

// Stores the main camera's pose under a digit: an existing bookmark with that key is moved, else a
// new one is made.
void CameraEditorManager::_modifyEditorBookmark(int key) {
    const Ref<graphics::Camera> main = graphics::Camera::Main();
    if (!main) return;
    const Vec3 position = main->GetNode().Position(), rotation = ToEuler(main->GetNode().Rotation());
    for (const Ref<CameraEditorItem>& item : _cameraPreviewList) {
        if (item && item->Bookmark && item->Bookmark->KeyCode == key) {
            item->Bookmark->Position = position;
            item->Bookmark->Rotation = rotation;
            // Raised once, after both fields are set. It makes the marker follow; otherwise the
            // marker's next update would put its old pose back.
            item->Bookmark->OnUpdated();
            return;
        }
    }
    if (!_bookmarkManager) return;
    std::shared_ptr<CameraBookmark> bookmark = _bookmarkManager->CreateBookmark({}, position, rotation, "");
    // Set before AddBookmark, which builds the row's label from it.
    bookmark->KeyCode = key;
    AddBookmark(bookmark);
}

void CameraEditorManager::_setEditorBookmark(int key) {
    for (const Ref<CameraEditorItem>& item : _cameraPreviewList) {
        if (item && item->Bookmark && item->Bookmark->KeyCode == key) return SetEditorBookmark(*item->Bookmark);
    }
}

void CameraEditorManager::_removeEditorBookmark(int key) {
    for (const Ref<CameraEditorItem>& item : _cameraPreviewList) {
        // Returns straight after the removal, because that erases a row from the very list this
        // loop walks.
        if (item && item->Bookmark && item->Bookmark->KeyCode == key) return RemoveBookmark(*item->Bookmark);
    }
}

void CameraEditorManager::_setupHotkeys() {
    // Cleared first, so that a second call doesn't leave two sets that both react.
    _hotkeys.clear();
    using xr::Key;
    // Counts up from Digit0, so 3 gives the third key after it; this relies on the digits being
    // consecutive in Key.
    const auto digit = [](int key) { return Key(int(Key::Digit0) + key); };
    for (int key = 1; key <= 9; ++key) {
        // Left Control with a digit stores the current view, the digit alone selects its bookmark,
        // and left Shift with it removes the bookmark.
        _hotkeys.push_back(std::make_shared<core::HotKeyObject>(
            std::vector{Key::LeftControl, digit(key)}, Action<>(this, [this, key] { _modifyEditorBookmark(key); })));
    }
    for (int key = 1; key <= 9; ++key) {
        _hotkeys.push_back(std::make_shared<core::HotKeyObject>(
            std::vector{digit(key)}, Action<>(this, [this, key] { _setEditorBookmark(key); })));
    }
    for (int key = 1; key <= 9; ++key) {
        _hotkeys.push_back(std::make_shared<core::HotKeyObject>(
            std::vector{Key::LeftShift, digit(key)}, Action<>(this, [this, key] { _removeEditorBookmark(key); })));
    }
}

void CameraEditorManager::UpdateHotkeys() {
    for (const auto& hotkey : _hotkeys) hotkey->Update();
}

void CameraEditorManager::_switchColliders(bool enabled) {
    for (const Ref<physics::Collider>& collider : GetNode().GetAllInChildren<physics::Collider>(scene::Search::All))
        collider->SetEnabled(enabled);
    // A collider above the panel is switched as well, so that a hidden panel doesn't go on
    // catching hits through its wrapper.
    if (GetNode().Parent()) {
        if (const auto above = GetNode().GetInParents<physics::Collider>(scene::Search::All))
            above->SetEnabled(enabled);
    }
}

void CameraEditorManager::Show() {
    if (GetNode().Parent()) {
        scene::Node& parent = *GetNode().Parent();
        if (const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera()) {
            // Only the yaw is kept, so the panel stands upright at camera height even if the user
            // looks up or down: a pitch of 40 and a yaw of 90 give a panel turned by 90 and not
            // tilted.
            const Quat yaw = Euler(0, ToEuler(camera->GetNode().Rotation()).y, 0);
            // The parent is moved and not the panel, which keeps its place within it; a panel
            // without a parent stays where it is.
            parent.SetWorldPose({camera->GetNode().Position() + yaw * kForward * kPanelDistance, yaw});
        }
    }
    // Comes before the markers' Show, which asks IsVisible and so depends on the canvas being
    // active.
    if (_editorCanvas) _editorCanvas->SetActive(true);
    _switchColliders(true);
    for (const Ref<BookmarkVisual3D>& marker : scene::FindAll<BookmarkVisual3D>(scene::Search::All)) marker->Show();
}

void CameraEditorManager::Hide() {
    if (_editorCanvas) _editorCanvas->SetActive(false);
    _switchColliders(false);
    // The search covers markers across the scene, as they aren't children of the panel.
    for (const Ref<BookmarkVisual3D>& marker : scene::FindAll<BookmarkVisual3D>(scene::Search::All)) marker->Hide();
}

void CameraEditorManager::ToggleUi() {
    _isVisible = !_isVisible;
    if (_isVisible) {
        Show();
    } else {
        Hide();
    }
}

}  // namespace atrium::room_tools
