#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

/// The desktop editor's panel (VR mode off): a container for each declared group of controls, the selection grids,
/// and the rows of preset, identity and style buttons.
class UiHandler : public scene::Component {
public:
    static Ref<UiHandler>& Instance();

    Ref<scene::Node> configPanelContent, avatarPresetContainer, avatarIdentityContainer, avatarStyleContainer;
    std::vector<Ref<scene::Node>> elementContainerList;
    /// Builds a preset button under its parent; the preset row's template.
    std::function<void(scene::Node& button, const std::string& name, std::shared_ptr<graphics::Texture> image,
                       const model::AvatarPreset& look)>
        avatarPresetButton;

    void GeneratePanelContainers();
    /// Shows the containers of one menu entry.
    void GenerateConfigPanel(const std::string& category);
    void GenerateAvatarPrefabPanel(const std::string& valueStr, std::shared_ptr<graphics::Texture> valueImg,
                                   const model::AvatarPreset& look);
    void GenerateIdentityPrefabPanel(const model::AvatarPreset& look);
    void GenerateStylePrefabPanel(const model::AvatarPreset& look);
    void ResetAvatarPrefabPanel();
    void ResetIdentityPrefabPanel();
    void ResetStylePrefabPanel();
    void ApplySavedDataToSavePanel(const model::AvatarPreset& look) {}

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace atrium::editor
