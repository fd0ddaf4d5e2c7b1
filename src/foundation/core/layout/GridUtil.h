#pragma once

#include <optional>
#include <vector>

#include "platform/base/Math.h"

namespace atrium::core {

enum class GridUtilDirection { X, Y };
enum class GridUtilAxis { X, Y, Both };
enum class GridUtilBendDirection { X, Y };

/// Lays items out in rows (`X`) or columns (`Y`), where each group starts a new line, and bends them onto an arc.
class GridUtil {
public:
    /// `groupGap` parts the groups in either direction.
    GridUtil(float itemWidth, float itemHeight, float gapX, float gapY, float groupGap = 0)
        : _pitch(itemWidth + gapX, itemHeight + gapY), _groupGap(groupGap) {}

    /// Takes each item's group index. The result is centred along `axis`.
    GridUtil& CalculateDefaultPositions(const std::vector<int>& groupIndexes, int maxCount, GridUtilDirection direction,
                                        GridUtilAxis axis = GridUtilAxis::Both);
    GridUtil& AddDefaultPosition(int maxCount, int index, GridUtilDirection direction, float addedSpace = 0);
    GridUtil& CenterDefaultGridPositions(GridUtilAxis axis);
    /// Appends the bent place of each default position.
    GridUtil& CalculateBendPositions(float radius, float degrees, GridUtilBendDirection direction,
                                     float startDegree = -90);

    GridUtil& ClearDefaultPositionsAndRotations();
    GridUtil& ClearBendPositionsAndRotations();
    GridUtil& ClearAllPositionsAndRotations();

    const std::vector<Vec3>& DefaultGridPositions() const { return _positions; }
    const std::vector<Quat>& DefaultGridRotations() const { return _rotations; }
    const std::vector<Vec3>& BendGridPositions() const { return _bendPositions; }
    const std::vector<Quat>& BendGridRotations() const { return _bendRotations; }

private:
    Vec2 _pitch;
    float _groupGap;
    /// The extents before centring. They only ever widen.
    Vec2 _min, _max;
    bool _hadPositions = false;
    std::vector<Vec3> _positions, _bendPositions;
    std::vector<Quat> _rotations, _bendRotations;
};

}  // namespace atrium::core
