#pragma once

#include "platform/graphics/Camera.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

/// Which preview a capture is for.
enum class ScreenshotType { Prefab, Current, Identity, IdentityLatest, Style };

/// Takes the 512 × 512 previews of the editor avatar and uploads them where they belong.
class ScreenshotHandler : public scene::Component {
public:
    using Texture = std::shared_ptr<graphics::Texture>;

    static Ref<ScreenshotHandler>& Instance();

    static constexpr int kSide = 512;

    Ref<graphics::Camera> screenshotCamera, vrScreenshotCamera;
    /// The last picture taken.
    Texture screenshotTexture;
    std::string tempUidIdentity, tempUidStyle;
    bool isUpdateOnly = false;

    /// The picture that this capture rendered, whatever later captures do.
    Task<Texture> CaptureScreenshot(ScreenshotType type, std::string uIdIdentity, std::string uIdStyle, bool isUpdate);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Texture _render();
};

}  // namespace atrium::editor
