/*
 * Loads a palette picture, samples a grid of colours from it and writes them as product rows to a
 * CSV file. The select button leads to LoadPng, which keeps the picture and its file name; the
 * export button copies the two grid fields and runs SampleColors, then GenerateCsv. The steps
 * share colorList and _fileName, so a palette has to be loaded before an export can succeed.
 */
#include "people/editor/palette/ColorPaletteCreator.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <ranges>

#include "foundation/core/util/StringUtil.h"
#include "people/avatar_api/tools/CsvTool.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/products/ProductImportObject.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

std::optional<graphics::Image> ColorPaletteCreator::LoadPng(const std::string& filePath) {
    std::error_code error;
    // The error_code form reports a bad path as false instead of throwing; a folder is turned down
    // here as well.
    if (!std::filesystem::is_regular_file(filePath, error)) return std::nullopt;
    const std::optional<Bytes> bytes = ReadFile(filePath);
    if (!bytes) return std::nullopt;
    try {
        graphics::Image image = graphics::Image::Decode(*bytes);
        // Name and picture are set only after decoding has succeeded, so a failed load keeps the
        // previous palette together with its own name.
        _fileName = std::filesystem::path(filePath).filename().string();
        colorPlatteTexture = image;
        return image;
    } catch (const graphics::ImageError& e) {
        Log::Error("Palette {} is no picture: {}", filePath, e.what());
        return std::nullopt;
    }
}

bool ColorPaletteCreator::SampleColors() {
    // Emptied before any check, so a failed call leaves no colours of an earlier palette behind.
    colorList.clear();
    const std::optional<int> rowCount = ParseGridCount(rows), columnCount = ParseGridCount(columns);
    if (!rowCount || !columnCount) {
        Log::Error("The palette grid needs whole numbers of rows and columns, not \"{}\" and \"{}\"", rows, columns);
        return false;
    }
    if (!colorPlatteTexture) {
        Log::Error("No palette is loaded");
        return false;
    }
    _textureHeight = colorPlatteTexture->height;
    _textureWidth = colorPlatteTexture->width;
    // A count of -1 would divide by zero below: no count of 0 or less samples anything.
    if (*rowCount <= 0 || *columnCount <= 0) return true;
    _rowHeight = _textureHeight / (*rowCount + 1);
    _columnWidth = _textureWidth / (*columnCount + 1);
    for (int i = 1; i <= *rowCount; ++i)
        for (int j = 1; j <= *columnCount; ++j)
            colorList.push_back(colorPlatteTexture->At(j * _columnWidth, i * _rowHeight));
    return true;
}

std::string VariantColorText(Color color) {
    std::string hex = color.ToHexRgba();
    // The leading sign is taken off if present and put back below, so the result has exactly one:
    // "#cb6847ff" and "cb6847ff" both become "#CB6847FF".
    if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "#" + hex;
}

std::optional<int> ParseGridCount(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so a plus is dropped first: " +12 " gives 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12.5" stops at the point and gives none, as do an empty
    // text and a number too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void ColorPaletteCreator::OnEnable() {
    if (selectColorPalettetButton)
        selectColorPalettetButton->OnClick.Add(this, &ColorPaletteCreator::SelectColorPalette);
    if (exportButton) exportButton->OnClick.Add(this, &ColorPaletteCreator::Export);
}

void ColorPaletteCreator::OnDisable() {
    if (selectColorPalettetButton)
        selectColorPalettetButton->OnClick.Remove(this, &ColorPaletteCreator::SelectColorPalette);
    if (exportButton) exportButton->OnClick.Remove(this, &ColorPaletteCreator::Export);
}

void ColorPaletteCreator::SelectColorPalette() {
    const std::string path = fileField ? fileField->GetText() : "";
    if (path.empty()) return;
    const std::optional<graphics::Image> loaded = LoadPng(path);
    // An empty path or a failed load returns before the shown picture is touched.
    if (!loaded) return;
    if (rawImage) rawImage->texture = std::make_shared<graphics::Texture>(*loaded, false);
}

void ColorPaletteCreator::Export() {
    // A field that is not set leaves the text already in rows or columns in use.
    if (rowsField) rows = rowsField->GetText();
    if (columnsField) columns = columnsField->GetText();
    GenerateColorPanel();
}

bool ColorPaletteCreator::GenerateColorPanel() {
    // A count of 0 passes this check with an empty colorList, so GenerateCsv still runs and
    // creates its file; for lipstick it then returns 0.
    if (!SampleColors()) return false;
    GenerateCsv();
    return true;
}

