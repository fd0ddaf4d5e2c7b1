#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/model/avatar/StyleObject.h"
#include "platform/base/Color.h"
#include "platform/graphics/Image.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Button;
class Image;
class TextInput;
}  // namespace atrium::canvas

namespace atrium::editor {

/// What the product exporter's panel gives a colour export: the category and the texts of the products.
struct ColorExportPanel {
    model::StyleObjectCategory selectedCategory = model::StyleObjectCategory::Lipstick;
    std::string productName, description, tags;
    /// The default variants' lists of the three colour categories.
    std::shared_ptr<model::StyleObjectList> styleObjectListMakeUp, styleObjectListNailpaint, styleObjectListLipstick;
};

/// Samples a grid of colours from a palette picture, for the product exporter's colour products: one lipstick or
/// nail lacquer per sampled colour. Its select button loads the picture named in its file field (the system offers
/// no dialog to choose one), its export button samples the grid typed into its two fields and writes the products.
class ColorPaletteCreator : public scene::Component {
public:
    /// Not read: the exporter's category counts.
    model::StyleObjectCategory selectedCategory = model::StyleObjectCategory::Lipstick;
    std::optional<graphics::Image> colorPlatteTexture;
    Ref<canvas::Button> selectColorPalettetButton, exportButton;
    /// Where the grid's size and the picture's file are typed.
    Ref<canvas::TextInput> rowsField, columnsField, fileField;
    /// Shows the loaded palette.
    Ref<canvas::Image> rawImage;
    /// The grid's size as typed into the exporter's two fields.
    std::string rows, columns;
    /// In sampling order: the bottom row first, each row from left to right.
    std::vector<Color> colorList;

    int _textureHeight = 0, _textureWidth = 0, _rowHeight = 0, _columnWidth = 0;
    /// The loaded palette's file name, with its extension.
    std::string _fileName;

    /// None when the file does not exist or is no picture; the palette becomes the loaded one otherwise.
    std::optional<graphics::Image> LoadPng(const std::string& filePath);
    /// Fills `colorList` from the loaded palette. False, with nothing sampled, when a grid field holds no whole
    /// number or no palette is loaded; a count of 0 or less samples no colour but succeeds.
    bool SampleColors();

    /// The panel that owns the tool.
    void Init(const ColorExportPanel* panel) { _exporterPanel = panel; }
    /// Samples the grid and writes the products: false when the grid is no pair of whole numbers.
    bool GenerateColorPanel();
    /// Appends the products of the panel's category to "StoreData/{category}/{category}_list.csv" below the data
    /// folder, made with its header line when new; returns how many rows it wrote. Lipstick and nail paint write a
    /// product per sampled colour, make-up one for the palette, other categories none.
    int GenerateCsv();

    const ColorExportPanel* _exporterPanel = nullptr;
    std::string _outputDirectory;

    /// The select button: the picture of the file field, shown in `rawImage`; nothing changes without one.
    void SelectColorPalette();
    /// The export button: the grid of the two fields.
    void Export();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// The colour of a product's variant: "#" and eight upper-case hexadecimal digits, RRGGBBAA.
std::string VariantColorText(Color color);
/// A whole number, surrounding spaces allowed; none for anything else.
std::optional<int> ParseGridCount(std::string_view text);

}  // namespace atrium::editor
