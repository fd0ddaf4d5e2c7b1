#pragma once

#include "foundation/rendering/lod/LodController.h"

namespace atrium::rendering {

/// Gives any object the avatars' culling, and switches groups of its parts by level of detail.
class GenericLodController : public LodController {
public:
    /// Shown at the levels from 0 to `index`.
    struct DistanceBand {
        int index = 0;
        std::vector<Ref<scene::Component>> components;
        std::vector<Ref<scene::Node>> gameObjects;
        ATRIUM_RECORD(index, components, gameObjects)
    };

    Event<> onShow, onHide;
    std::vector<DistanceBand> bands;

    void SetLod(bool visible, int distance) override;
    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnStart() override { initialized = true; }
    void OnDisable() override;
    void _parseLod() override;
};

}  // namespace atrium::rendering
