#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Math.h"

namespace atrium::drawing {

/// One painted hit, as the hit generator made it.
struct HitDataPoint {
    bool Preview = false;
    int32_t Priority = 0;
    int32_t Seed = 0;
    float Pressure = 0;
    Vec3 Position;
    Quat Rotation;

    bool operator==(const HitDataPoint&) const = default;
};

/// The point block between peers: records of 41 bytes, little-endian, laid end to end, and as a whole GZip stream.
namespace pointblock {

inline constexpr size_t kRecordSize = 41;

Bytes ToArray(std::span<const HitDataPoint> points, bool compress);
/// The whole records of a block; bytes after the last whole record are ignored. Empty for a block that is damaged,
/// that would unpack to more than `maxPoints` records and a partial one, or that holds a number that is not finite.
std::optional<std::vector<HitDataPoint>> FromArray(ByteView bytes, bool compress, size_t maxPoints);

/// x, y, z as little-endian floats at 0, 4, 8.
Bytes Vector3ToByte(Vec3 vector);
Vec3 ByteToVector3(ByteView bytes);
/// x, y, z, w at 0, 4, 8, 12.
Bytes QuaternionToByte(Quat rotation);
Quat ByteToQuaternion(ByteView bytes);

}  // namespace pointblock

}  // namespace atrium::drawing
