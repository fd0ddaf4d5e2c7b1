/*
 * Renders a camera off screen and reads the result back, either into a texture for the caller or
 * into a PNG on disk. The file path takes its camera, folder and name from the shared `State`, so
 * these must be set before `Capture` runs, while the texture path uses only its arguments. Both
 * turn a failed drawing into a log line and a plain failure result.
 */
#include "people/editor/capture/ScreenShotManager.h"

#include "people/editor/look/PathNames.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

ScreenShotManager::State& ScreenShotManager::Current() {
    return Slot<State>();
}

std::shared_ptr<graphics::Texture> ScreenShotManager::CaptureCameraToTexture(int width, int height,
                                                                             graphics::Camera& camera) {
    try {
        graphics::RenderTexture target(width, height);
        graphics::Render(camera, target);
        return std::make_shared<graphics::Texture>(graphics::ReadBack(target), false);
    } catch (const std::exception& error) {
        Log::Error("The camera could not be drawn: {}", error.what());
        return nullptr;
    }
}

bool ScreenShotManager::Capture() {
    State& state = Current();
    if (!state.CurrentCamera) {
        Log::Error("No camera to capture");
        return false;
    }
    // An empty Path falls back to the app's data folder; the relative path is then joined below
    // whichever base was chosen.
    const std::filesystem::path base =
        state.Path.empty() ? App::Current().DataFolder() : std::filesystem::path(state.Path);
    const std::optional<std::filesystem::path> folder = SafeJoin(base, state.RelativePath);
    // Both checks come before any drawing, so a refused path costs no render and touches no file.
    // The name must be one component: with "a/b.png" the subfolder belongs in RelativePath.
    if (!folder || !IsSinglePathComponent(state.FileName)) {
        Log::Error("The picture \"{}\" in \"{}\" would lie outside {}", state.FileName, state.RelativePath,
                   base.string());
        return false;
    }
    try {
        graphics::RenderTexture target(kSide, kSide);
        graphics::Render(*state.CurrentCamera, target);
        WriteFile(*folder / state.FileName, graphics::ReadBack(target).EncodePng());
    } catch (const std::exception& error) {
        Log::Error("The picture {} could not be written: {}", (*folder / state.FileName).string(), error.what());
        return false;
    }
    // Raised outside the try block and only after the write returned, so listeners can count on
    // the file, and an exception from a listener is not reported as a failed write.
    state.onCaptureEnd();
    return true;
}

}  // namespace atrium::editor
