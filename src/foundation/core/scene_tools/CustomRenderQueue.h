#pragma once

#include "platform/graphics/Renderer.h"

namespace atrium::core {

/// Changes the depth test of the image on its node, in the next frame after `apply` is set.
class CustomRenderQueue : public scene::Component {
public:
    graphics::DepthTest comparison = graphics::DepthTest::Always;
    bool apply = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(comparison, apply); }

private:
    void OnUpdate() override {
        if (!std::exchange(apply, false)) return;
        Log::Info("Updated material val");
        Ref<graphics::Renderer> image = Require<graphics::Renderer>();
        if (!image->SharedMaterial())
            image->SetMaterial(graphics::Material::Create(graphics::shader::kUnlitTransparent));
        image->OwnMaterial().SetDepthTest(comparison);
    }
};

}  // namespace atrium::core
