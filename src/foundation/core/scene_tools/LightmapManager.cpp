/*
 * Gathers the materials that take part a frame after the start, then recolours them in each frame
 * of a running fade. Starting a fade only resets the timer and the flag; OnUpdate does the work
 * and ends it. The ambient light follows the tint of the last material in the list.
 */
#include "foundation/core/scene_tools/LightmapManager.h"

#include <algorithm>

#include "platform/graphics/Lighting.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Scenes.h"

namespace atrium::core {

namespace {
constexpr float kSkyShare = 0.5f, kEquatorShare = 0.8f, kGroundShare = 0.2f;
}

void LightmapManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(targetColor, defaultColor, lerpTime, targetChannel, shaderNames, shaderSkipNames);
}

void LightmapManager::lerpColor() {
    lerpTimer = 0;
    isLerping = true;
}

void LightmapManager::_fadeTo(Color color) {
    targetColor = color;
    lerpColor();
}

Task<> LightmapManager::_collect() {
    // The search runs once, so a material that first appears after this frame takes no part.
    co_await NextFrame();
    for (const auto& renderer : scene::FindAll<graphics::Renderer>(scene::Search::All)) {
        for (const auto& material : renderer->materials) {
            // Renderers can share a material, and one listed twice would be blended twice in a
            // frame.
            if (material && _takesPart(*material) && std::ranges::count(_materials, material) == 0) {
                _materials.push_back(material);
            }
        }
    }
}

// Shader names must match in full, so an empty list admits nothing. Skip names are prefixes, so an
// empty string among them shuts out every material.
bool LightmapManager::_takesPart(const graphics::Material& material) const {
    return std::ranges::count(shaderNames, material.GetShader().name) > 0 &&
           std::ranges::none_of(shaderSkipNames,
                                [&](const std::string& skip) { return material.name.starts_with(skip); });
}

void LightmapManager::OnUpdate() {
    if (!isLerping) return;
    lerpTimer += Time::Delta();
    // Settled before the loop, so that the last step sets the exact target and a lerpTime of zero
    // is never divided by.
    isLerping = lerpTimer < lerpTime;

    Color tint = kWhite;
    for (const auto& material : _materials) {
        tint = isLerping ? Lerp(material->GetColor(targetChannel), targetColor, lerpTimer / lerpTime) : targetColor;
        material->SetColor(targetChannel, tint);
    }
    if (!isLerping) lerpTimer = 0;
    graphics::Lighting& lighting = graphics::Lighting::Current();
    lighting.ambientSky = tint * kSkyShare;
    lighting.ambientEquator = tint * kEquatorShare;
    lighting.ambientGround = tint * kGroundShare;
}

void LightmapManager::OnQuit() {
    for (const auto& material : _materials) material->SetColor(targetChannel, material->MainColor());
}

void LightmapColor::OnStart() {
    lightmapManager->targetColor = targetColor;
    lightmapManager->lerpTime = lerpTime;
    lightmapManager->lerpColor();
}

}  // namespace atrium::core
