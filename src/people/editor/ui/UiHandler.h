#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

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

/// One collapsible group of the panel: a title, and its widgets below it while open.
class PanelContainer : public scene::Component {
public:
    static constexpr float kRowHeight = 34, kOpenSeconds = 0.2f;

    Ref<scene::Node> content;
    bool isOpen = false;
    /// Its height when open, from its widgets.
    float openHeight = 0;

    void Init();
    /// With `animated`, its siblings close; the content grows into view.
    void Open(bool animated);
    void Close();
};

/// The desktop editor's panel (VR mode off): a container for each declared group of controls, the selection grids,
/// and the rows of preset, identity and style buttons.
class UiHandler : public scene::Component {
public:
    static Ref<UiHandler>& Instance();

    static const std::vector<BeardData> _beardElementData;
    static const std::vector<SliderDataElement> _beardShaderData, _hairShaderData, _hairSkinShaderData,
        _skinMakeUpCheekData, _skinMakeUpEyesData, _skinDevData, _clothShaderSliderData;

    Ref<scene::Node> configPanelContent, avatarPresetContainer, avatarIdentityContainer, avatarStyleContainer;
    std::vector<Ref<scene::Node>> elementContainerList;
    std::vector<std::string> styleMenuList{"Haircut", "Headwear", "Eyewear", "Cloth"}, presetMenuList;
    /// Builds a preset button under its parent; the preset row's template.
    std::function<void(scene::Node& button, const std::string& name, std::shared_ptr<graphics::Texture> image,
                       const model::AvatarPreset& look)>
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

    /// The container of that name, when exactly one has it.
    Ref<scene::Node> FindContainer(std::string_view name) const;
    scene::Node& InstantiateElementContainer(scene::Node& parent, const std::string& name);
    void InstantiateTitleElement(scene::Node& parent, const std::string& text, bool random, bool reset);
    void InstantiateSliderElement(scene::Node& parent, int id, const std::string& label, SliderMaterialMode mode,
                                  int from, int to);
    void InstantiateSliderElement(scene::Node& parent, const SliderDataElement& row, SliderMaterialMode mode);
    void InstantiateSwitchElement(scene::Node& parent, const std::string& label, const std::string& property,
                                  SliderMaterialMode mode);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Task<> _start();
    void _createBlendshapeUiElements();
    void _createSelectionContainers();
    void _createFixedWidgets();
    void _onCurrentLoaded() { GeneratePanelContainers(); }

    bool _subscribed = false;
};

}  // namespace atrium::editor
