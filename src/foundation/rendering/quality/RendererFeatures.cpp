/*
 * Switches renderer features by name and asks the renderer for camera textures that shaders can
 * read. The lookup helpers share one path: a fresh list pairs each name with a pointer to its live
 * flag, the list is searched by substring, and the flag is read or written through the pointer.
 * The texture component builds its pass on creation, listens for camera begin events while
 * enabled, and on each event copies its fields into the pass and queues a request.
 */
#include "foundation/rendering/quality/RendererFeatures.h"

#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Screen.h"

namespace atrium::rendering {

using Utils = UniversalRenderPipelineUtils;

std::vector<Utils::RendererFeature> Utils::GetRendererDataList() {
    std::vector<RendererFeature> features;
    auto& switches = graphics::RendererFeatures::Current();
    ForEachEnumerator<graphics::RendererFeature>([&](graphics::RendererFeature feature, std::string_view name) {
        // Points into the current switches, not at a copy, so a write through the returned entry
        // changes the renderer's own state.
        features.push_back({std::string(name), &switches.isActive[size_t(feature)]});
    });
    return features;
}

std::optional<Utils::RendererFeature> Utils::GetRendererFeature(std::string_view typeName) {
    for (const RendererFeature& feature : GetRendererDataList()) {
        // The first entry whose name contains the text wins, so list order decides between several
        // matches. The entry is copied out before the temporary list dies; its flag pointer does
        // not depend on that list.
        if (Contains(feature.typeName, typeName)) return feature;
    }
    return {};
}

bool Utils::IsRendererFeatureActive(std::string_view typeName, bool defaultValue) {
    std::optional<RendererFeature> feature = GetRendererFeature(typeName);
    // The default stands in for a missing feature only: one that is found but switched off gives
    // false.
    return feature ? *feature->isActive : defaultValue;
}

void Utils::SetRendererFeatureActive(std::string_view typeName, bool active) {
    if (std::optional<RendererFeature> feature = GetRendererFeature(typeName)) *feature->isActive = active;
}

void PostEffectsController::OnCreate() {
    Ref<graphics::PostProcessVolume> volume = Get<graphics::PostProcessVolume>();
    if (!volume) return;
    _profile = volume->profile;
    volume->SetEnabled(false);
    Utils::SetRendererFeatureActive("ScreenSpaceAmbientOcclusion", false);
}

DepthTextureFeature::FrameResources DepthTextureFeature::FrameResources::Current() {
    const auto& textures = graphics::CameraTextures::Current();
    // The two members not named here stay null, and GetTextureHandleFromType() passes that null on
    // for Normal and MotionVector.
    return {.cameraOpaqueTexture = textures.Last(graphics::CameraTexture::Color),
            .cameraDepthTexture = textures.Last(graphics::CameraTexture::Depth)};
}

std::shared_ptr<graphics::Texture> DepthTextureFeature::GetTextureHandleFromType(const FrameResources& resources,
                                                                                 TextureType type) {
    switch (type) {
        case TextureType::OpaqueColor: return resources.cameraOpaqueTexture;
        case TextureType::Depth: return resources.cameraDepthTexture;
        case TextureType::Normal: return resources.cameraNormalsTexture;
        case TextureType::MotionVector: return resources.motionVectorColorTexture;
    }
    return nullptr;
}

void DepthTextureFeature::OutputTexturePass::Setup(std::string_view textureName, TextureType type,
                                                   std::shared_ptr<graphics::Material> material) {
    constexpr Input kInputs[] = {Input::Color, Input::Depth, Input::Normal, Input::Motion};
    // The type's number is the index, so the table must keep the order of TextureType. A value
    // outside 0 to 3 becomes None, which Queue() drops.
    input = int(type) >= 0 && int(type) < 4 ? kInputs[int(type)] : Input::None;
    m_TextureName = textureName.empty() ? "_BlitTexture" : std::string(textureName);
    m_Material = std::move(material);
    m_TextureType = type;
}

void DepthTextureFeature::OutputTexturePass::Queue() const {
    using graphics::CameraTexture;
    // The renderer keeps no normals or motion vectors: what it cannot produce is not asked of it.
    if (input != Input::Color && input != Input::Depth) return;
    graphics::CameraTextures::Current().queued.push_back(
        {.name = m_TextureName,
         .texture = input == Input::Depth ? CameraTexture::Depth : CameraTexture::Color,
         .point = renderPassEvent < RenderPassEvent::AfterRenderingTransparents
                      ? graphics::FramePoint::AfterOpaques
                      : graphics::FramePoint::AfterTransparents});
}

void DepthTextureFeature::OnCreate() {
    _pass.emplace(m_PassEvent);
}

void DepthTextureFeature::OnEnable() {
    graphics::CameraEvents::Current().OnBegin.Add(this, &DepthTextureFeature::_addRenderPasses);
}

void DepthTextureFeature::OnDisable() {
    graphics::CameraEvents::Current().OnBegin.RemoveAll(this);
}

void DepthTextureFeature::_addRenderPasses(graphics::Camera&) {
    if (!_pass) return;
    // Setup runs again for each camera, so a changed name, type or material counts from the next
    // view on. The pass event was fixed when OnCreate() built the pass.
    _pass->Setup(m_TextureName, m_TextureType, m_Material);
    _pass->Queue();
}

}  // namespace atrium::rendering
