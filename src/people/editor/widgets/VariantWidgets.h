#pragma once

#include "foundation/model/avatar/StyleObject.h"
#include "people/editor/styles/TextureObject.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Button;
class Image;
class Text;
class TextInput;
}  // namespace atrium::canvas
namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

class VariantSelectionContainer;
class ColorPickerUiElement;

/// A tile of a selection grid: a picture and a name, framed while it is the grid's choice.
class VariantSelectionUiBase : public scene::Component {
public:
    Ref<canvas::Button> itemButton;
    Ref<scene::Node> selectionBorderImg;

    void InitToContainer();
    virtual void OnItemButtonClick();
    void ToggleBorder(bool isOn);
    /// What the grid's search compares with.
    std::string tag;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void _clearSelection();
    static void _show(const Ref<canvas::Image>& image, std::shared_ptr<graphics::Texture> texture);

    Ref<VariantSelectionContainer> _container;
};

/// A grid of tiles with one choice, cleared by the reset-all command, and a search that hides tiles.
class VariantSelectionContainer : public scene::Component {
public:
    Ref<canvas::TextInput> textInputElement;
    Ref<VariantSelectionUiBase> currentActiveSelection;
    std::vector<Ref<VariantSelectionUiBase>> variantSelectionList;

    void ToggleAllButtons(Ref<VariantSelectionUiBase> selection);
    void ResetValues() { ToggleAllButtons({}); }
    /// Shows the tiles whose tag contains the text, case by case; an empty one shows all.
    void _InputFieldOnValueChanged(const std::string& value);

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// A haircut, headwear or eyewear package: a click wears it.
class VariantSelectionUiElement : public VariantSelectionUiBase {
public:
    Ref<canvas::Text> nameText, styleNameText;
    Ref<canvas::Button> resetButton, colorButton;
    Ref<canvas::Image> styleImg, colorButtonImg;
    Ref<ColorPickerUiElement> targetColorPicker;
    std::shared_ptr<model::StyleObject> productVariantDefault;
    std::shared_ptr<model::ModelPackage> modelPackage;

    void Init(const std::string& text, std::shared_ptr<model::ModelPackage> package,
              Ref<ColorPickerUiElement> colorPicker, bool resetEnabled);
    void OnItemButtonClick() override;
    /// The resource picture of the default variant's category: "Shades/", "Hats/" or "Haircuts/" and the thumb.
    static std::shared_ptr<graphics::Texture> GetThumbnail(const model::ModelPackage& package);

private:
    void _onReset();
    void _onColor();
};

/// A cloth texture set.
class VariantSelectionClothUiElement : public VariantSelectionUiBase {
public:
    Ref<canvas::Text> nameText;
    Ref<canvas::Image> itemImage;
    TextureObject clothTextureSet;

    void Init(const TextureObject& textureObject);
    void OnItemButtonClick() override;

private:
    Task<> _load(TextureObject textureObject);
    Task<> _picture, _apply;
};

/// A motive for the shirt.
class VariantSelectionMotiveUiElement : public VariantSelectionUiBase {
public:
    Ref<canvas::Image> itemImage;
    TextureObject motiveObject;

    void Init(const TextureObject& textureObject);
    void OnItemButtonClick() override;
    void ResetMotive();

private:
    Task<> _load(TextureObject textureObject);
    Task<> _picture;
};

/// A product of the shop, whose picture is its own variant's when the exporter made one.
class ShopVariantSelectionUiElement : public VariantSelectionUiBase {
public:
    Ref<canvas::Text> nameText;
    Ref<canvas::Image> itemImage;
    std::shared_ptr<model::ShopProduct> shopObject;

    void InitProductPreset(std::shared_ptr<model::ShopProduct> product);
    void OnItemButtonClick() override;
    bool CheckIfActive() const;
    /// The variant pictures' folder of a good below the data folder; none when a part is no single path component.
    static std::optional<std::string> VariantFolder(const model::VirtualGood& good);

private:
    void OnDestroy() override;
    void _refresh();
    void _thumbnail();

    std::shared_ptr<model::StyleObject> _variant;
    std::shared_ptr<model::ModelPackage> _modelPackage;
    std::shared_ptr<model::StyleObjectList> _objectList;
    bool _subscribed = false;
};

}  // namespace atrium::editor
