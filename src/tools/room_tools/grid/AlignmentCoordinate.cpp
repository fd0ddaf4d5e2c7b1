/*
 * Implements the values that alignment passes around and the arithmetic that snaps them. A
 * coordinate travels through the relay as a fixed run of floats, once its type is registered.
 * GetNearestCoordinate takes a world pose into the grid origin's frame without scale, rounds the
 * position there and brings it back, while the rotation is rounded in world angles. GridIndex
 * names the cell with the same rounding, so index and snapped position agree for positive cell
 * sizes.
 */
#include "tools/room_tools/grid/AlignmentCoordinate.h"

#include <fmt/format.h>

#include <bit>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/WireValue.h"
#include "platform/scene/Node.h"
#include "tools/room_tools/grid/SpaceGridConfig.h"

namespace atrium::room_tools {

namespace {

// Highest byte first, whatever the machine's own order: 1.0 has the bits 0x3F800000 and is written
// as 3F 80 00 00.
void PutFloat(Bytes& bytes, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(bits >> shift));
}

// Moves the caller's pointer on by four bytes and checks no length; the caller must have done so.
float TakeFloat(const uint8_t*& at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | *at++;
    return std::bit_cast<float>(bits);
}

/// The quotient rounded, halves to the even integer, in single precision as the cells are.
int RoundedQuotient(float position, float size) {
    // With a size of 0.5, 0.75 gives 1.5 and so 2, while 1.25 gives 2.5 and also 2.
    return RoundToInt(Round(position / size));
}

}  // namespace

std::string AlignmentCoordinate::ToString() const {
    return fmt::format("({:.6f}, {:.6f}, {:.6f}) / ({:.6f}, {:.6f}, {:.6f}, {:.6f}) ", Position.x, Position.y,
                       Position.z, Rotation.x, Rotation.y, Rotation.z, Rotation.w);
}

Bytes SerializeAlignmentCoordinate(const AlignmentCoordinate& coordinate) {
    Bytes bytes;
    bytes.reserve(AlignmentCoordinate::kWireSize);
    const Vec3& p = coordinate.Position;
    const Vec3& e = coordinate.BoundExtents;
    const Quat& r = coordinate.Rotation;
    for (float value : {p.x, p.y, p.z, e.x, e.y, e.z, r.x, r.y, r.z, r.w}) PutFloat(bytes, value);
    return bytes;
}

// Reads in the order of the serializer, which puts the extents before the rotation, unlike the
// struct. Bytes beyond the first 40 are ignored.
AlignmentCoordinate DeserializeAlignmentCoordinate(ByteView bytes) {
    if (bytes.size() < AlignmentCoordinate::kWireSize) {
        throw ValueError(fmt::format("an alignment coordinate of {} bytes, not 40", bytes.size()));
    }
    const uint8_t* at = bytes.data();
    AlignmentCoordinate coordinate;
    coordinate.Position.x = TakeFloat(at);
    coordinate.Position.y = TakeFloat(at);
    coordinate.Position.z = TakeFloat(at);
    coordinate.BoundExtents.x = TakeFloat(at);
    coordinate.BoundExtents.y = TakeFloat(at);
    coordinate.BoundExtents.z = TakeFloat(at);
    coordinate.Rotation.x = TakeFloat(at);
    coordinate.Rotation.y = TakeFloat(at);
    coordinate.Rotation.z = TakeFloat(at);
    coordinate.Rotation.w = TakeFloat(at);
    return coordinate;
}

bool RegisterAlignmentCoordinate() {
    constexpr uint8_t code = model::PhotonCustomTypeCodes::AlignmentCoordinateTypeCode;
    // A refusal may only mean that the type is already known, so a packed sample then shows
    // whether it carries this code.
    if (relay::RegisterCustomType<AlignmentCoordinate>(code, SerializeAlignmentCoordinate,
                                                       DeserializeAlignmentCoordinate)) {
        return true;
    }
    try {
        // An earlier manager of this app registered it already.
        return relay::PackCustom(AlignmentCoordinate()).AsCustom().code == code;
    } catch (const ValueError&) {
        return false;
    }
}

