/*
 * Writes the current camera's picture to a PNG file and reports success as a bool. Failures to
 * create the folder or save the picture are caught and logged, and `lastPath` changes only after a
 * save, so it keeps naming the last picture that succeeded.
 */
#include "world/interaction/locomotion/ScreenshotCapture.h"

#include "foundation/view/camera/CameraManager.h"
#include "platform/base/App.h"
#include "platform/base/Settings.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"

namespace atrium::interaction {

scene::Node& ScreenshotCapture::SaveCameraView() {
    scene::Node& view = scene::Node::Create("CameraView");
    if (Ref<scene::Node> head = view::CameraManager::CurrentHead()) view.SetWorldPose(head->WorldPose());
    return view;
}

bool ScreenshotCapture::TakeScreenshot(bool createCam) {
    // The marker node is made before the camera is checked, so it remains even when no picture
    // follows.
    if (createCam) SaveCameraView();
    Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera();
    if (!camera) {
        Log::Warning("No camera to take a screenshot with");
        return false;
    }
    Path folder = Setting("screenshotFolder", (App::Current().DataFolder() / "Screenshots").string());
    Path file = folder / fmt::format("{}_{}.png", namePrefix, Time::LocalNow().Format("HH-mm-ss"));
    // The enum's value is the factor: `High` is 3, so a 1920 by 1080 screen gives 5760 by 3240.
    int scale = int(overSample);
    const graphics::Screen& screen = graphics::Screen::Current();
    try {
        std::filesystem::create_directories(folder);
        graphics::SaveScreenshot(*camera, file, screen.width * scale, screen.height * scale);
    } catch (const std::exception& error) {
        Log::Error("The screenshot {} was not saved: {}", file.string(), error.what());
        return false;
    }
    lastPath = file.string();
    return true;
}

}  // namespace atrium::interaction
