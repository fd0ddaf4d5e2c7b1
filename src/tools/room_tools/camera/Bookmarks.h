#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/room_tools/camera/CameraOutputs.h"
#include "tools/room_tools/camera/VirtualCamera.h"

namespace atrium::toolkit {
class Teleporter;
}

// Saved camera poses: a position, Euler angles, a digit key from 1 to 9 and a name.
namespace atrium::room_tools {

class CameraBookmark : public Object, public IVirtualCamera {
public:
    Vec3 Position{}, Rotation{};
    /// Shown on its marker; not saved.
    std::string Name;
    RenderImage Image;
    /// The hand-held camera that it follows while it is edited.
    Ref<room_tools::VirtualCamera> VirtualCamera;
    Ref<graphics::Camera> CaptureCamera;
    Ref<scene::Node> BookmarkGameObject;
    /// 0 for none, else the digit key.
    int KeyCode = 0;
    Event<> OnUpdated, OnRemove;
    Ref<toolkit::Teleporter> teleporter;

    explicit CameraBookmark(Ref<graphics::Camera> captureCamera = {});
    /// From its saved form: "Position" and "Rotation" arrays of three numbers and an integer "KeyCode". Throws
    /// `ValueError` for another shape.
    static std::shared_ptr<CameraBookmark> FromValue(const Value& stored);
    Value ToValue() const;

    void SetPosition(Vec3 position);
    void SetRotation(Vec3 rotation);
    void SetTransform(Vec3 position, Vec3 rotation);
    void SetName(std::string name);
    void SetImage(RenderImage image);
    void Edit(Ref<room_tools::VirtualCamera> camera) { VirtualCamera = std::move(camera); }
    /// While edited: the marker goes to the hand-held camera, and the bookmark takes the marker's pose.
    void Update();
    void MakePreview() override;
    /// Half a metre behind it, on the ground at most 3 m below it, looking its way: `offset` is the headset's yaw
    /// within the play area.
    void TeleportToBookmark(float offset);
    void Remove() { OnRemove(); }

    void ActivateCamera() override {}
    void DisableCamera() override {}
    void MakeScreenshot(bool, bool) override {}
    void VideoCaptureStart() override {}
    void VideoCapturePause() override {}
    void VideoCaptureStop() override {}

private:
    void _updated() {
        if (OnUpdated.HasSubscribers()) OnUpdated();
    }

    std::shared_ptr<ISnapshotCapture> _snapshotCapture;
    std::shared_ptr<IVideoCapture> _videoCapture;
};

using BookmarkList = std::vector<std::shared_ptr<CameraBookmark>>;

class IBookmarkManager {
public:
    virtual ~IBookmarkManager() = default;
    virtual std::shared_ptr<CameraBookmark> CreateBookmark(Ref<graphics::Camera> camera, Vec3 position, Vec3 rotation,
                                                           std::string name) = 0;
    virtual void RemoveBookmark(CameraBookmark& bookmark) = 0;
    /// Throws `ValueError` for a list of another shape.
    virtual BookmarkList Deserialize(std::string_view json) = 0;
    virtual std::string Serialize() const = 0;
    virtual void Dispose() = 0;
};

/// Every manager of an app shares one list.
class BookmarkManager : public IBookmarkManager {
public:
    static BookmarkList& Bookmarks() { return Slot<BookmarkList>(); }

    std::shared_ptr<CameraBookmark> CreateBookmark(Ref<graphics::Camera> camera, Vec3 position, Vec3 rotation,
                                                   std::string name) override;
    void RemoveBookmark(CameraBookmark& bookmark) override;
    BookmarkList Deserialize(std::string_view json) override;
    std::string Serialize() const override;
    void Dispose() override { Bookmarks().clear(); }
};

/// The room's bookmarks in its save. It removes its wrapper at creation, and itself with it, so that no room reaches
/// it yet: what would start a load is still open.
class BookmarkManagerMono : public scene::Component {
public:
    /// Made at the first use, and dropped with the component.
    static std::shared_ptr<IBookmarkManager>& BookmarkManager();
    static Ref<BookmarkManagerMono>& Instance() { return Slot<InstanceSlot>().instance; }

    Event<const BookmarkList&> onDataLoaded;

    /// The master's share of a room save.
    void SaveData();
    /// The workspace's saved bookmarks, the first of each digit key, to `onDataLoaded`.
    Task<> _loadData();

private:
    struct InstanceSlot {
        Ref<BookmarkManagerMono> instance;
    };
    struct ManagerSlot {
        std::shared_ptr<IBookmarkManager> manager;
        bool made = false;
    };

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace atrium::room_tools
