#pragma once

#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

namespace atrium::graphics {

/// Shows one of several sets of renderers, by how much of a view's height the object fills.
class LodGroup : public scene::Component {
public:
    struct Level {
        /// It is shown down to this fraction. Below the last level's, nothing is.
        float screenHeight = 0;
        std::vector<Ref<Renderer>> renderers;
        ATRIUM_RECORD(screenHeight, renderers)
    };

    /// The finest first.
    std::vector<Level> levels;
    /// In the node's space.
    Vec3 center;
    float size = 1;
    /// -1 leaves the choice to the distance.
    int forcedLevel = -1;

    /// Fits `center` and `size` to the renderers.
    void RecalculateBounds();
    /// The number of levels when it is too small to show.
    int LevelFor(const View& view) const;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(levels, center, size); }

private:
    friend class DrawList;

    void OnEnable() override;
    void _hideOtherLevels(const View& view, uint32_t viewNumber) const;
};

}  // namespace atrium::graphics
