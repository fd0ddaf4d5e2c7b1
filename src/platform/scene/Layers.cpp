/*
 * Turns layer names into numbers and bit masks, and numbers back into names, by searching one
 * table from the front for both directions.
 */
#include "platform/scene/Layers.h"

#include <utility>

namespace atrium::scene {
namespace {
constexpr std::pair<int, std::string_view> kNames[] = {
    {layer::kDefault, "Default"},
    {layer::kTransparentFx, "TransparentFX"},
    {layer::kIgnoreRaycast, "Ignore Raycast"},
    {layer::kWater, "Water"},
    {layer::kUi, "UI"},
    {layer::kPlayer, "Player"},
    {layer::kTool, "Tool"},
    {layer::kAvatar, "Avatar"},
    {layer::kLocalAvatar, "LocalAvatar"},
    {layer::kOverlay, "Overlay"},
    {layer::kThirdParty, "ThirdParty"},
    {layer::kDoNotCapture, "DoNotCapture"},
    {layer::kLines, "Lines"},
};
}  // namespace

LayerMask MaskOf(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name gives -1, for which the mask of a single layer is 0, so it adds no bit: "UI"
    // and "Nope" together give 1 << 5, or 32.
    for (std::string_view name : names) mask |= MaskOf(LayerByName(name));
    return mask;
}

int LayerByName(std::string_view name) {
    for (auto [layer, each] : kNames) {
        if (each == name) return layer;
    }
    return -1;
}

std::string_view LayerName(int layer) {
    for (auto [each, name] : kNames) {
        if (each == layer) return name;
    }
    return {};
}

}  // namespace atrium::scene
