/*
 * Gives the editor's component types, one texture and the scenes their text names in the scene
 * platform. Register does this in one pass: first the components, then the wardrobe content
 * through a function of its own, then the texture and the scene builders. It keeps no state, and
 * it hands the texture and the scenes over as functions, so its own body draws no picture and
 * builds no scene. The picture behind the texture is computed pixel by pixel in a helper local to
 * this source, which other code can reach only through the registered name.
 */
#include "people/editor/Register.h"

#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AnimationHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/app/SignalDebugDispatcher.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/capture/ScreenshotIsolateRender.h"
#include "people/editor/faceui/FaceUiMakeupElement.h"
#include "people/editor/faceui/FaceUiManager.h"
#include "people/editor/faceui/FaceUiToggles.h"
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/makeup/TouchTriggers.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/mirrorpanel/AvatarPresetLoader.h"
#include "people/editor/mirrorpanel/MirrorPanelScene.h"
#include "people/editor/mirrorpanel/MirrorUi.h"
#include "people/editor/mirrorpanel/MotiveSelector3D.h"
#include "people/editor/mirrorpanel/ToggleButton3D.h"
#include "people/editor/palette/ColorPaletteCreator.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/presets/CustomColorPicker.h"
#include "people/editor/presets/SaveContainerElement.h"
#include "people/editor/products/ItemsScreenshotMakerTwoDManager.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shaders/ShaderSwitcher.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tools/MakeupTable.h"
#include "people/editor/tools/MakeupTools.h"
#include "people/editor/ui/EditorViewerScene.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/ui/LogInCanvas.h"
#include "people/editor/ui/LogInCanvasVr.h"
#include "people/editor/ui/UiHandler.h"
#include "people/editor/wardrobe/AvatarEditorZone.h"
#include "people/editor/wardrobe/AvatarReposition.h"
#include "people/editor/wardrobe/VirtualGoodInfo.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "people/editor/wardrobe/VirtualGoodPreview.h"
#include "people/editor/wardrobe/VirtualGoodSpawner.h"
#include "people/editor/wardrobe/WardrobeScene.h"
#include "people/editor/widgets/SwitchWidgets.h"
#include "people/editor/widgets/WidgetTemplates.h"
#include "people/editor/zones/TryOnZones.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

/// A new identity's picture until its first preview: a plain head and shoulders.
std::shared_ptr<graphics::Texture> DefaultIdentityPicture() {
    // The side length is taken from ScreenshotHandler, but the figure does not scale with it: 300,
    // 110, 40 and 180 below are plain pixels. The whole head needs rows up to 409, so a side below
    // 410 would cut off its top, and a much larger one would leave the figure small and near row
    // 0.
    constexpr int kSide = ScreenshotHandler::kSide;
    // The background covers the whole square first, so the loop writes only the pixels of the
    // figure and needs no else branch.
    graphics::Image image = graphics::Image::Filled(kSide, kSide, graphics::theme::kLinen);
    // The head lies at larger y than the body, so the figure stands upright when row 0 is the
    // bottom row. Code that counts rows from the top would see it upside down.
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // All three are signed distances: dx from the middle column, head and body from two
            // separate centres, row 300 and row 40. The halving is done in integers before the
            // conversion to float, so the axis is a whole column and the figure is symmetric about
            // it.
            const float dx = float(x - kSide / 2), head = float(y - 300), body = float(y - 40);
            // The first test is a circle of radius 110, the second an ellipse reaching 180 up and
            // about 267 sideways (180 times the root of 2.2), cut off at row 180. && binds tighter
            // than ||, so the cut applies to the body only. At dx 200, y 100 the ellipse gives
            // 18182 + 3600 = 21782, below 32400, and the pixel is painted. At dx 0, y 185 the
            // circle gives 13225, above 12100, and the cut rules out the body: rows 180 to 190
            // stay background and part the head from the shoulders.
            if (dx * dx + head * head < 110 * 110 || (y < 180 && dx * dx / 2.2f + body * body < 180 * 180))
                image.Set(x, y, graphics::theme::kMutedText);
        }
    }
    // The image is not read again after this, so it can be given up by move instead of being
    // copied.
    return std::make_shared<graphics::Texture>(std::move(image), false);
}

}  // namespace

