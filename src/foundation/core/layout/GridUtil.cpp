/*
 * Computes flat grid positions and, on request, their places on an arc, in separate lists. Adding
 * a position widens the extents and updates the centre; centring then shifts the stored positions
 * but leaves the extents alone, and bending reads both. The order is therefore add, centre, bend.
 */
#include "foundation/core/layout/GridUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/core/layout/LayoutUtil.h"

namespace atrium::core {

GridUtil& GridUtil::CalculateDefaultPositions(const std::vector<const IGridUtilItem*>& items, int maxCount,
                                              GridUtilDirection direction, GridUtilAxis axis) {
    std::vector<int> groupIndexes;
    // A null item still takes a slot, as part of group 0, so the results match `items` by index.
    for (const IGridUtilItem* item : items) groupIndexes.push_back(item ? item->GroupIndex() : 0);
    return CalculateDefaultPositions(groupIndexes, maxCount, direction, axis);
}

GridUtil& GridUtil::CalculateDefaultPositions(const std::vector<int>& groupIndexes, int maxCount,
                                              GridUtilDirection direction, GridUtilAxis axis) {
    ClearDefaultPositionsAndRotations();
    int group = 0, slot = 0;
    float addedSpace = 0;
    for (int itemGroup : groupIndexes) {
        if (itemGroup != group) {
            group = itemGroup;
            addedSpace += _groupGapX;
            // Skips to the first slot of the next line: with 4 to a line and 2 placed, slot 2
            // becomes 4. A line that is just full needs no skip, which would leave an empty one.
            if (maxCount > 0 && slot % maxCount != 0) slot += maxCount - slot % maxCount;
        }
        AddDefaultPosition(maxCount, slot++, direction, addedSpace);
    }
    return CenterDefaultGridPositions(axis);
}

GridUtil& GridUtil::AddDefaultPosition(int maxCount, int index, GridUtilDirection direction, float addedSpace) {
    const float pitchX = _itemWidth + _gapX, pitchY = _itemHeight + _gapY;
    Vec3 position = direction == GridUtilDirection::X
                        ? LayoutUtil::PlaceOnGridXY({}, index, maxCount, pitchX, -pitchY) - kUp * addedSpace
                        : LayoutUtil::PlaceOnGridYX({}, index, maxCount, pitchX, -pitchY) + kRight * addedSpace;
    _positions.push_back(position);
    _rotations.emplace_back(0, 0, 0, 0);  // all zeros, as the records of this grid have always had
    _minPositionX = std::min(_minPositionX, position.x), _maxPositionX = std::max(_maxPositionX, position.x);
    _minPositionY = std::min(_minPositionY, position.y), _maxPositionY = std::max(_maxPositionY, position.y);
    _centerPositionX = (_minPositionX + _maxPositionX) / 2;
    _centerPositionY = (_minPositionY + _maxPositionY) / 2;
    _hadPositions = true;
    return *this;
}

// Meant to run once, after the last position is added, because the centre stays that of the
// uncentred grid and a second run would shift again. Items at x 0, 1 and 2 have their centre at 1,
// and end at -1, 0 and 1.
GridUtil& GridUtil::CenterDefaultGridPositions(GridUtilAxis axis) {
    const Vec3 shift(axis == GridUtilAxis::Y ? 0 : _centerPositionX, axis == GridUtilAxis::X ? 0 : _centerPositionY, 0);
    for (Vec3& position : _positions) position -= shift;
    return *this;
}

GridUtil& GridUtil::CalculateBendPositions(float radius, float degrees, GridUtilBendDirection direction,
                                           float startDegree) {
    if (!_hadPositions) {
        throw std::logic_error("No default grid positions defined. Please execute 'AddDefaultPosition' first.");
    }
    const int axis = int(direction);
    const float min = axis == 0 ? _minPositionX : _minPositionY, max = axis == 0 ? _maxPositionX : _maxPositionY;
    const float span = max - min;
    // Works on a copy, so the flat grid stays as it is. The extents date from before centring, so
    // a centred row spreads to both sides of `startDegree`: x of -1, 0 and 1 with extents 0 to 2
    // gives shares of -0.5, 0 and 0.5, which over 90 degrees from -90 become -135, -90 and -45.
    for (Vec3 position : _positions) {
        // One item, or a line without length, stands at the start of the arc.
        const float angle = (span > 0 ? (position[axis] - min) / span : 0) * degrees + startDegree;
        const auto radians = float(angle * PiDiv180);
        position[axis] = -std::cos(radians) * radius;
        position.z = std::sin(radians) * radius;
        _bendPositions.push_back(position);
        // For a bend along x, an item at -90 degrees stands at x 0 and z `-radius`, and gets no
        // turn.
        _bendRotations.push_back(direction == GridUtilBendDirection::X ? Euler(0, angle + 90, 0)
                                                                       : Euler(90 - angle, 0, 0));
    }
    return *this;
}

GridUtil& GridUtil::ClearDefaultPositionsAndRotations() {
    _positions.clear();
    _rotations.clear();
    return *this;
}

// Needed before bending again, since new places are appended behind the old ones and would not
// match the default positions by index.
GridUtil& GridUtil::ClearBendPositionsAndRotations() {
    _bendPositions.clear();
    _bendRotations.clear();
    return *this;
}

GridUtil& GridUtil::ClearAllPositionsAndRotations() {
    return ClearDefaultPositionsAndRotations().ClearBendPositionsAndRotations();
}

}  // namespace atrium::core
