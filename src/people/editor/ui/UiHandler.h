#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/avatar/StyleObject.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class ScrollView;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

class ColorPickerUiElement;
enum class PickerMode;
enum class SwitchElementMode;
enum class TextureModeCategory;
struct TextureObject;
enum class AvatarPresetButtonMode;

/// A shader slider of the panel: property, label and range.
struct SliderDataElement {
    std::string shaderValue, nameValue;
    int sliderFrom = 0, sliderTo = 1;
};

/// A beard switch: label, property and the beard region it cuts.
struct BeardData {
    std::string name, elementName;
    int layer = 0;
};

/// Which material a panel slider or switch writes.
enum class SliderMaterialMode { avatarBlendshape, bodyBlendshape, skinShader, hairShader, beardShader, bodyShader };

/// The desktop editor's panel (VR mode off): a container for each declared group of controls, the selection grids,
/// and the rows of preset, identity and style buttons.
class UiHandler : public scene::Component {
public:
    static Ref<UiHandler>& Instance();

    static const std::vector<BeardData> _beardElementData;
    static const std::vector<SliderDataElement> _beardShaderData, _hairShaderData, _hairSkinShaderData,
        _skinMakeUpCheekData, _skinMakeUpEyesData, _skinDevData, _clothShaderSliderData;

    /// The grid of cloth fabrics: its name holds "Cloth", as the height rule of the containers wants, and differs
    /// from the declared "Cloth" group of colours and maps.
    static constexpr const char* kClothFabrics = "ClothTextures";

    Ref<scene::Node> configPanelContent, avatarPresetContainer, avatarIdentityContainer, avatarStyleContainer;
    Ref<canvas::ScrollView> scrollRectIdentity, scrollRectStyle;
    /// One picker per colour family.
    Ref<ColorPickerUiElement> cpEye, cpHair, cpLip, cpLipstick, cpMakeUp, cpSkin, cpSSS, cpKeyColor, cpCloth, cpNail;
    std::vector<Ref<scene::Node>> elementContainerList;
    std::vector<std::string> styleMenuList{"Haircut", "Headwear", "Eyewear", kClothFabrics};
    /// The shop's grids, one per product list.
    static const std::vector<std::string> kShopMenu;

    std::vector<std::string> presetMenuList = kShopMenu;
    /// Builds a preset, identity or style button under its parent; the rows' template.
    std::function<void(scene::Node& button, AvatarPresetButtonMode mode, const std::string& name,
                       std::shared_ptr<graphics::Texture> image, const model::AvatarPreset& look)>
        avatarPresetButton;

    void GeneratePanelContainers();
    /// Shows the containers of one menu entry: the first opens, the others stay closed.
    void GenerateConfigPanel(const std::string& category);
    void GenerateAvatarPrefabPanel(const std::string& valueStr, std::shared_ptr<graphics::Texture> valueImg,
                                   const model::AvatarPreset& look);
    void GenerateIdentityPrefabPanel(const model::AvatarPreset& look);
    void GenerateStylePrefabPanel(const model::AvatarPreset& look);
    void ResetAvatarPrefabPanel();
    void ResetIdentityPrefabPanel();
    void ResetStylePrefabPanel();
    void ApplySavedDataToSavePanel(const model::AvatarPreset& look) {}
    /// Half a second later, the identity row at its end.
    Task<> ScrollToEnd();
    void ScrollToOneOne();
    void ScrollToZeroZero();

    /// The container of that name, when exactly one has it.
    Ref<scene::Node> FindContainer(std::string_view name) const;
    scene::Node& InstantiateElementContainer(scene::Node& parent, const std::string& name);
    void InstantiateTitleElement(scene::Node& parent, const std::string& text, bool random, bool reset);
    void InstantiateSliderElement(scene::Node& parent, int id, const std::string& label, SliderMaterialMode mode,
                                  int from, int to);
    void InstantiateSliderElement(scene::Node& parent, const SliderDataElement& row, SliderMaterialMode mode);
    void InstantiateSwitchElement(scene::Node& parent, const std::string& label, const std::string& property,
                                  SwitchElementMode mode);
    void InstantiateColorElement(scene::Node& parent, const std::string& property, const std::string& label,
                                 const std::string& category, const Ref<ColorPickerUiElement>& picker, PickerMode mode,
                                 bool reset);
    /// `mode` is a `SwatchArrayUiElement::SwatchArrayMode`.
    void InstantiateSwatchArray(scene::Node& parent, const std::string& label, int mode,
                                const Ref<ColorPickerUiElement>& picker, bool reset);
    void InstantiateDropdownElement(scene::Node& parent, const std::string& property, const std::string& label,
                                    TextureModeCategory category, const std::vector<TextureObject>& textures);
    /// One tile per product, each with its own copy of the product.
    void InstantiateShopProduct(const std::vector<model::ShopProduct>& products, scene::Node& parent);

    /// The first step of the panel: a container per declared control, with its sliders.
    void CreateBlendshapeUiElements();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Task<> _start();
    void _createSelectionContainers();
    void _createFixedWidgets();
    void _onCurrentLoaded() { GeneratePanelContainers(); }
    void _subscribe(bool on);
    void _addPresetButton(const Ref<scene::Node>& row, AvatarPresetButtonMode mode, const std::string& name,
                          std::shared_ptr<graphics::Texture> image, const model::AvatarPreset& look);

    bool _subscribed = false;
};

}  // namespace atrium::editor
