#include "people/editor/makeup/PaletteSampler.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "people/editor/shaders/ShaderHandler.h"

namespace atrium::editor {

std::optional<Color> PaletteSampler::_getColorAtPosition(Vec3 world) const {
    if (!paletteGeo || !texture || texture->width <= 0 || texture->height <= 0) return std::nullopt;
    const Vec3 local = paletteGeo->PointToLocal(world);
    const int column = int((local.x + 0.5f) * float(texture->width));
    const int row = int((local.y + 0.5f) * float(texture->height));
    return texture->At(column, row);
}

void ShaderColorSampler::_samplePosition(Vec3 world) {
    if (!ShaderHandler::Instance()) return;
    if (const std::optional<Color> color = _getColorAtPosition(world)) _apply(*color);
}

void EyeColorSampler::_apply(Color c) {
    ShaderHandler::Instance()->ChangeShaderColorValue("_ColorEyes", c.r, c.g, c.b, c.a);
}
void SkinColorSampler::_apply(Color c) {
    ShaderHandler::Instance()->ChangeShaderColorValue("_ColorSkin", c.r, c.g, c.b, c.a);
}
void KeyColorSampler::_apply(Color c) {
    ShaderHandler::Instance()->ChangeKeyColorShaderColorValue("_KeyColor", c.r, c.g, c.b, c.a);
}

bool IsLeftNail(std::string_view objectName) {
    std::string lower(objectName);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("l_") != std::string::npos;
}

bool PadClearsNail(bool nailIsLeft, bool padInLeftHand) {
    return nailIsLeft != padInLeftHand;
}

}  // namespace atrium::editor
