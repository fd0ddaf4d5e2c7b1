#pragma once

#include <cstdint>

#include "platform/scene/Layers.h"

namespace atrium::physics {

/// Goes up whenever a collider that is no trigger, on one of these layers, comes, goes, moves, changes its shape or is
/// switched on or off: while it stands still, a ray that ignores triggers meets what it met before.
uint64_t SolidChanges(scene::LayerMask layers);

}  // namespace atrium::physics
