#pragma once

#include <memory>

#include "platform/scene/Template.h"
#include "tools/room_tools/camera/SnapshotCapture.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::audio {
class AudioSource;
}
namespace atrium::graphics {
class Camera;
class Renderer;
class Texture;
}  // namespace atrium::graphics
namespace atrium::interaction {
class Button;
}
namespace atrium::media {
class CoverflowSpawner;
}
namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::room_tools {

class CameraBookmark;
class CameraToScreen;

/// Something that takes pictures of the room from a pose: the hand-held camera, or a saved bookmark.
class IVirtualCamera {
public:
    virtual ~IVirtualCamera() = default;

    Event<const RenderImage&> OnScreenShotTaken;
    /// Its receiver owns the picture, and drops the one that it replaces.
    Event<const RenderImage&> OnPreviewTaken;
    Event<const std::shared_ptr<graphics::Texture>&> OnVideoCaptureStarted;
    Event<> OnVideoCaptureStopped, OnVideoCapturePaused;
    bool IsStreaming = false;

    virtual void ActivateCamera() = 0;
    virtual void DisableCamera() = 0;
    virtual void MakeScreenshot(bool saveToFile, bool uploadFile) = 0;
    virtual void MakePreview() = 0;
    virtual void VideoCaptureStart() = 0;
    virtual void VideoCapturePause() = 0;
    virtual void VideoCaptureStop() = 0;
};

/// The hand-held photo camera. The trigger of the hand that holds it takes a 1920 x 1280 photo of what its lens sees,
/// with avatars and occluded things drawn even where the user's own view culls them. A print shows beside it for 2 s,
/// the JPEG goes to the workspace's photos, and everybody sees the flash and hears the shutter.
class VirtualCamera : public scene::Component, public IVirtualCamera {
public:
    static constexpr int kPhotoWidth = 1920, kPhotoHeight = 1280;
    static constexpr int kPreviewWidth = 500, kPreviewHeight = 280;
    /// From the anchor, along the camera's own axes.
    static constexpr Vec3 kPrintOffset{0.05f, -0.01f, -0.005f};

    bool saveScreenshot = true;
    /// Cleared at the start when the client is not in a room.
    bool uploadScreenshot = true;
    SnapshotCapture::Directory snapshotDirectory = SnapshotCapture::Directory::Screenshots;
    Ref<scene::Node> snapshotAnchor;
    bool isShooting = false;
    /// Just before each photo is drawn.
    Event<> onShoot;
    scene::Template snapshotPrefab;
    bool AreNametagsVisible = true;

    Event<CameraBookmark&> OnBookmarkCreated;
    Event<CameraBookmark&> OnBookmarkRemoved;

    /// The photo routine, whether or not one is under way.
    void MakePhoto();
    void MakeScreenshot(bool saveToFile, bool uploadFile) override;
    void MakePreview() override;
    void ToggleSelfie(bool isSelfieMode);
    void ToggleNametags() { AreNametagsVisible = !AreNametagsVisible; }

    // No video comes from the hand-held camera.
    void ActivateCamera() override {}
    void DisableCamera() override {}
    void VideoCaptureStart() override {}
    void VideoCapturePause() override {}
    void VideoCaptureStop() override {}

    /// A bookmark at the lens, listed by the camera editor when there is one.
    void CreateBookmark();
    void RemoveBookmark(CameraBookmark& bookmark) { OnBookmarkRemoved(bookmark); }

    /// The grab puts the shutter on the index trigger of the hand that holds the camera; the release takes it off.
    void InteractableObjectGrabbed(const toolkit::Interaction& interaction);
    void InteractableObjectUngrabbed(const toolkit::Interaction& interaction);
    void InteractableObjectUsed(const toolkit::Interaction&) {}
    void InteractableObjectUnused(const toolkit::Interaction&) {}

    Ref<graphics::Camera> Lens() const { return _camera; }
    const std::shared_ptr<ISnapshotCapture>& Capture() const { return _snapshotCapture; }
    Ref<SnapshotVisual3D> ActivePreview() const { return _activePreview; }
    bool IsPreviewActive() const { return _previewActive; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override { AreNametagsVisible = true; }
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;

    void _registerToManager();
    void _endPhoto();
    /// Saves and uploads a photo as asked, shows its print and tells of it.
    void _present(const RenderImage& image, bool saveToFile, bool uploadFile);
    void _shutterPressed();
    Task<> _PrewarmCapture();
    Task<> _CaptureImmediate();
    void _printCreated() { _previewActive = true; }
    void _printDestroyed();

    bool _previewActive = false;
    Ref<toolkit::Interactable> _io;
    Ref<graphics::Camera> _camera;
    std::shared_ptr<CameraToScreen> _videoCapture;
    std::shared_ptr<ISnapshotCapture> _snapshotCapture;
    Ref<SnapshotVisual3D> _activePreview;
    bool _oldForceVisibleState = false;
    /// Photo routines between their start and their end: only the first notes the occlusion's state, and only the
    /// last gives it back.
    int _pendingPhotos = 0;
};

/// The camera's buttons: photo, the list of the workspace's photos, selfie and name tags.
class VirtualCameraMenu : public scene::Component {
public:
    Ref<interaction::Button> buttonSnapShot, buttonMic, buttonBroadcast, buttonRender, buttonBookmark,
        buttonMovieEditor, buttonBrowser, buttonSelfie, buttonNametags;

    void ToggleNametags();
    bool IsSelfieMode() const { return _isSelfieMode; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void _snapShot();
    void _toggleCoverflow();
    void _toggleSelfie();
    void _buttonToggleBroadcast();

    Ref<VirtualCamera> _virtualCamera;
    Ref<media::CoverflowSpawner> _coverflowSpawner;
    bool _isSelfieMode = false;
};

/// What everybody sees and hears of a photo: the flash for 0.3 s and the shutter.
class VirtualCameraVisual : public room::RoomBehaviour {
public:
    static constexpr float kFlashSeconds = 0.3f;

    Ref<scene::Node> recordIcon, streamIcon;
    /// When empty, the camera on its node.
    Ref<VirtualCamera> virtualCamera;
    Ref<scene::Node> streamToggle;
    Ref<graphics::Renderer> flashRenderer;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _screenShotTaken(const RenderImage&);
    void _videoCaptureStarted(const std::shared_ptr<graphics::Texture>&);
    void _videoCaptureStopped();
    void _rpcScreenshotTaken();
    Task<> _flash();

    Ref<audio::AudioSource> _audioSource;
};

}  // namespace atrium::room_tools