// Local (1.2, 0.7, -0.4) with cells of (0.5, 0, 0.5) gives quotients 2.4 and -0.8 and so the cell
// (2, 0, -1). The test on the size also avoids a division by zero.
GridIndex::GridIndex(Vec3 localPosition, Vec3 cellSize)
    : IndexX(cellSize.x > 0 ? RoundedQuotient(localPosition.x, cellSize.x) : 0),
      IndexY(cellSize.y > 0 ? RoundedQuotient(localPosition.y, cellSize.y) : 0),
      IndexZ(cellSize.z > 0 ? RoundedQuotient(localPosition.z, cellSize.z) : 0) {}

Vec3 GridIndex::Multiply(Vec3 multiplier) const {
    return {multiplier.x * float(IndexX), multiplier.y * float(IndexY), multiplier.z * float(IndexZ)};
}

// Taken axis by axis, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (3, 5, 0).
GridIndex GridIndex::GetMaxIndex(const GridIndex& a, const GridIndex& b) {
    return {std::max(a.IndexX, b.IndexX), std::max(a.IndexY, b.IndexY), std::max(a.IndexZ, b.IndexZ)};
}

GridIndex GridIndex::GetMinIndex(const GridIndex& a, const GridIndex& b) {
    return {std::min(a.IndexX, b.IndexX), std::min(a.IndexY, b.IndexY), std::min(a.IndexZ, b.IndexZ)};
}

std::string GridIndex::ToString() const {
    return fmt::format("GridIndex: {}, {}, {}", IndexX, IndexY, IndexZ);
}

// Cell (1, 2, 3): 397 xor 2 is 399, times 397 is 158403, xor 3 is 158400.
int32_t GridIndexComparer::Hash(const GridIndex& index) {
    // In unsigned arithmetic, which wraps as the hash must.
    const uint32_t x = uint32_t(index.IndexX), y = uint32_t(index.IndexY), z = uint32_t(index.IndexZ);
    return int32_t(((x * 397u) ^ y) * 397u ^ z);
}

namespace SpaceGridUtils {

// A step of 0 does not leave the number free but pulls it to 0. With a step of 45, 100 gives 2.22,
// then 2, then 90.
float RoundToNextMultiple(float number, float multiple) {
    if (multiple == 0) return 0;
    return Round(number / multiple) * multiple;
}

Vec3 GetNearestVec3(Vec3 point, Vec3 step) {
    return {RoundToNextMultiple(point.x, step.x), RoundToNextMultiple(point.y, step.y),
            RoundToNextMultiple(point.z, step.z)};
}

Vec3 InverseTransformPointUnscaled(const scene::Node& transform, Vec3 worldPoint) {
    return Inverse(transform.Rotation()) * (worldPoint - transform.Position());
}

Vec3 TransformPointUnscaled(const scene::Node& transform, Vec3 localPoint) {
    return transform.Position() + transform.Rotation() * localPoint;
}

// With steps of (0, 90, 0), angles of (10, 50, 5) become (0, 90, 0): the zero steps set the object
// upright.
Quat GetNearestRotation(Quat rotation, Vec3 steps) {
    const Vec3 angles = ToEuler(rotation);
    return Euler(RoundToNextMultiple(angles.x, steps.x), RoundToNextMultiple(angles.y, steps.y),
                 RoundToNextMultiple(angles.z, steps.z));
}

// With an unturned origin at x = 1 and a step of 0.5, world x = 2.3 is local 1.3, snaps to 1.5 and
// returns as 2.5. An axis with step 0 lands on the origin's own plane.
AlignmentCoordinate GetNearestCoordinate(const AlignmentCoordinate& base, const SpaceGridOrigin& origin,
                                         Vec3 snapDistance, Vec3 snapAngles) {
    const scene::Node& frame = origin.GetNode();
    const Vec3 snapped = GetNearestVec3(InverseTransformPointUnscaled(frame, base.Position), snapDistance);
    return {TransformPointUnscaled(frame, snapped), GetNearestRotation(base.Rotation, snapAngles), base.BoundExtents};
}

}  // namespace SpaceGridUtils

}  // namespace atrium::room_tools
