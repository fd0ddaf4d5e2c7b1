/*
 * Registers an object with the avatars' culling while it is enabled, and turns each report into
 * switched components and nodes. `SetLod` works out the level and raises the events, then
 * `_parseLod` applies the result.
 */
#include "foundation/rendering/lod/GenericLodController.h"

#include <algorithm>

#include "foundation/rendering/lod/AvatarManager.h"

namespace atrium::rendering {

void GenericLodController::SetLod(bool visible, int distance) {
    lodDistance = distance;
    lodIndex = std::max(AvatarManager::SkipAvatarLevel(), std::min(distance, kCoarsestLevel));
    // The events compare with the previous state, so they must come before `isVisible` is written.
    // It starts as true, so a first report of visible raises no `onShow`.
    if (visible && !isVisible) onShow();
    if (!visible && isVisible) onHide();
    isVisible = visible;
    _parseLod();
}

void GenericLodController::ListFields(Fields& fields) {
    LodController::ListFields(fields);
    ATRIUM_FIELDS(bands);
}

void GenericLodController::OnEnable() {
    AvatarManager::RegisterAvatar(*this, GetNode(), radius);
}

void GenericLodController::OnDisable() {
    AvatarManager::UnregisterAvatar(*this);
}

void GenericLodController::_parseLod() {
    if (lodGroup) lodGroup->forcedLevel = lodIndex;
    for (const DistanceBand& band : bands) {
        // At level 2, a group with index 1 is off and one with index 2 or 3 is on.
        const bool active = isVisible && band.index >= lodIndex;
        for (const auto& component : band.components) {
            if (component) component->SetEnabled(active);
        }
        for (const auto& node : band.gameObjects) {
            if (node) node->SetActive(active);
        }
    }
}

}  // namespace atrium::rendering
