#pragma once

#include "platform/scene/Component.h"
#include "platform/xr/DeviceCameras.h"

namespace atrium::rendering {

/// A pinhole camera, in pixels.
struct CameraIntrinsics {
    float fx = 0, fy = 0, cx = 0, cy = 0;
    int width = 0, height = 0;

    bool IsValid() const { return fx > 0 && fy > 0; }
    static CameraIntrinsics CreateFromFOV(int width, int height, float fovDegrees);
};

/// Opens a camera on the real room, and tells where it is and how it projects.
class IWebcamProvider : public scene::Component {
public:
    bool IsRunning() const { return _webcam && _initialized && _webcam->IsPlaying(); }
    std::shared_ptr<graphics::Texture> CurrentFrame() const { return _webcam ? _webcam->Picture() : nullptr; }
    const CameraIntrinsics& Intrinsics() const { return _intrinsics; }
    /// Both are turned by the tracking space, so that what was seen stays put when that is recentred.
    Mat4 CameraTransform() const;
    Mat4 ReferenceTransform() const;
    bool DidUpdateThisFrame() const { return _webcam && _initialized && _webcam->DidUpdateThisFrame(); }

    /// Ends when the camera is up or has failed.
    virtual Task<> Initialize(int width, int height, int fps) = 0;
    virtual void Shutdown();

protected:
    std::shared_ptr<xr::ICameraFeed> _webcam;
    CameraIntrinsics _intrinsics;
    Ref<scene::Node> _cameraTransform, _referenceTransform;
    bool _initialized = false;

private:
    void OnDestroy() override { Shutdown(); }
};

/// For a device without a usable camera: it never runs.
class GenericWebcamProvider final : public IWebcamProvider {
public:
    Task<> Initialize(int, int, int) override {
        _initialized = false;
        return {};
    }
};

/// The headset's passthrough camera. While it runs, a quad shows its picture.
class MetaWebcamProvider final : public IWebcamProvider {
public:
    Task<> Initialize(int width, int height, int fps) override;
    void Shutdown() override;

private:
    void _findTransforms();
    Task<> _askForPermissions();
    void _showPreview();

    Ref<scene::Node> _preview;
};

}  // namespace atrium::rendering
