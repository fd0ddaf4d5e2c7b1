#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::rendering {

/// Holds the quality level at "Medium" while it exists, and halves the pictures of a low-end device. The setting
/// "renderQuality", where the operator gives one, names the level to draw at instead.
class PerformanceManager : public scene::Component {
public:
    static constexpr int MaxTextureResolution = 2048;

    /// Draws at one of the renderer's named levels, from the plainest: "Very Low", "Low", "Medium", "High" and
    /// "Ultra". False, and nothing changes, for any other name.
    static bool SetQualityLevel(std::string_view name);

    static Ref<PerformanceManager>& Instance() { return Slot<Ref<PerformanceManager>>(); }

    /// What the workspace's texture level divides resolutions by.
    static int TextureFactor();
    /// The most pixels that a surface of that many metres is worth.
    static int CalcMaxTextureResolution(float width);

private:
    void OnCreate() override { Instance() = this; }
    void OnStart() override;
    void OnDestroy() override;

    /// As found at the start, to be given back at the end; empty before the start.
    std::optional<int> originalTextureLimit;
};

/// Switches groups of a location's objects off, to spare the headset.
class LocationPerformanceController : public scene::Component {
public:
    using Nodes = std::vector<Ref<scene::Node>>;

    static Ref<LocationPerformanceController>& Instance() { return Slot<Ref<LocationPerformanceController>>(); }

    /// Drops `disableObjects` at once, and the glass when the workspace's quality has none.
    bool optimize = false;
    Nodes disableObjects, disableGlassObjects, disablePlants, disableWater, disableOcean;
    /// Kept for the locations that name them; nothing reads them.
    std::string overrideShader;
    std::vector<std::shared_ptr<graphics::Material>> diffuseMaterials, metalMaterials;

    void ToggleWater(bool state) const;
    void ToggleOcean(bool state) const;
    void TogglePlants(bool state) const;
    /// Only the renderers: glass that is not drawn still stands in the way.
    void ToggleGlass(bool state) const;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(optimize, disableObjects, disableGlassObjects, disablePlants, disableWater, disableOcean);
    }

private:
    void OnCreate() override;
};

}  // namespace atrium::rendering
