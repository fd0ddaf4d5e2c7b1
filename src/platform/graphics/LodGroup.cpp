/*
 * Picks which level of detail a view shows, from the object's size, its distance and the
 * projection. `RecalculateBounds` measures the renderers, `LevelFor` compares that size with each
 * level's threshold, and `_hideOtherLevels` marks the renderers for one view accordingly.
 */
#include "platform/graphics/LodGroup.h"

#include <algorithm>

#include "platform/graphics/Roster.h"
#include "platform/graphics/Screen.h"

namespace atrium::graphics {
namespace {

float LongestSide(Vec3 size) {
    // A mirrored node has a negative scale, hence the absolute values.
    return std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
}

}  // namespace

void LodGroup::RecalculateBounds() {
    Mat4 toLocal = glm::inverse(GetNode().WorldMatrix());
    std::optional<Bounds> all;
    for (const Level& level : levels) {
        for (const Ref<Renderer>& renderer : level.renderers) {
            if (!renderer) continue;
            Bounds bounds = renderer->LocalBounds().Transformed(toLocal * renderer->GetNode().WorldMatrix());
            // Starting from the first box keeps the node's origin from being included by accident.
            if (!all) all = bounds;
            all->Include(bounds);
        }
    }
    // Without any renderer the old centre and size stay.
    if (!all) return;
    center = all->center;
    size = LongestSide(all->size);
}

int LodGroup::LevelFor(const View& view) const {
    if (forcedLevel >= 0) return std::min(forcedLevel, int(levels.size()));
    const RenderQuality& quality = RenderQuality::Current();
    // An orthographic projection has 1 here; its heights don't shrink with distance, so the
    // distance is fixed at 1.
    bool isPerspective = view.projection[3][3] == 0;
    float distance = isPerspective ? Distance(view.pose.position, GetNode().PointToWorld(center)) : 1;
    float height = size * LongestSide(GetNode().LossyScale()) * view.projection[1][1] / 2 * quality.lodBias;
    // Without levels this gives 0, which is also their number, so nothing shows. Below, the
    // threshold is multiplied by the distance rather than dividing the height by it, which might
    // be zero. A height of 1 at distance 4 fills 0.25, so thresholds of 0.5 and 0.2 choose level
    // 1.
    int level = std::max(std::min(quality.finestLodLevel, int(levels.size()) - 1), 0);
    while (level < int(levels.size()) && height < levels[level].screenHeight * distance) ++level;
    return level;
}

void LodGroup::OnEnable() {
    Roster::Enlist(Slot<Roster>().lodGroups, *this);
}

void LodGroup::_hideOtherLevels(const View& view, uint32_t viewNumber) const {
    auto mark = [](const Level& level, uint32_t hiddenIn) {
        for (const Ref<Renderer>& renderer : level.renderers) {
            if (renderer) renderer->_hiddenInView = hiddenIn;
        }
    };
    // All are hidden first and the shown level is cleared last, since a renderer may belong to
    // several levels.
    for (const Level& level : levels) mark(level, viewNumber);
    if (size_t shown = LevelFor(view); shown < levels.size()) mark(levels[shown], 0);
}

}  // namespace atrium::graphics
