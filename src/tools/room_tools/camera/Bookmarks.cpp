/*
 * Keeps camera bookmarks: makes, removes and serializes them, and teleports the user to one. The
 * managers work on one shared list, and the component hands out the manager that the camera editor
 * uses. The setters raise OnUpdated, while code that writes the fields directly stays silent. On a
 * room save the master uploads the list as JSON; _loadData goes the other way, makes bookmarks
 * from the workspace's saved ones and passes them to onDataLoaded.
 */
#include "tools/room_tools/camera/Bookmarks.h"

#include "foundation/model/saved/CameraBookmark.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Json.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Queries.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/point/Teleporter.h"
#include "tools/room_tools/camera/CameraOutputs.h"
#include "world/tooling/save/SaveContributors.h"

namespace atrium::room_tools {

namespace {

constexpr float kTeleportReach = 3, kTeleportBehind = 0.5f;
/// Shorter JSON is an empty list, which is never uploaded.
constexpr size_t kLeastUploaded = 10;

Vec3 ReadTriple(const Value& stored) {
    const Value::Array& numbers = stored.AsArray();
    // Fewer than three numbers throw, while any beyond the third are ignored.
    if (numbers.size() < 3) throw ValueError("A bookmark needs three numbers");
    return {numbers[0].ToFloat(), numbers[1].ToFloat(), numbers[2].ToFloat()};
}

Value WriteTriple(Vec3 v) {
    return Value::Array{v.x, v.y, v.z};
}

}  // namespace

CameraBookmark::CameraBookmark(Ref<graphics::Camera> captureCamera) {
    if (captureCamera && !CaptureCamera) CaptureCamera = std::move(captureCamera);
}

std::shared_ptr<CameraBookmark> CameraBookmark::FromValue(const Value& stored) {
    auto bookmark = std::make_shared<CameraBookmark>();
    bookmark->Position = ReadTriple(stored["Position"]);
    bookmark->Rotation = ReadTriple(stored["Rotation"]);
    bookmark->KeyCode = stored["KeyCode"].ToInt32();
    return bookmark;
}

Value CameraBookmark::ToValue() const {
    // Name and Image are left out, so a bookmark that is read back has neither.
    return Value::Map{{"Position", WriteTriple(Position)}, {"Rotation", WriteTriple(Rotation)}, {"KeyCode", KeyCode}};
}

void CameraBookmark::SetPosition(Vec3 position) {
    Position = position;
    _updated();
}

void CameraBookmark::SetRotation(Vec3 rotation) {
    Rotation = rotation;
    _updated();
}

void CameraBookmark::SetTransform(Vec3 position, Vec3 rotation) {
    Position = position;
    Rotation = rotation;
    _updated();
}

void CameraBookmark::SetName(std::string name) {
    Name = std::move(name);
    _updated();
}

void CameraBookmark::SetImage(RenderImage image) {
    Image = std::move(image);
    _updated();
}

void CameraBookmark::Update() {
    if (!BookmarkGameObject || !VirtualCamera) return;
    // The marker moves first, and the pose is then read back from it. The fields are written
    // directly, so OnUpdated isn't raised for each step of an edit.
    BookmarkGameObject->SetWorldPose(VirtualCamera->GetNode().WorldPose());
    Position = BookmarkGameObject->Position();
    Rotation = ToEuler(BookmarkGameObject->Rotation());
}

// Without a capture camera there is neither a picture nor an event. The picture goes out through
// OnPreviewTaken during this call, so listeners have to be subscribed before it.
void CameraBookmark::MakePreview() {
    if (!CaptureCamera) return;
    _snapshotCapture = std::make_shared<SnapshotCapture>(CaptureCamera, SnapshotCapture::Directory::PersistentDataPath);
    _videoCapture = std::make_shared<CameraToScreen>(CaptureCamera);
    OnPreviewTaken(
        _snapshotCapture->Capture(VirtualCamera::kPreviewWidth, VirtualCamera::kPreviewHeight, false, false));
}

void CameraBookmark::TeleportToBookmark(float offset) {
    // Looks straight down from the bookmark; if nothing is hit within 3 m, the user stays put.
    const std::optional<physics::Hit> hit = physics::Raycast({Position, -kUp}, kTeleportReach);
    if (!hit || !teleporter) return;
    // Only the yaw counts, so a bookmark that looks up or down still gives a level step back.
    const Vec3 behind = Euler(0, Rotation.y + 180, 0) * kForward;
    // The headset's own yaw is taken off: for a bookmark yaw of 90 and an offset of 30 the
    // destination faces 60, and the head's 30 brings the view to 90.
    toolkit::Destination destination{.position = hit->point + kTeleportBehind * behind,
                                     .rotation = Euler(0, Rotation.y - offset, 0)};
    destination.hit = *hit;
    if (hit->collider) destination.target = hit->collider->GetNode();
    teleporter->Teleport(destination);
}

std::shared_ptr<CameraBookmark> BookmarkManager::CreateBookmark(Ref<graphics::Camera> camera, Vec3 position,
                                                                Vec3 rotation, std::string name) {
    auto bookmark = std::make_shared<CameraBookmark>(std::move(camera));
    bookmark->Name = std::move(name);
    bookmark->Position = position;
    bookmark->Rotation = rotation;
    Bookmarks().push_back(bookmark);
    return bookmark;
}

void BookmarkManager::RemoveBookmark(CameraBookmark& bookmark) {
    BookmarkList& all = Bookmarks();
    const auto found = std::ranges::find_if(all, [&](const auto& each) { return each.get() == &bookmark; });
    if (found == all.end()) return;
    // Held until the listeners are done with it.
    const std::shared_ptr<CameraBookmark> held = *found;
    // Listeners run while the bookmark is still in the list. They may change that list, so the
    // bookmark is erased by value afterwards and not through `found`, which could be stale by
    // then.
    if (held->OnRemove.HasSubscribers()) held->OnRemove();
    std::erase(all, held);
}

BookmarkList BookmarkManager::Deserialize(std::string_view json) {
    BookmarkList read;
    const Value parsed = ParseJson(json);
    for (const Value& stored : parsed.AsArray()) read.push_back(CameraBookmark::FromValue(stored));
    // Replaced only once every entry has been read, so a ValueError on the way leaves the old list
    // as it was. The returned list points to the same bookmark objects.
    Bookmarks() = read;
    return read;
}

std::string BookmarkManager::Serialize() const {
    Value::Array stored;
    for (const auto& bookmark : Bookmarks()) stored.push_back(bookmark->ToValue());
    return WriteJson(Value(std::move(stored)));
}

std::shared_ptr<IBookmarkManager>& BookmarkManagerMono::BookmarkManager() {
    ManagerSlot& slot = Slot<ManagerSlot>();
    // `made` stays set when OnDestroy resets the manager, so later calls return null and don't
    // make another; callers have to check. The reference lets OnDestroy empty the slot itself.
    if (!slot.made) {
        slot.made = true;
        slot.manager = std::make_shared<room_tools::BookmarkManager>();
    }
    return slot.manager;
}

void BookmarkManagerMono::OnCreate() {
    Instance() = this;
    tooling::SaveContributors::Current().OnSave.Add(this, &BookmarkManagerMono::SaveData);
    // Its wrapper goes, and it with it: no room loads or saves bookmarks yet.
    scene::Node& root = GetNode().Parent() ? *GetNode().Parent() : GetNode();
    root.Destroy();
}

void BookmarkManagerMono::OnDestroy() {
    // Cleared only if it still points here, so that a newer component keeps its place.
    if (Instance() == this) Instance() = {};
    // Dispose clears the shared list, so the bookmarks go with this component.
    if (const auto& manager = BookmarkManager()) manager->Dispose();
    BookmarkManager().reset();
}

void BookmarkManagerMono::SaveData() {
    // One client uploads for the whole room.
    if (!relay::Client::Current().IsMaster()) return;
    const std::shared_ptr<IBookmarkManager>& manager = BookmarkManager();
    if (!manager) return;
    std::string json = manager->Serialize();
    if (json.size() < kLeastUploaded) return;
    tooling::UploadDocument(tooling::SavedDocument::Bookmarks, std::move(json)).Detach();
}

Task<> BookmarkManagerMono::_loadData() {
    const auto& workspace = session::SessionManager::Current().Workspace;
    if (!workspace) co_return;
    // An answer without a value counts as an empty list, and onDataLoaded still fires.
    const std::vector<model::CameraBookmark> loaded =
        (co_await workspace->GetSaveStateBookmarks()).value.value_or(std::vector<model::CameraBookmark>());
    BookmarkList made;
    const std::shared_ptr<IBookmarkManager>& manager = BookmarkManager();
    for (const model::CameraBookmark& each : loaded) {
        // Key 0 stands for no key and may repeat: saved keys 3, 3, 0, 0 give the first 3 and both
        // zeros.
        const bool taken = each.KeyCode > 0 && std::ranges::any_of(made, [&](const auto& bookmark) {
                               return bookmark->KeyCode == each.KeyCode;
                           });
        if (taken || !manager) continue;
        auto bookmark = manager->CreateBookmark({}, {each.Position[0], each.Position[1], each.Position[2]},
                                                {each.Rotation[0], each.Rotation[1], each.Rotation[2]}, "");
        bookmark->KeyCode = each.KeyCode;
        made.push_back(bookmark);
    }
    onDataLoaded(made);
}

}  // namespace atrium::room_tools
