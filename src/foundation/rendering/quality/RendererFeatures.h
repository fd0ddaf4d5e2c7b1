#pragma once

#include "platform/scene/Component.h"

namespace atrium::rendering {

/// Finds the features of the renderer by a part of their names, and switches them.
struct UniversalRenderPipelineUtils {
    struct RendererFeature {
        std::string typeName;
        bool* isActive;
    };

    /// Each feature that the renderer has, in its order.
    static std::vector<RendererFeature> GetRendererDataList();
    static std::optional<RendererFeature> GetRendererFeature(std::string_view typeName);
    static bool IsRendererFeatureActive(std::string_view typeName, bool defaultValue);
    /// Does nothing when there is no such pass.
    static void SetRendererFeatureActive(std::string_view typeName, bool active);
};

/// Switches a location's post-processing off when it is created.
class PostEffectsController : public scene::Component {
public:
    Ref<scene::Component> volume;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(volume); }

private:
    void OnCreate() override;
};

// Locations may carry these. They are marks, without behaviour.
class LodManager : public scene::Component {};
class TogglePostEffects : public scene::Component {};
class SpecularProbeLight : public scene::Component {};
class SpecularProbeRenderer : public scene::Component {};

}  // namespace atrium::rendering
