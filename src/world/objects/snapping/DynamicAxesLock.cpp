/*
 * Finds an axis by scanning the locks, because the map is keyed by id.
 */
#include "world/objects/snapping/DynamicAxesLock.h"

#include <algorithm>

namespace atrium::objects {

bool DynamicAxesLock::IsAxisLocked(model::AxisEnum axis) const {
    return std::ranges::any_of(_lockedAxesByInstance, [axis](const auto& lock) { return lock.second == axis; });
}

}  // namespace atrium::objects
