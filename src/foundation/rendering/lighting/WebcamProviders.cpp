/*
 * Opens a headset camera and keeps its feed, its estimated intrinsics and the transforms needed to
 * place its images. Starting is a coroutine that waits in turn for the main camera, the
 * permissions and the first frame. It marks itself initialized only after all that, so a failed
 * start leaves it uninitialized. Shutting down drops the feed and the preview.
 */
#include "foundation/rendering/lighting/WebcamProviders.h"

#include <algorithm>

#include "foundation/core/android/AndroidBridge.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::rendering {
namespace {

constexpr const char* CameraPermissions[] = {"horizonos.permission.HEADSET_CAMERA", "android.permission.CAMERA"};
constexpr float FallbackHorizontalFovDegrees = 96;
constexpr double kStartSeconds = 3;
constexpr std::string_view kTag = "|LightEstProv| MetaWebcamProvider: ";

bool HasCameraPermissions() {
    return std::ranges::all_of(CameraPermissions,
                               [](const char* each) { return core::AndroidBridge::Current().HasPermission(each); });
}

}  // namespace

// Half the width divided by the tangent of half the angle: 1280 pixels at 90 degrees give a focal
// length of 640. It serves both axes, which assumes square pixels, and the optical centre is put
// mid-image. The angle must lie between 0 and 180 degrees.
CameraIntrinsics CameraIntrinsics::CreateFromFOV(int width, int height, float fovDegrees) {
    float focal = float(width) / (2 * std::tan(fovDegrees * kDegToRad / 2));
    return {focal, focal, float(width) / 2, float(height) / 2, width, height};
}

Mat4 IWebcamProvider::CameraTransform() const {
    return _cameraTransform ? ReferenceTransform() * _cameraTransform->WorldMatrix() : Mat4(1);
}
// Without a reference this is the identity, which leaves the camera's matrix unchanged in
// CameraTransform.
Mat4 IWebcamProvider::ReferenceTransform() const {
    return _referenceTransform ? _referenceTransform->WorldMatrix() : Mat4(1);
}

// The transforms and intrinsics keep their last values; only the feed and the flag are cleared.
void IWebcamProvider::Shutdown() {
    _webcam.reset();
    _initialized = false;
}

Task<> MetaWebcamProvider::Initialize(int width, int height, int fps) {
    Log::Info("{}Initializing", kTag);
    // Lets go of an earlier feed and preview, so that starting again does not leave a second quad
    // behind.
    Shutdown();
    // _findTransforms uses the main camera without a check, so it must exist first. This wait has
    // no time limit.
    co_await Until([] { return bool(graphics::Camera::Main()); });
    _findTransforms();
    co_await _askForPermissions();

    auto* cameras = FindPort<xr::IDeviceCameras>();
    if (!cameras || cameras->Names().empty()) co_return Log::Error("{}No camera devices found", kTag);
    std::string name = cameras->Names().back();
    Log::Info("{}Starting camera '{}'", kTag, name);
    std::shared_ptr<xr::ICameraFeed> feed = cameras->Open(name, width, height, fps);
    // Ends at the first frame, after three seconds, or at once if no feed was opened; the null
    // test must come first.
    co_await Until(
        [&, end = Time::Now() + kStartSeconds] { return !feed || feed->DidUpdateThisFrame() || Time::Now() >= end; });
    if (!feed || !feed->IsPlaying()) co_return Log::Error("{}Failed to start camera '{}'", kTag, name);

    _webcam = feed;
    // Uses the size of the frame that was delivered, which may differ from the size requested.
    _intrinsics = CameraIntrinsics::CreateFromFOV(CurrentFrame()->Width(), CurrentFrame()->Height(),
                                                  FallbackHorizontalFovDegrees);
    Log::Info("{}Camera started successfully at {}x{}", kTag, _intrinsics.width, _intrinsics.height);
    _initialized = true;
    _showPreview();
}

void MetaWebcamProvider::_findTransforms() {
    _cameraTransform = graphics::Camera::Main()->GetNode();
    Log::Info("{}Using camera transform '{}'", kTag, _cameraTransform->name);
    // Without a rig the camera's parent serves as reference, and a camera with no parent leaves it
    // empty.
    _referenceTransform = toolkit::Rig::Current() ? toolkit::Rig::PlayArea() : _cameraTransform->Parent();
    if (_referenceTransform) {
        Log::Info("{}Using reference transform '{}' for reorientation compensation", kTag, _referenceTransform->name);
    } else {
        Log::Warning("{}No tracking space root found - Quest reorientation won't be compensated", kTag);
    }
}

/// The start goes on whatever the answer: a refusal shows later, as a camera that does not start.
Task<> MetaWebcamProvider::_askForPermissions() {
    Log::Info("{}Checking camera permissions", kTag);
    // If either permission is missing, both are requested.
    if (!HasCameraPermissions()) {
        Log::Info("{}Requesting camera permissions", kTag);
        for (const char* permission : CameraPermissions) core::AndroidBridge::Current().RequestPermission(permission);
    }
    co_await Frames(3);
    if (!HasCameraPermissions()) Log::Error("{}Camera permissions denied", kTag);
    co_await Frames(3);
}

void MetaWebcamProvider::_showPreview() {
    _preview = GetNode().AddChild("Webcam Preview Quad");
    _preview->SetPosition(kUp);
    graphics::AddMesh(*_preview, graphics::shapes::Quad(),
                      graphics::Material::Create("Unlit/Texture", kWhite, CurrentFrame()));
}

void MetaWebcamProvider::Shutdown() {
    IWebcamProvider::Shutdown();
    if (_preview) _preview->Destroy();
}

}  // namespace atrium::rendering
