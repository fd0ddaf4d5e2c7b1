#pragma once

#include <optional>
#include <vector>

#include "platform/base/Math.h"

namespace atrium::core {

enum class GridUtilDirection { X, Y };
enum class GridUtilAxis { X, Y, Both };
enum class GridUtilBendDirection { X, Y };

/// An item that the grid lays out: each group starts a line of its own.
class IGridUtilItem {
public:
    virtual ~IGridUtilItem() = default;
    virtual int GroupIndex() const = 0;
    virtual void SetGroupIndex(int groupIndex) = 0;
};

/// Lays items out in rows (`X`) or columns (`Y`), where each group starts a new line, and bends them onto an arc.
class GridUtil {
public:
    static constexpr double PiDiv180 = 0.01745329238474369;

    /// `groupGapX` parts the groups in either direction; `groupGapY` is only kept.
    GridUtil(float itemWidth, float itemHeight, float gapX, float gapY, float groupGapX = 0, float groupGapY = 0)
        : _itemWidth(itemWidth),
          _itemHeight(itemHeight),
          _gapX(gapX),
          _gapY(gapY),
          _groupGapX(groupGapX),
          _groupGapY(groupGapY) {}

    /// The result is centred along `axis`.
    GridUtil& CalculateDefaultPositions(const std::vector<const IGridUtilItem*>& items, int maxCount,
                                        GridUtilDirection direction, GridUtilAxis axis = GridUtilAxis::Both);
    /// The same for the items' group indexes alone.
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

    float GroupGapY() const { return _groupGapY; }

private:
    float _itemWidth, _itemHeight, _gapX, _gapY, _groupGapX, _groupGapY;
    /// The extents before centring. They only ever widen.
    float _minPositionX = 0, _maxPositionX = 0, _minPositionY = 0, _maxPositionY = 0;
    float _centerPositionX = 0, _centerPositionY = 0;
    bool _hadPositions = false;
    std::vector<Vec3> _positions, _bendPositions;
    std::vector<Quat> _rotations, _bendRotations;
};

}  // namespace atrium::core
