/*
 * Keeps the list of body parts and turns a reported distance band into a level and a visibility,
 * which `_parseLod` passes to the LOD group and the listeners.
 */
#include "foundation/rendering/lod/LodController.h"

#include <algorithm>
#include <limits>

namespace atrium::rendering {

void LodController::RegisterBodyPart(Ref<ILodTarget> target) {
    if (std::ranges::count(lodTargets, target) == 0) lodTargets.push_back(std::move(target));
}

void LodController::UnregisterBodyPart(Ref<ILodTarget> target) {
    std::erase(lodTargets, target);
}

void LodController::SetLod(bool visible, int distance) {
    // The level past the last one shows nothing.
    int levelCount = lodGroup ? int(lodGroup->levels.size()) : std::numeric_limits<int>::max();
    // With three levels, a hidden avatar gets level 3, and a visible one in band 5 is hidden as
    // well. Without a group, the distance hides nothing.
    int level = visible ? distance : levelCount;
    lodDistance = distance;
    lodIndex = level < lodSkipLevel ? lodSkipLevel : std::min(level, kCoarsestLevel);
    isVisible = visible && lodIndex < levelCount;
    if (initialized) _parseLod();
}

void LodController::_parseLod() {
    if (lodGroup) lodGroup->forcedLevel = lodIndex;
    OnUpdated(isVisible, lodDistance);
}

}  // namespace atrium::rendering
