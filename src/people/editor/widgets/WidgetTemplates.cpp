#include "people/editor/widgets/WidgetTemplates.h"

#include "people/editor/presets/CustomColorPicker.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

using canvas::Place;
using scene::Node;
using namespace graphics::theme;

SliderElement& AddSliderElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({300, 56})).GetNode();
    return node.Add<SliderElement>([&](SliderElement& slider) {
        slider.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 0, {200, 22}));
        slider.slider = canvas::AddSlider(node, "Slider", Place::TopLeft(0, 26, {210, 26}));
        slider.textSliderValue = canvas::AddText(node, "Value", ".00", Place::TopLeft(210, 0, {90, 22}));
        slider.inputField = canvas::AddTextInput(node, "Input", "", Place::TopLeft(220, 26, {80, 26}));
    });
}

TitleElement& AddTitleElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({300, 30})).GetNode();
    return node.Add<TitleElement>([&](TitleElement& title) {
        title.titleText = canvas::AddText(node, "Title", "", Place::TopLeft(0, 0, {200, 30}));
        title.randomButton = canvas::AddButton(node, "Random", "Random", Place::TopLeft(200, 0, {48, 28}));
        title.resetButton = canvas::AddButton(node, "Reset", "Reset", Place::TopLeft(252, 0, {48, 28}));
    });
}

SwatchArrayUiElement& AddSwatchArray(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({300, 150})).GetNode();
    return node.Add<SwatchArrayUiElement>([&](SwatchArrayUiElement& array) {
        array.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 0, {220, 22}));
        array.resetButton = canvas::AddButton(node, "Reset", "Reset", Place::TopLeft(240, 0, {60, 26}));
        const auto group = [&](const char* title, std::span<const char* const> properties, Ref<Node>& slot,
                               std::vector<SwatchArrayUiElement::Swatch>& swatches) {
            Node& row = canvas::AddRect(node, title, Place::TopLeft(0, 30, {300, 110})).GetNode();
            slot = row;
            for (size_t i = 0; i < properties.size(); ++i) {
                canvas::Button& button =
                    canvas::AddButton(row, properties[i], "", Place::TopLeft(float(i) * 58, 0, {52, 52}));
                canvas::Image& image = canvas::AddImage(button.GetNode(), "Swatch", Place::Fill(6), kWhite, 6);
                swatches.push_back({button, image, properties[i]});
            }
        };
        group("CheekSwatch", SwatchArrayUiElement::kCheekProperties, array.cheekSwatch, array.cheeks);
        group("EyeSwatch", SwatchArrayUiElement::kEyeProperties, array.eyeSwatch, array.eyes);
        group("HairSwatch", SwatchArrayUiElement::kHairProperties, array.hairSwatch, array.hair);
    });
}

ColorPickerUiElement& AddColorPicker(Node& parent, std::string name) {
    canvas::Image& background = canvas::AddCard(parent, std::move(name), Place::Sized({240, 260}));
    Node& node = background.GetNode();
    // Hue across, brightness down: the picker samples what is under the pointer.
    graphics::Image colours = graphics::Image::Filled(64, 64, kWhite);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) colours.Set(x, y, Color::FromHsv(float(x) / 64, 0.85f, 1 - float(y) / 80));
    canvas::Image& field =
        canvas::AddPicture(node, "Field", Place::Fill(12), std::make_shared<graphics::Texture>(colours, false));
    field.GetNode().Add<CustomColorPicker>().TextureSource = field.texture;
    auto& picker =
        node.Add<ColorPickerUiElement>([&](ColorPickerUiElement& made) { made.colorPickerImg = background; });
    node.SetActive(false);
    return picker;
}

std::vector<Ref<ColorPickerUiElement>> AddColorPickers(Node& parent) {
    std::vector<Ref<ColorPickerUiElement>> pickers;
    for (const char* family :
         {"Skin", "Eyes", "Lips", "Lipstick", "Makeup", "Hair", "KeyColor", "Cloth", "Nails", "Subsurface"})
        pickers.push_back(AddColorPicker(parent, std::string("ColorPicker") + family));
    return pickers;
}

VariantSelectionContainer& AddVariantGrid(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({300, 200})).GetNode();
    canvas::AddGrid(node, "Tiles", {64, 84}, Place::Fill(0, 34, 0, 0));
    return node.Add<VariantSelectionContainer>([&](VariantSelectionContainer& grid) {
        grid.textInputElement = canvas::AddTextInput(node, "Search", "Search", Place::TopLeft(0, 0, {300, 28}));
    });
}

VariantSelectionUiElement& AddVariantElement(Node& grid, std::string name) {
    Node& tiles = grid.Find("Tiles") ? *grid.Find("Tiles") : grid;
    Node& node = canvas::AddRect(tiles, std::move(name), Place::Sized({64, 84})).GetNode();
    return node.Add<VariantSelectionUiElement>([&](VariantSelectionUiElement& tile) {
        canvas::Image& frame = canvas::AddImage(node, "Selection", Place::TopLeft(0, 0, {64, 64}), kAmber, 6);
        tile.selectionBorderImg = frame.GetNode();
        frame.GetNode().SetActive(false);
        tile.styleImg = canvas::AddPicture(node, "Picture", Place::TopLeft(3, 3, {58, 58}));
        tile.itemButton = canvas::AddButton(node, "Choose", "", Place::TopLeft(0, 0, {64, 64}), Color(0, 0, 0, 0));
        tile.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 64, {64, 20}));
        tile.styleNameText = canvas::AddText(node, "Uid", "", Place::TopLeft(0, 84, {64, 0}));
        tile.resetButton = canvas::AddButton(node, "Reset", "x", Place::TopLeft(46, 0, {18, 18}));
        tile.colorButton = canvas::AddButton(node, "Colour", "", Place::TopLeft(0, 46, {18, 18}));
    });
}

}  // namespace atrium::editor