int ColorPaletteCreator::GenerateCsv() {
    using model::StyleObjectCategory;
    static const ColorExportPanel kNoPanel;
    // Without an owning panel the defaults apply: the lipstick category and empty texts.
    const ColorExportPanel& panel = _exporterPanel ? *_exporterPanel : kNoPanel;
    const StyleObjectCategory category = panel.selectedCategory;
    const std::string name(EnumName(category));
    const std::filesystem::path folder = App::Current().DataFolder() / "StoreData" / name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    _outputDirectory = (folder / (name + "_list.csv")).string();
    // Has to be read before CreateFile, so that the header is written only to a new file and
    // existing rows are kept.
    const bool existed = std::filesystem::exists(_outputDirectory);
    avatar_api::CsvTool::SetPath(_outputDirectory);
    if (!existed)
        avatar_api::CsvTool::CreateFile(ProductImportObjectUtil::ExportProductImportObjectAllVariablesAsString());

    std::shared_ptr<model::StyleObjectList> defaults;
    switch (category) {
        case StyleObjectCategory::MakeUp: defaults = panel.styleObjectListMakeUp; break;
        case StyleObjectCategory::Nailpaint: defaults = panel.styleObjectListNailpaint; break;
        case StyleObjectCategory::Lipstick: defaults = panel.styleObjectListLipstick; break;
        default: break;
    }
    // Falls back to a blank style object, so the lambda below can read its uid and category
    // without a null check.
    const std::shared_ptr<model::StyleObject> defaultVariant =
        defaults && defaults->defaultVariant ? defaults->defaultVariant : std::make_shared<model::StyleObject>();
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    const auto catalogue = lists ? lists->GetListFromCategory(category) : nullptr;
    // The file exists by now, so an empty catalogue leaves a new file with only its header.
    if (!catalogue || catalogue->packageList.empty()) return 0;
    // Each product written below borrows uid, name, file and isAddable from the catalogue's first
    // package.
    const model::ModelPackage& first = *catalogue->packageList.front();
    std::vector<std::string> tags;
    // Splits at commas only and trims nothing: "red, blue" gives "red" and " blue".
    for (std::string_view tag : std::views::split(panel.tags, ',') | std::views::transform([](auto part) {
                                    return std::string_view(part.begin(), part.end());
                                }))
        tags.emplace_back(tag);

    // Writes one product row and hands its style to the list handler; no colour stands for the
    // palette as a whole. The good and the style get new uids on each call, so exporting the same
    // palette twice appends its products again under other uids.
    const auto write = [&](std::optional<Color> color) {
        model::VirtualGood good;
        good.uid = core::UuidUtil::GetUuid();
        good.name = panel.productName;
        good.description = panel.description;
        good.tags = tags;
        good.category = name;
        auto style = std::make_shared<model::StyleObject>();
        style->uid = core::UuidUtil::GetUuid();
        style->name = panel.productName;
        style->tags = tags;
        style->category = category;
        // Ties the product to the picture by the file name that LoadPng kept, not by its full
        // path.
        style->variantTexture = style->variantPaletteTexture = style->textureName = _fileName;
        model::ModelPackage package;
        package.uid = first.uid;
        package.name = first.name;
        package.file = first.file;
        package.isAddable = first.isAddable;
        package.tags = tags;
        package.defaultVariantUid = defaultVariant->uid;
        package.category = color ? defaultVariant->category : StyleObjectCategory::MakeUp;
        if (color) {
            if (const Ref<JsonHandler> json = JsonHandler::Instance()) {
                // The generated style lends its shader elements, and the first colour element is
                // then overwritten with the sampled colour. If nothing is generated, the colour
                // still stands in variantColor.
                if (const auto generated = json->GenerateStyleObject(category))
                    style->shaderElements = generated->shaderElements;
            }
            style->variantColor = VariantColorText(*color);
            if (style->shaderElements && !style->shaderElements->shaderColorElements.empty())
                style->shaderElements->shaderColorElements.front().c = style->variantColor;
        }
        avatar_api::CsvTool::AppendText(ProductImportObjectUtil::ExportProductImportObjectAsString(
            ProductImportObjectUtil::ExportProductImportObject(good, *style, package, panel.tags)));
        if (lists) lists->AddStyleObjectToList(style);
    };
    // Make-up describes the palette in a single row, so colorList is not read and the result is 1
    // whatever the size of the grid.
    if (category == StyleObjectCategory::MakeUp) {
        write(std::nullopt);
        return 1;
    }
    for (Color color : colorList) write(color);
    return int(colorList.size());
}

}  // namespace atrium::editor
