#include "foundation/rendering/quality/RendererFeatures.h"

#include "platform/base/Text.h"
#include "platform/graphics/Screen.h"

namespace atrium::rendering {

using Utils = UniversalRenderPipelineUtils;

std::vector<Utils::RendererFeature> Utils::GetRendererDataList() {
    std::vector<RendererFeature> features;
    auto& switches = graphics::RendererFeatures::Current();
    ForEachEnumerator<graphics::RendererFeature>([&](graphics::RendererFeature feature, std::string_view name) {
        features.push_back({std::string(name), &switches.isActive[size_t(feature)]});
    });
    return features;
}

std::optional<Utils::RendererFeature> Utils::GetRendererFeature(std::string_view typeName) {
    for (const RendererFeature& feature : GetRendererDataList()) {
        if (Contains(feature.typeName, typeName)) return feature;
    }
    return {};
}

bool Utils::IsRendererFeatureActive(std::string_view typeName, bool defaultValue) {
    std::optional<RendererFeature> feature = GetRendererFeature(typeName);
    return feature ? *feature->isActive : defaultValue;
}

void Utils::SetRendererFeatureActive(std::string_view typeName, bool active) {
    if (std::optional<RendererFeature> feature = GetRendererFeature(typeName)) *feature->isActive = active;
}

void PostEffectsController::OnCreate() {
    if (!volume) return;
    volume->SetEnabled(false);
    Utils::SetRendererFeatureActive("ScreenSpaceAmbientOcclusion", false);
}

}  // namespace atrium::rendering
