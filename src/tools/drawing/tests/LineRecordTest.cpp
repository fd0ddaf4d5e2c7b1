/*
 * Checks how a drawn line is laid out as bytes, that it survives the round trip, and that records
 * whose point count and length disagree are refused. Both tests start from the same line of three
 * points.
 */
#include <gtest/gtest.h>

#include "platform/base/Value.h"
#include "tools/drawing/lines/NetworkVRLine.h"

namespace atrium::drawing {
namespace {

NetworkVRLine ThreePoints() {
    NetworkVRLine line;
    line.lineId = 31;
    line.playerId = 3;
    line.lineStartWidth = line.lineEndWidth = 0.01f;
    line.colorR = 1, line.colorG = 0.5f, line.colorA = 1;
    line.worldPosition = {1, 2, 3};
    line.points = {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0.1f, -0.3f}};
    line.positionCount = 3;
    return line;
}

TEST(LineRecord, IsBigEndianWithItsPointsAfterTheHeader) {
    const Bytes bytes = SerializeVrLine(ThreePoints());
    // A header of 48 bytes and three points of three 4-byte floats: 48 + 3 * 12 = 84.
    ASSERT_EQ(bytes.size(), 84u);
    // Line id, player id and point count, four bytes each with the highest first.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)),
              (std::vector<uint8_t>{0, 0, 0, 31, 0, 0, 0, 3, 0, 0, 0, 3}));
    // 0.1f is 0x3DCCCCCD: point 1 begins at 48 + 12.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 60, bytes.begin() + 64)),
              (std::vector<uint8_t>{0x3D, 0xCC, 0xCC, 0xCD}));
    EXPECT_EQ(DeserializeVrLine(bytes), ThreePoints());
}

TEST(LineRecord, AReaderTakesOnlyWholeRecordsWithPoints) {
    const Bytes good = SerializeVrLine(ThreePoints());
    const auto withCount = [&](int count, size_t length) {
        Bytes bytes = good;
        // At least 12 bytes are kept so that writing the count at bytes 8 to 11 stays in range;
        // the cut to `length` comes last.
        bytes.resize(std::max<size_t>(length, 12));
        bytes[8] = uint8_t(uint32_t(count) >> 24), bytes[9] = uint8_t(uint32_t(count) >> 16);
        bytes[10] = uint8_t(uint32_t(count) >> 8), bytes[11] = uint8_t(count);
        bytes.resize(length);
        return bytes;
    };
    const struct {
        int count;
        size_t length;
    } bad[] = {
        {0, 48},        // no point: it would be indexed at -1
        {3, 83},        // a byte short
        {3, 85},        // a byte over
        {1 << 30, 84},  // a count that would allocate gigabytes
        {-1, 84},       // negative
        {2, 84},        // fewer than the length holds
        {4, 84},        // more
        {0, 0},         // nothing
    };
    for (const auto& [count, length] : bad) {
        EXPECT_THROW(DeserializeVrLine(withCount(count, length)), ValueError) << count << " in " << length;
    }
    // One point needs 48 + 12 = 60 bytes, so this shortened record is whole again.
    EXPECT_NO_THROW(DeserializeVrLine(withCount(1, 60)));
}

}  // namespace
}  // namespace atrium::drawing