// Each component registration ties a type, given as the template argument, to a text that the
// compiler does not compare with it. The texts are spelled like their classes, but renaming a
// class leaves its text as it was, so whoever renames one must decide about the other as well. No
// flag records that the function has run: a second call makes every registration again.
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
    RegisterComponent<TexturePaletteSampler>("TexturePaletteSampler");
    // The capital U is not uniform in this group: MakeUpPalette, MakeUpTrigger and MakeUpLipstick
    // have it, MakeupPencil and DeMakeupPad do not. Copy a name exactly as it stands here when
    // referring to it by text.
    RegisterComponent<MakeUpPalette>("MakeUpPalette");
    RegisterComponent<MakeUpTrigger>("MakeUpTrigger");
    RegisterComponent<NailTrigger>("NailTrigger");
    RegisterComponent<HairBottleHeadTrigger>("HairBottleHeadTrigger");
    RegisterComponent<MakeupPencil>("MakeupPencil");
    RegisterComponent<MakeUpLipstick>("MakeUpLipstick");
    RegisterComponent<BeardRazorPencil>("BeardRazorPencil");
    RegisterComponent<DeMakeupPad>("DeMakeupPad");
    RegisterComponent<HairBottle>("HairBottle");
    RegisterComponent<NailPen>("NailPen");
    RegisterComponent<NailPenTip>("NailPenTip");
    RegisterComponent<TableGood>("TableGood");
    RegisterComponent<NailTriggerMount>("NailTriggerMount");
    RegisterComponent<SnapPullZoneAvatarHead>("SnapPullZoneAvatarHead");
    RegisterComponent<SnapDropZoneAvatarHead>("SnapDropZoneAvatarHead");
    RegisterComponent<TouchZoneAvatarHead>("TouchZoneAvatarHead");
    RegisterComponent<SnapDropZoneAvatarBody>("SnapDropZoneAvatarBody");
    RegisterComponent<ClothBlendshapeDistanceModifier>("ClothBlendshapeDistanceModifier");
    RegisterComponent<MirrorHandler>("MirrorHandler");
    RegisterComponent<AttachMirror>("AttachMirror");
    RegisterComponent<LodSelector>("LodSelector");
    RegisterComponent<LeanCameraManager>("LeanCameraManager");
    RegisterComponent<LocalAvatarManager>("LocalAvatarManager");
    RegisterComponent<SceneLoader>("SceneLoader");
    // Besides being a component, this class supplies the side length of the default identity
    // picture above, so a change to its kSide changes that picture too.
    RegisterComponent<ScreenshotHandler>("ScreenshotHandler");
    RegisterComponent<ScreenshotIsolateRender>("ScreenshotIsolateRender");
    RegisterComponent<ErrorHandler>("ErrorHandler");
    RegisterComponent<LogInCanvas>("LogInCanvas");
    RegisterComponent<LogInCanvasKeyActions>("LogInCanvasKeyActions");
    RegisterComponent<LoginDropDown>("LoginDropDown");
    RegisterComponent<ConfigCanvas>("ConfigCanvas");
    RegisterComponent<ButtonElement>("ButtonElement");
    RegisterComponent<UiHandler>("UiHandler");
    // This registers the component only. The scene whose name the class holds in kSceneName is
    // registered separately below.
    RegisterComponent<DesktopViewer>("DesktopViewer");
    RegisterComponent<AvatarPresetSelector>("AvatarPresetSelector");
    RegisterComponent<PresetItem>("PresetItem");
    RegisterComponent<SaveContainerElement>("SaveContainerElement");
    RegisterComponent<CustomColorPicker>("CustomColorPicker");
    RegisterComponent<AvatarPresetButton>("AvatarPresetButton");
    RegisterComponent<AvatarPresetButtonContainer>("AvatarPresetButtonContainer");
    RegisterComponent<FilterAvatarList>("FilterAvatarList");
    RegisterComponent<AvatarPresetLoader>("AvatarPresetLoader");
    RegisterComponent<AvatarIdentitySelection>("AvatarIdentitySelection");
    RegisterComponent<ToggleButton3D>("ToggleButton3D");
    RegisterComponent<MirrorUi>("MirrorUi");
    RegisterComponent<SliderElement>("SliderElement");
    RegisterComponent<TitleElement>("TitleElement");
    RegisterComponent<TextInputElement>("TextInputElement");
    RegisterComponent<ContainerUiElement>("ContainerUiElement");
    RegisterComponent<SwitchElement>("SwitchElement");
    RegisterComponent<SwitchBeardElement>("SwitchBeardElement");
    RegisterComponent<RadioButtonElement>("RadioButtonElement");
    RegisterComponent<DropdownElement>("DropdownElement");
    RegisterComponent<ShaderHairElement>("ShaderHairElement");
    RegisterComponent<ShaderHairToggles>("ShaderHairToggles");
    RegisterComponent<ToggleMod>("ToggleMod");
    RegisterComponent<ScrollRectScript>("ScrollRectScript");
    RegisterComponent<ColorPickerUiElement>("ColorPickerUiElement");
    RegisterComponent<SwatchArrayUiElement>("SwatchArrayUiElement");
    RegisterComponent<ColorUiElement>("ColorUiElement");
    RegisterComponent<GradientUiElement>("GradientUiElement");
    RegisterComponent<VariantSelectionContainer>("VariantSelectionContainer");
    RegisterComponent<VariantSelectionUiElement>("VariantSelectionUiElement");
    RegisterComponent<VariantSelectionClothUiElement>("VariantSelectionClothUiElement");
    RegisterComponent<VariantSelectionMotiveUiElement>("VariantSelectionMotiveUiElement");
    RegisterComponent<ShopVariantSelectionUiElement>("ShopVariantSelectionUiElement");
    RegisterComponent<EditorMirrorSpot>("EditorMirrorSpot");
    RegisterComponent<MotiveSelector3D>("MotiveSelector3D");
    RegisterComponent<MotiveButton3D>("MotiveButton3D");
    RegisterComponent<FaceUiManager>("FaceUiManager");
    RegisterComponent<FaceUiGrp>("FaceUiGrp");
    RegisterComponent<FaceUiMouseRaycast>("FaceUiMouseRaycast");
    RegisterComponent<FaceUiIdentityDot>("FaceUiIdentityDot");
    RegisterComponent<FaceUiMakeupElement>("FaceUiMakeupElement");
    RegisterComponent<FaceUiSliderDot>("FaceUiSliderDot");
    RegisterComponent<FaceUiToggle>("FaceUiToggle");
    RegisterComponent<FaceUiRadioGroup>("FaceUiRadioGroup");
    RegisterComponent<FaceUiSteppedSlider>("FaceUiSteppedSlider");
    RegisterComponent<FaceUiBlendShapeSlider>("FaceUiBlendShapeSlider");
    RegisterComponent<AvatarEditorZone>("AvatarEditorZone");
    RegisterComponent<StoreEditorZone>("StoreEditorZone");
    RegisterComponent<WardrobeEditorZone>("WardrobeEditorZone");
    RegisterComponent<StoreManager>("StoreManager");
    RegisterComponent<WardrobeManager>("WardrobeManager");
    RegisterComponent<VirtualGoodSpawner>("VirtualGoodSpawner");
    RegisterComponent<VirtualGoodBase>("VirtualGoodBase");
    RegisterComponent<VirtualGoodStoreItem>("VirtualGoodStoreItem");
    RegisterComponent<VirtualGoodPreview>("VirtualGoodPreview");
    RegisterComponent<VirtualGoodPreviewMaps>("VirtualGoodPreviewMaps");
    RegisterComponent<VirtualGoodInfo>("VirtualGoodInfo");
    RegisterComponent<VirtualGoodInfoCoverflow>("VirtualGoodInfoCoverflow");
    RegisterComponent<MirrorReposition>("MirrorReposition");
    RegisterComponent<MirrorAvatarReposition>("MirrorAvatarReposition");
    RegisterComponent<ItemsScreenshotMakerTwoDManager>("ItemsScreenshotMakerTwoDManager");
    RegisterComponent<LogInCanvasVr>("LogInCanvasVr");
    RegisterComponent<ExporterPanel>("ExporterPanel");
    RegisterComponent<ColorPaletteCreator>("ColorPaletteCreator");
    // The wardrobe keeps its own registration function. Calling it here lets one call to Register
    // cover that content as well.
    RegisterWardrobeContent();

    // The function itself is passed, without parentheses, so the pixel loop is not run by this
    // line. The name is what ties the texture to its users, since the helper has internal linkage.
    scene::RegisterResource<graphics::Texture>("Editor/DefaultIdentity", DefaultIdentityPicture);
    // For a scene the second argument is its builder, again passed and not called. The scene name
    // is independent of the builder's name: "AvatarEditorLogin" goes with BuildEditorLoginScene.
    scene::RegisterScene("AvatarEditor", BuildAvatarEditorScene);
    scene::RegisterScene("AvatarEditorLogin", BuildEditorLoginScene);
    // The only scene name here taken from a constant and not written out. Code that uses
    // DesktopViewer::kSceneName stays in step with this registration when the value changes; the
    // other names have to be matched by hand.
    scene::RegisterScene(DesktopViewer::kSceneName, BuildEditorViewerScene);
    scene::RegisterScene("Wardrobe", BuildWardrobeScene);
    scene::RegisterScene("Store", BuildStoreScene);
    scene::RegisterScene("Environment", BuildEnvironmentScene);
    scene::RegisterScene("Loader", BuildLoaderScene);
}

}  // namespace atrium::editor
