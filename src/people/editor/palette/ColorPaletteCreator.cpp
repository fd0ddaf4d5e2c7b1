#include "people/editor/palette/ColorPaletteCreator.h"

#include <cctype>
#include <charconv>
#include <filesystem>

#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace atrium::editor {

std::optional<graphics::Image> ColorPaletteCreator::LoadPng(const std::string& filePath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(filePath, error)) return std::nullopt;
    const std::optional<Bytes> bytes = ReadFile(filePath);
    if (!bytes) return std::nullopt;
    try {
        graphics::Image image = graphics::Image::Decode(*bytes);
        _fileName = std::filesystem::path(filePath).filename().string();
        colorPlatteTexture = image;
        return image;
    } catch (const graphics::ImageError& e) {
        Log::Error("Palette {} is no picture: {}", filePath, e.what());
        return std::nullopt;
    }
}

bool ColorPaletteCreator::SampleColors() {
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
    if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
    for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "#" + hex;
}

std::optional<int> ParseGridCount(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace atrium::editor
