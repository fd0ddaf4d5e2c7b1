#pragma once

#include "foundation/model/avatar/StyleObject.h"
#include "people/editor/palette/ColorPaletteCreator.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/TextInput.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The editor's login for a headset: it signs in to the avatar back end with the one account that is configured,
/// and then brings in the editor's scenes. Return signs in; Escape goes back to the loader.
class LogInCanvasVr : public scene::Component {
public:
    static Ref<LogInCanvasVr>& Instance();
    static constexpr const char* kScenes[] = {"AvatarEditor", "Environment", "Store", "Wardrobe"};

    Ref<scene::Node> loginCanvasObj;
    Ref<canvas::Text> errorMessageText;
    Ref<canvas::Button> loginButton;
    /// The account, from the settings "editorLoginMail" and "editorLoginPassword". The password is never shown or
    /// logged.
    std::string mail, password;

    void LoginButtonClick() { LoginButtonPress(); }
    /// Starts a login, unless one or the scene loading after it is under way.
    void LoginButtonPress();
    void ErrorLogin(const std::string& error);
    bool IsBusy() const { return _running.IsRunning() || _loading.IsRunning(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    Task<> _login();
    Task<> _loadScenes();

    Task<> _running, _loading;
};

/// The desktop editor's tool that turns the look being edited into a shop product of a category, or photographs a
/// whole category's models.
class ExporterPanel : public scene::Component {
public:
    Ref<scene::Node> exporterObj;
    Ref<canvas::Dropdown> dropdownCategory;
    Ref<canvas::Text> dropdownCategoryText;
    Ref<canvas::TextInput> productNameInputField, productTagsInputField, productDescriptionInputField;
    Ref<canvas::Toggle> toggleAddableProduct;
    Ref<canvas::Button> saveProductButton, saveAllProductButton;
    /// The palette tool, for the categories that are colours.
    Ref<ColorPaletteCreator> colorPaletteCreator;
    /// The lists of the categories, set in the scene; the palette tool takes its default variants from them. Those
    /// not set are the editor's own lists once it is loaded.
    std::shared_ptr<model::StyleObjectList> styleObjectListCloth, styleObjectListEyeWear, styleObjectListHairColor,
        styleObjectListHaircut, styleObjectListHeadWear, styleObjectListLipstick, styleObjectListMakeUp,
        styleObjectListNailpaint;
    model::StyleObjectCategory selectedCategory = model::StyleObjectCategory::Haircut;

    void ToggleExporterPanel();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void _dropdownCategoryIndexValueChanged(int index);
    void _onSaveProductButtonClicked();
    void _onSaveAllProductButtonClicked();
    /// What the palette tool reads of this panel, as it stands now.
    void _syncColorExport(const std::string& = {});

    ColorExportPanel _colorExport;
};

}  // namespace atrium::editor
