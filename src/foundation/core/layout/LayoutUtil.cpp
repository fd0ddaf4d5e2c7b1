/*
 * Turns a running index into a grid position with integer remainder and division.
 */
#include "foundation/core/layout/LayoutUtil.h"

#include <stdexcept>

namespace atrium::core {

Vec3 LayoutUtil::PlaceOnGridXY(Vec3 position, int index, int count, float width, float height) {
    if (count <= 0) throw std::invalid_argument("A grid needs at least one item in each line");
    return {float(index % count) * width, float(index / count) * height, position.z};
}

Vec3 LayoutUtil::PlaceOnGridYX(Vec3 position, int index, int count, float width, float height) {
    // Swapped steps and swapped axes cancel out: index 5 with count 3 gives x = 1 * width and y =
    // 2 * height.
    Vec3 mirrored = PlaceOnGridXY(position, index, count, height, width);
    return {mirrored.y, mirrored.x, position.z};
}

}  // namespace atrium::core
