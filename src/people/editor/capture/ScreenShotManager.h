#pragma once

#include <string>

#include "platform/base/Event.h"
#include "platform/base/Ref.h"

namespace atrium::graphics {
class Camera;
class Texture;
}  // namespace atrium::graphics

namespace atrium::editor {

/// The capture layer under the previews: one camera drawn into a picture, or into a PNG file below the data folder.
/// Its settings are the current app's.
struct ScreenShotManager {
    static constexpr int kSide = 512;

    struct State {
        Ref<graphics::Camera> CurrentCamera;
        Event<> onCaptureEnd;
        /// The base folder: the data folder unless set.
        std::string Path;
        std::string RelativePath;
        /// With its extension.
        std::string FileName;
    };
    static State& Current();

    /// A new picture of what the camera sees, or none when it cannot be drawn.
    static std::shared_ptr<graphics::Texture> CaptureCameraToTexture(int width, int height, graphics::Camera& camera);
    /// Draws `CurrentCamera` at 512 × 512 and writes it as a PNG to Path/RelativePath/FileName, then raises
    /// `onCaptureEnd`. A file that cannot be drawn or written is logged, raises nothing and gives false; so does a
    /// relative path or file name that would leave the base folder.
    static bool Capture();
};

}  // namespace atrium::editor
