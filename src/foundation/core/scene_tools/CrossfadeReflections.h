#pragma once

#include "foundation/core/scene_tools/FadeAbstract.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Texture.h"

namespace atrium::core {

/// Changes from one set of reflection probes to another by lifting the second: the alpha is its height in the world.
class CrossfadeReflections : public FadeAbstract {
public:
    /// For the first probe of each set.
    std::shared_ptr<graphics::Texture> texA, texB;
    std::vector<Ref<graphics::ReflectionProbe>> reflA, reflB;

    void ListFields(Fields& fields) override {
        FadeAbstract::ListFields(fields);
        ATRIUM_FIELDS(texA, texB, reflA, reflB);
    }

private:
    void OnCreate() override {
        if (texA && !reflA.empty() && reflA[0]) reflA[0]->cubemap = texA;
        if (texB && !reflB.empty() && reflB[0]) reflB[0]->cubemap = texB;
        Setup(show);
    }
    void _apply(float alpha) override {
        for (const auto& probe : reflB) {
            if (probe) probe->GetNode().SetPosition({0, alpha, 0});
        }
    }
};

}  // namespace atrium::core
