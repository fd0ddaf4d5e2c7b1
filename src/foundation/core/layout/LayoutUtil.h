#pragma once

#include "platform/base/Math.h"

namespace atrium::core {

/// The place of the n-th item on a flat grid. The position's z is kept; `count` must be positive.
struct LayoutUtil {
    /// Rows of `count` items, each above the one before.
    static Vec3 PlaceOnGridXY(Vec3 position, int index, int count, float width, float height);
    /// Columns of `count` items.
    static Vec3 PlaceOnGridYX(Vec3 position, int index, int count, float width, float height);
};

}  // namespace atrium::core
