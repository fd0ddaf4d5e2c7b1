/*
 * Collects shader values in one property block and writes it to the first material slot of a
 * node's renderers, leaving the shared materials alone. The setter lays its own lists over a
 * starting block, the instancing component spreads that starting block as it is, and the utility
 * edits a block in place.
 */
#include "foundation/rendering/materials/MaterialProperties.h"

namespace atrium::rendering {
namespace {

using graphics::PropertyBlock;

// Gives an empty block when there is no renderer, so callers need no check.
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
    for (const MapItem& map : maps) {
        // An entry without a texture leaves the block's present one in place.
        if (map.texture) block->SetTexture(map.parameterId, map.texture);
    }
    for (const Values& each : floats) block->SetFloat(each.parameterId, each.value);
    for (const Colors& each : colors) block->SetColor(each.parameterId, each.color);
    for (const Bools& each : bools) block->SetInt(each.parameterId, each.boolValue);
    block->SetInt("_LayerCustom", layerCustom);
    Spread(GetNode(), *block);
}

void EnableGpuInstancing::ApplyMaps() {
    if (!Get<MaterialPropertiesSetter>()) Spread(GetNode(), FirstBlockBelow(GetNode()));
}

// Edits the slot's block entry by entry, so values under other names stay.
void MaterialPropertyBlockUtility::SetProperties(Renderer& renderer, int slot, const PropertyBlock& values) {
    for (const PropertyBlock::Entry& entry : values.Entries())
        renderer.EditPropertyBlock(slot).Set(entry.name, entry.value);
}

}  // namespace atrium::rendering
