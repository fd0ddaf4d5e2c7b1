#pragma once

#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Math.h"

namespace atrium::drawing {

class VRLine;

/// One whole line as it travels to a newcomer: 48 bytes of header, big-endian, then 12 bytes a point.
struct NetworkVRLine {
    static constexpr size_t kHeaderSize = 48, kPointSize = 12;

    int lineId = 0, playerId = 0, positionCount = 0;
    float lineStartWidth = 0, lineEndWidth = 0;
    float colorR = 0, colorG = 0, colorB = 0, colorA = 0;
    Vec3 worldPosition;
    /// In the line's own space.
    std::vector<Vec3> points;

    NetworkVRLine() = default;
    explicit NetworkVRLine(const VRLine& line);

    bool operator==(const NetworkVRLine&) const = default;
};

/// The record's bytes.
Bytes SerializeVrLine(const NetworkVRLine& line);
/// Throws `ValueError` unless the bytes are one whole record with at least one point, all of its numbers finite.
NetworkVRLine DeserializeVrLine(ByteView bytes);
/// Registers the record as a custom type of the current app's relay; false when that fails.
bool RegisterNetworkVRLine();

}  // namespace atrium::drawing
