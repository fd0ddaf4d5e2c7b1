#include "foundation/core/layout/GridUtil.h"

#include <cmath>
#include <stdexcept>

#include "foundation/core/layout/LayoutUtil.h"

namespace atrium::core {

GridUtil& GridUtil::CalculateDefaultPositions(const std::vector<int>& groupIndexes, int maxCount,
                                              GridUtilDirection direction, GridUtilAxis axis) {
    ClearDefaultPositionsAndRotations();
    int group = 0, slot = 0;
    float addedSpace = 0;
    for (int itemGroup : groupIndexes) {
        if (itemGroup != group) {
            group = itemGroup;
            addedSpace += _groupGap;
            if (maxCount > 0 && slot % maxCount != 0) slot += maxCount - slot % maxCount;
        }
        AddDefaultPosition(maxCount, slot++, direction, addedSpace);
    }
    return CenterDefaultGridPositions(axis);
}

GridUtil& GridUtil::AddDefaultPosition(int maxCount, int index, GridUtilDirection direction, float addedSpace) {
    Vec3 position = direction == GridUtilDirection::X
                        ? LayoutUtil::PlaceOnGridXY({}, index, maxCount, _pitch.x, -_pitch.y) - kUp * addedSpace
                        : LayoutUtil::PlaceOnGridYX({}, index, maxCount, _pitch.x, -_pitch.y) + kRight * addedSpace;
    _positions.push_back(position);
    _rotations.emplace_back();
    _min = glm::min(_min, Vec2(position));
    _max = glm::max(_max, Vec2(position));
    _hadPositions = true;
    return *this;
}

GridUtil& GridUtil::CenterDefaultGridPositions(GridUtilAxis axis) {
    Vec2 center = (_min + _max) / 2.f;
    Vec3 shift(axis == GridUtilAxis::Y ? 0 : center.x, axis == GridUtilAxis::X ? 0 : center.y, 0);
    for (Vec3& position : _positions) position -= shift;
    return *this;
}

GridUtil& GridUtil::CalculateBendPositions(float radius, float degrees, GridUtilBendDirection direction,
                                           float startDegree) {
    if (!_hadPositions) {
        throw std::logic_error("No default grid positions defined. Please execute 'AddDefaultPosition' first.");
    }
    int axis = int(direction);
    float span = _max[axis] - _min[axis];
    for (Vec3 position : _positions) {
        float angle = (span > 0 ? (position[axis] - _min[axis]) / span : 0) * degrees + startDegree;
        position[axis] = -std::cos(angle * kDegToRad) * radius;
        position.z = std::sin(angle * kDegToRad) * radius;
        _bendPositions.push_back(position);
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

GridUtil& GridUtil::ClearBendPositionsAndRotations() {
    _bendPositions.clear();
    _bendRotations.clear();
    return *this;
}

GridUtil& GridUtil::ClearAllPositionsAndRotations() {
    return ClearDefaultPositionsAndRotations().ClearBendPositionsAndRotations();
}

}  // namespace atrium::core
