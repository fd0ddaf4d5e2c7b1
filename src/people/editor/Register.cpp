#include "people/editor/Register.h"

#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AnimationHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/app/SignalDebugDispatcher.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/presets/CustomColorPicker.h"
#include "people/editor/presets/SaveContainerElement.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shaders/ShaderSwitcher.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/ui/LogInCanvas.h"
#include "people/editor/ui/UiHandler.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

/// A new identity's picture until its first preview: a plain head and shoulders.
std::shared_ptr<graphics::Texture> DefaultIdentityPicture() {
    constexpr int kSide = ScreenshotHandler::kSide;
    graphics::Image image = graphics::Image::Filled(kSide, kSide, graphics::theme::kLinen);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x - kSide / 2), head = float(y - 300), body = float(y - 40);
            if (dx * dx + head * head < 110 * 110 || (y < 180 && dx * dx / 2.2f + body * body < 180 * 180))
                image.Set(x, y, graphics::theme::kMutedText);
        }
    }
    return std::make_shared<graphics::Texture>(std::move(image), false);
}

}  // namespace

void Register() {
    using scene::RegisterComponent;
    RegisterComponent<AppHandler>("AppHandler");
    RegisterComponent<AnimationHandler>("AnimationHandler");
    RegisterComponent<AvatarEditorLoader>("AvatarEditorLoader");
    RegisterComponent<SignalDebugDispatcher>("SignalDebugDispatcher");
    RegisterComponent<AvatarApiHandler>("AvatarApiHandler");
    RegisterComponent<JsonHandler>("JsonHandler");
    RegisterComponent<StyleObjectHandler>("StyleObjectHandler");
    RegisterComponent<StyleObjectListHandler>("StyleObjectListHandler");
    RegisterComponent<ShaderHandler>("ShaderHandler");
    RegisterComponent<ShaderSwitcher>("ShaderSwitcher");
    RegisterComponent<BlendshapeHandler>("BlendshapeHandler");
    RegisterComponent<ThreeAxisSliderMoveTowardsHandler>("ThreeAxisSliderMoveTowardsHandler");
    RegisterComponent<EyeColorSampler>("EyeColorSampler");
    RegisterComponent<SkinColorSampler>("SkinColorSampler");
    RegisterComponent<KeyColorSampler>("KeyColorSampler");
    RegisterComponent<ScreenshotHandler>("ScreenshotHandler");
    RegisterComponent<ErrorHandler>("ErrorHandler");
    RegisterComponent<LogInCanvas>("LogInCanvas");
    RegisterComponent<LogInCanvasKeyActions>("LogInCanvasKeyActions");
    RegisterComponent<LoginDropDown>("LoginDropDown");
    RegisterComponent<ConfigCanvas>("ConfigCanvas");
    RegisterComponent<ButtonElement>("ButtonElement");
    RegisterComponent<UiHandler>("UiHandler");
    RegisterComponent<AvatarPresetSelector>("AvatarPresetSelector");
    RegisterComponent<PresetItem>("PresetItem");
    RegisterComponent<SaveContainerElement>("SaveContainerElement");
    RegisterComponent<CustomColorPicker>("CustomColorPicker");

    scene::RegisterResource<graphics::Texture>("Editor/DefaultIdentity", DefaultIdentityPicture);
    scene::RegisterScene("AvatarEditor", BuildAvatarEditorScene);
    scene::RegisterScene("AvatarEditorLogin", BuildEditorLoginScene);
}

}  // namespace atrium::editor
