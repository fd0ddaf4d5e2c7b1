/*
 * Sets the global render quality for the session and switches groups of a location's objects. The
 * manager first remembers the texture limit it finds, then writes its defaults and the device's
 * limit, and lastly lets a named level from the settings replace them all. The location controller
 * works apart from that: at creation it drops objects and glass if asked to, and prepares the
 * water in any case.
 */
#include "foundation/rendering/quality/PerformanceManager.h"

#include <algorithm>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/graphics/Screen.h"

namespace atrium::rendering {
namespace {

// Keeps the divisor at 256 or less, so even the smallest resolution, 256, still yields 1 and not
// 0.
constexpr int kHighestTextureLevel = 8;
constexpr graphics::RenderQuality kMedium{};

struct QualityLevel {
    const char* name;
    graphics::RenderQuality quality;
};

/// The named levels of the renderer, from the plainest.
const std::vector<QualityLevel>& QualityLevels() {
    // Fields that a level does not name take their defaults, because the whole structure is copied
    // when the level is chosen.
    static const std::vector<QualityLevel> levels = {
        {"Very Low", {.msaa = 1, .renderScale = 0.7f, .shadows = false, .lodBias = 0.5f, .textureMipLimit = 2}},
        {"Low", {.msaa = 1, .renderScale = 0.85f, .shadows = false, .lodBias = 0.7f, .textureMipLimit = 1}},
        {"Medium", {.msaa = 2, .renderScale = 1, .shadowDistance = 10, .shadowResolution = 1024, .lodBias = 1}},
        {"High", {.msaa = 4, .renderScale = 1, .shadowDistance = 16, .shadowResolution = 2048, .lodBias = 1.5f}},
        {"Ultra", {.msaa = 4, .renderScale = 1.2f, .shadowDistance = 24, .shadowResolution = 4096, .lodBias = 2}},
    };
    return levels;
}

void SetAllActive(const LocationPerformanceController::Nodes& nodes, bool active) {
    for (const Ref<scene::Node>& node : nodes) {
        if (node) node->SetActive(active);
    }
}

void PrepareWaters(const LocationPerformanceController::Nodes& nodes) {
    for (const Ref<scene::Node>& node : nodes) {
        if (!node) continue;
        for (const auto& renderer : node->GetAllInChildren<graphics::Renderer>()) {
            // This is the shared material, so preparing it also changes other renderers that use
            // it.
            auto material = renderer->SharedMaterial();
            if (material && ContainsIgnoringCase(material->GetShader().name, "water"))
                MaterialHelper::PrepareWater(*renderer, *material);
        }
    }
}

}  // namespace

// Each level halves the resolution: level 0 gives 1, level 3 gives 8. Missing settings count as
// level 0, and values out of range are clamped.
int PerformanceManager::TextureFactor() {
    const auto& quality = session::SessionManager::Current().QualitySettings;
    return 1 << std::clamp(quality ? quality->textureLevel : 0, 0, kHighestTextureLevel);
}

// The bounds belong to the smaller size: a width of 0.2 gives 512, which texture level 1 halves to
// 256.
int PerformanceManager::CalcMaxTextureResolution(float width) {
    return (width <= 0.08f ? 256 : width <= 0.2f ? 512 : width <= 0.4f ? 1024 : MaxTextureResolution) / TextureFactor();
}

// The name must match exactly, including its case. A match replaces every quality field, the
// texture limit too.
bool PerformanceManager::SetQualityLevel(std::string_view name) {
    const auto& levels = QualityLevels();
    const auto level = std::ranges::find_if(levels, [&](const QualityLevel& each) { return each.name == name; });
    if (level == levels.end()) return false;
    graphics::RenderQuality::Current() = level->quality;
    return true;
}

void PerformanceManager::OnStart() {
    auto& quality = graphics::RenderQuality::Current();
    // Must be read before the lines below overwrite it, or the end would give back the manager's
    // own value.
    originalTextureLimit = quality.textureMipLimit;
    quality.shadowDistance = kMedium.shadowDistance;
    quality.shadowResolution = kMedium.shadowResolution;
    quality.finestLodLevel = kMedium.finestLodLevel;
    quality.textureMipLimit = core::DeviceInfo::IsLowEndDevice() ? 1 : 0;
    // Comes last, so a named level also overrides the limit chosen for a low-end device. After an
    // unknown name, the values set above stand.
    if (const std::string level = Setting("renderQuality"); !level.empty() && !SetQualityLevel(level))
        Log::Warning("There is no quality level \"{}\": drawing at the usual one", level);
}

// Only the texture limit is given back; the other quality values stay as they are.
void PerformanceManager::OnDestroy() {
    if (originalTextureLimit) graphics::RenderQuality::Current().textureMipLimit = *originalTextureLimit;
}

void LocationPerformanceController::OnCreate() {
    Instance() = this;
    if (optimize) {
        SetAllActive(disableObjects, false);
        const auto& quality = session::SessionManager::Current().QualitySettings;
        if (quality && !quality->glassSurfaces) ToggleGlass(false);
    }
    // Runs even without optimizing, since water that stays visible needs its depth and layer set
    // up too.
    PrepareWaters(disableOcean);
    PrepareWaters(disableWater);
}

void LocationPerformanceController::ToggleWater(bool state) const {
    SetAllActive(disableWater, state);
}
void LocationPerformanceController::ToggleOcean(bool state) const {
    SetAllActive(disableOcean, state);
}
void LocationPerformanceController::TogglePlants(bool state) const {
    SetAllActive(disablePlants, state);
}

void LocationPerformanceController::ToggleGlass(bool state) const {
    for (const Ref<scene::Node>& glass : disableGlassObjects) {
        // Looks for a renderer on the listed node itself, not on its children; empty entries and
        // nodes without one are passed over.
        if (auto renderer = glass ? glass->Get<graphics::Renderer>() : nullptr) renderer->SetEnabled(state);
    }
}

}  // namespace atrium::rendering
