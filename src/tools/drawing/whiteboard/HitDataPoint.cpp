/*
 * Converts painted points to and from the byte block that peers exchange, and single vectors and
 * rotations to bytes. Writing and reading share the little-endian word helpers, and the field
 * order in ToArray must match the offsets in FromArray.
 */
#include "tools/drawing/whiteboard/HitDataPoint.h"

#include <bit>
#include <cmath>

namespace atrium::drawing::pointblock {

namespace {

// Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutWord(Bytes& out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
}
void PutFloat(Bytes& out, float value) {
    PutWord(out, std::bit_cast<uint32_t>(value));
}
uint32_t Word(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
float Float(const uint8_t* at) {
    return std::bit_cast<float>(Word(at));
}

}  // namespace

// Fields start at byte 0 for the preview flag, 1 priority, 5 pressure, 9 seed, 13 position and 25
// rotation, ending at 41. A changed layout needs kRecordSize and FromArray changed with it.
Bytes ToArray(std::span<const HitDataPoint> points, bool compress) {
    Bytes records;
    records.reserve(points.size() * kRecordSize);
    for (const HitDataPoint& point : points) {
        records.push_back(point.Preview ? 1 : 0);
        PutWord(records, uint32_t(point.Priority));
        PutFloat(records, point.Pressure);
        PutWord(records, uint32_t(point.Seed));
        for (int i = 0; i < 3; ++i) PutFloat(records, point.Position[i]);
        for (float part : {point.Rotation.x, point.Rotation.y, point.Rotation.z, point.Rotation.w})
            PutFloat(records, part);
    }
    return compress ? Gzip(records) : records;
}

std::optional<std::vector<HitDataPoint>> FromArray(ByteView bytes, bool compress, size_t maxPoints) {
    // One byte short of another whole record: for 20 points this is 20 * 41 + 40 = 860 bytes,
    // which still divides down to 20 records.
    const size_t limit = maxPoints * kRecordSize + kRecordSize - 1;
    std::optional<Bytes> unpacked;
    if (compress) {
        unpacked = Gunzip(bytes, limit);
        if (!unpacked) return {};
        // From here the view points into unpacked, which is declared outside the branch so that it
        // outlives the loop below.
        bytes = *unpacked;
    } else if (bytes.size() > limit) {
        return {};
    }
    std::vector<HitDataPoint> points(bytes.size() / kRecordSize);
    for (size_t i = 0; i < points.size(); ++i) {
        const uint8_t* at = bytes.data() + i * kRecordSize;
        HitDataPoint& point = points[i];
        point.Preview = at[0] != 0;
        point.Priority = int32_t(Word(at + 1));
        point.Pressure = Float(at + 5);
        point.Seed = int32_t(Word(at + 9));
        point.Position = {Float(at + 13), Float(at + 17), Float(at + 21)};
        // The constructor takes w first while the record stores it last, hence offset 37 before
        // 25.
        point.Rotation = Quat(Float(at + 37), Float(at + 25), Float(at + 29), Float(at + 33));
        // One such number rejects the whole block, so no partial list reaches the caller.
        if (!std::isfinite(point.Pressure) || !IsFinite(point.Position) || !IsFinite(point.Rotation)) return {};
    }
    return points;
}

Bytes Vector3ToByte(Vec3 vector) {
    Bytes out;
    for (int i = 0; i < 3; ++i) PutFloat(out, vector[i]);
    return out;
}

Vec3 ByteToVector3(ByteView bytes) {
    // Input that is too short gives a default vector, not an error.
    if (bytes.size() < 12) return {};
    return {Float(&bytes[0]), Float(&bytes[4]), Float(&bytes[8])};
}

Bytes QuaternionToByte(Quat rotation) {
    Bytes out;
    for (float part : {rotation.x, rotation.y, rotation.z, rotation.w}) PutFloat(out, part);
    return out;
}

Quat ByteToQuaternion(ByteView bytes) {
    if (bytes.size() < 16) return {};
    return Quat(Float(&bytes[12]), Float(&bytes[0]), Float(&bytes[4]), Float(&bytes[8]));
}

}  // namespace atrium::drawing::pointblock
