/*
 * Turns a line into a flat record, the record into bytes and bytes back into a record, and
 * registers that pair of conversions with the relay. Writing and reading walk the same fixed order
 * of fields with a moving pointer, so a change to one side needs the same change to the other.
 * Writing trusts its input, while reading checks length, count and numbers before it returns a
 * record.
 */
#include "tools/drawing/lines/NetworkVRLine.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Value.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/relay/WireValue.h"
#include "tools/drawing/lines/VRLine.h"

namespace atrium::drawing {

namespace {

// Shifts give the same big-endian bytes on any host: 0x01020304 is written as 01 02 03 04.
void PutWord(uint8_t* at, uint32_t word) {
    at[0] = uint8_t(word >> 24), at[1] = uint8_t(word >> 16), at[2] = uint8_t(word >> 8), at[3] = uint8_t(word);
}
uint32_t Word(const uint8_t* at) {
    // Each byte is widened to unsigned first, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}
// Like the three helpers after it, moves the caller's pointer on by four bytes and checks no
// bounds, so the caller must have made sure of the room.
void PutInt(uint8_t*& at, int value) {
    PutWord(at, uint32_t(value));
    at += 4;
}
void PutFloat(uint8_t*& at, float value) {
    // Carries the bit pattern, not a rounded value: 1.0f travels as 3F 80 00 00.
    PutWord(at, std::bit_cast<uint32_t>(value));
    at += 4;
}
int TakeInt(const uint8_t*& at) {
    const int value = int(Word(at));
    at += 4;
    return value;
}
float TakeFloat(const uint8_t*& at) {
    const float value = std::bit_cast<float>(Word(at));
    at += 4;
    return value;
}

}  // namespace

NetworkVRLine::NetworkVRLine(const VRLine& line)
    : lineId(line.lineId), playerId(line.playerId), worldPosition(line.GetNode().Position()) {
    // Without a renderer the record keeps no points, and DeserializeVrLine would refuse its bytes.
    if (!line.line) return;
    const graphics::LineRenderer& renderer = *line.line;
    points = renderer.points;
    positionCount = int(points.size());
    // The multiplier stands for the whole width because BuildVRLine sets the renderer's own width
    // to 1.
    lineStartWidth = lineEndWidth = renderer.widthMultiplier;
    if (const auto material = renderer.SharedMaterial()) {
        const Color color = material->MainColor();
        colorR = color.r, colorG = color.g, colorB = color.b, colorA = color.a;
    }
}

Bytes SerializeVrLine(const NetworkVRLine& line) {
    // Three integers and nine floats of four bytes make the 48 of the header; a line of two points
    // takes 48 + 24 = 72 bytes.
    Bytes bytes(NetworkVRLine::kHeaderSize + NetworkVRLine::kPointSize * line.points.size());
    uint8_t* at = bytes.data();
    PutInt(at, line.lineId);
    PutInt(at, line.playerId);
    // Taken from the points themselves, not from positionCount, so that the count always fits the
    // length.
    PutInt(at, int(line.points.size()));
    for (float value : {line.lineStartWidth, line.lineEndWidth, line.colorR, line.colorG, line.colorB, line.colorA,
                        line.worldPosition.x, line.worldPosition.y, line.worldPosition.z}) {
        PutFloat(at, value);
    }
    for (Vec3 point : line.points) {
        PutFloat(at, point.x);
        PutFloat(at, point.y);
        PutFloat(at, point.z);
    }
    return bytes;
}

NetworkVRLine DeserializeVrLine(ByteView bytes) {
    // At least 60 bytes: this keeps the header reads below in bounds and the subtraction for the
    // point count from wrapping round.
    if (bytes.size() < NetworkVRLine::kHeaderSize + NetworkVRLine::kPointSize) {
        throw ValueError(fmt::format("a line record of {} bytes holds no point", bytes.size()));
    }
    NetworkVRLine line;
    const uint8_t* at = bytes.data();
    line.lineId = TakeInt(at);
    line.playerId = TakeInt(at);
    line.positionCount = TakeInt(at);
    // The count is the peer's word: it must be what the length says, before anything is allocated for it.
    const size_t points = (bytes.size() - NetworkVRLine::kHeaderSize) / NetworkVRLine::kPointSize;
    // A count below 1 is refused before the cast, which would turn a negative one into a huge
    // size. The last test catches stray bytes: 73 bytes divide down to 2 points, but 2 points need
    // exactly 72.
    if (line.positionCount < 1 || size_t(line.positionCount) != points ||
        NetworkVRLine::kHeaderSize + NetworkVRLine::kPointSize * points != bytes.size()) {
        throw ValueError(
            fmt::format("a line record of {} bytes says it holds {} points", bytes.size(), line.positionCount));
    }
    line.lineStartWidth = TakeFloat(at);
    line.lineEndWidth = TakeFloat(at);
    line.colorR = TakeFloat(at);
    line.colorG = TakeFloat(at);
    line.colorB = TakeFloat(at);
    line.colorA = TakeFloat(at);
    line.worldPosition.x = TakeFloat(at);
    line.worldPosition.y = TakeFloat(at);
    line.worldPosition.z = TakeFloat(at);
    line.points.resize(points);
    bool finite = IsFinite(line.worldPosition);
    for (float value : {line.lineStartWidth, line.lineEndWidth, line.colorR, line.colorG, line.colorB, line.colorA})
        finite = finite && std::isfinite(value);
    for (Vec3& point : line.points) {
        point.x = TakeFloat(at);
        point.y = TakeFloat(at);
        point.z = TakeFloat(at);
        finite = finite && IsFinite(point);
    }
    // A point that is no number would spoil the bounds of the line, and its collider.
    if (!finite) throw ValueError("a line record holds a number that is not finite");
    return line;
}

bool RegisterNetworkVRLine() {
    // Stops the build if the sizes drift: 48 + 12 * 2000 = 24048.
    static_assert(NetworkVRLine::kHeaderSize + NetworkVRLine::kPointSize * 2000 == 24048);
    if (relay::RegisterCustomType<NetworkVRLine>(model::PhotonCustomTypeCodes::VrLineTypeCode, SerializeVrLine,
                                                 DeserializeVrLine)) {
        return true;
    }
    // Packing an empty record shows which code the type has; a ValueError on the way counts as not
    // registered.
    try {
        // Registered already in this app, by an earlier line store, under its own code.
        return relay::PackCustom(NetworkVRLine()).AsCustom().code == model::PhotonCustomTypeCodes::VrLineTypeCode;
    } catch (const ValueError&) {
        return false;
    }
}

}  // namespace atrium::drawing
