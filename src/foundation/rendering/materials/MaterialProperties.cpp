#include "foundation/rendering/materials/MaterialProperties.h"

namespace atrium::rendering {
namespace {

using graphics::PropertyBlock;

PropertyBlock FirstBlockBelow(const scene::Node& node) {
    auto renderer = node.GetInChildren<graphics::Renderer>();
    return renderer ? renderer->GetPropertyBlock(0) : PropertyBlock();
}

void Spread(const scene::Node& node, const PropertyBlock& block) {
    for (const auto& renderer : node.GetAllInChildren<graphics::Renderer>(scene::Search::All))
        renderer->SetPropertyBlock(block, 0);
}

}  // namespace

void MaterialPropertiesSetter::OnStart() {
    if (applyOnAwake) ApplyMaps();
}

void MaterialPropertiesSetter::ApplyMaps(std::optional<PropertyBlock> block) {
    if (!block) block = FirstBlockBelow(GetNode());
    for (const auto& [name, texture] : maps) {
        if (texture) block->SetTexture(name, texture);
    }
    for (const auto& [name, value] : floats) block->SetFloat(name, value);
    for (const auto& [name, color] : colors) block->SetColor(name, color);
    for (const auto& [name, flag] : bools) block->SetInt(name, flag);
    block->SetInt("_LayerCustom", layerCustom);
    Spread(GetNode(), *block);
}

void EnableGpuInstancing::ApplyMaps() {
    if (!Get<MaterialPropertiesSetter>()) Spread(GetNode(), FirstBlockBelow(GetNode()));
}

void MaterialPropertyBlockUtility::SetProperties(Renderer& renderer, int slot, const PropertyBlock& values) {
    for (const PropertyBlock::Entry& entry : values.Entries())
        renderer.EditPropertyBlock(slot).Set(entry.name, entry.value);
}

}  // namespace atrium::rendering
