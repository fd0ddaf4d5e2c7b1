#pragma once

#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Math.h"

namespace atrium::scene {
class Node;
}

// The small values of alignment, and the geometry of a grid's cells.
namespace atrium::room_tools {

/// The pose that an object is to take: for an alignable, where its bounds centre goes.
struct AlignmentCoordinate {
    static constexpr size_t kWireSize = 40;

    Vec3 Position{};
    Quat Rotation{};
    Vec3 BoundExtents{};

    /// By position alone, exactly: two poses at one point are one coordinate.
    bool Equals(const AlignmentCoordinate& other) const { return Position == other.Position; }
    std::string ToString() const;
};

/// Ten big-endian floats: position, extents, then rotation.
Bytes SerializeAlignmentCoordinate(const AlignmentCoordinate& coordinate);
/// Throws `ValueError` for anything shorter than 40 bytes.
AlignmentCoordinate DeserializeAlignmentCoordinate(ByteView bytes);
/// With the relay, under its custom type code. False when the code is taken by another type.
bool RegisterAlignmentCoordinate();

/// A cell of a grid, counted from its origin along its axes.
struct GridIndex {
    int IndexX = 0, IndexY = 0, IndexZ = 0;

    GridIndex() = default;
    GridIndex(int x, int y, int z) : IndexX(x), IndexY(y), IndexZ(z) {}
    /// The cell of a local point; an axis whose size is 0 or less has index 0.
    GridIndex(Vec3 localPosition, Vec3 cellSize);

    /// The cell's local centre, when the multiplier is the cell size.
    Vec3 Multiply(Vec3 multiplier) const;
    static GridIndex GetMaxIndex(const GridIndex& a, const GridIndex& b);
    static GridIndex GetMinIndex(const GridIndex& a, const GridIndex& b);
    bool operator==(const GridIndex&) const = default;
    std::string ToString() const;
};

/// Equality and hash of cells, for the set of taken ones.
struct GridIndexComparer {
    bool operator()(const GridIndex& a, const GridIndex& b) const { return a == b; }
    /// ((X × 397) xor Y) × 397 xor Z, wrapping.
    size_t operator()(const GridIndex& index) const { return size_t(uint32_t(Hash(index))); }
    static int32_t Hash(const GridIndex& index);
};

class SpaceGridOrigin;

/// The geometry of a grid: pure, reading transforms and changing none.
namespace SpaceGridUtils {
/// To the nearest multiple, halves to the even one; 0 for a multiple of 0.
float RoundToNextMultiple(float number, float multiple);
Vec3 GetNearestVec3(Vec3 point, Vec3 step);
/// Into and out of a node's frame, as if it had unit scale.
Vec3 InverseTransformPointUnscaled(const scene::Node& transform, Vec3 worldPoint);
Vec3 TransformPointUnscaled(const scene::Node& transform, Vec3 localPoint);
/// Each world Euler angle to the nearest multiple of its step.
Quat GetNearestRotation(Quat rotation, Vec3 steps);
AlignmentCoordinate GetNearestCoordinate(const AlignmentCoordinate& base, const SpaceGridOrigin& origin,
                                         Vec3 snapDistance, Vec3 snapAngles);
}  // namespace SpaceGridUtils

}  // namespace atrium::room_tools
