/*
 * Checks the wire form of a force and the point it acts on, including values it cannot hold, and
 * the numbers that stand for force modes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "world/objects/sync/ForcePacket.h"

namespace atrium::objects {
namespace {

TEST(ForcePacket, TravelsAsTwentyFourBytesOfThousandths) {
    // Values are cut toward zero, not rounded: 1.2345 becomes 1234 thousandths and -0.0019 becomes
    // -1.
    const Bytes bytes = ForcePacket{{1.2345f, -0.0019f, 0}, {0, 0.5f, -2}}.Encode();
    ASSERT_EQ(bytes.size(), ForcePacket::kSize);
    EXPECT_EQ(bytes[0], 0xD2);  // 1234, little-endian
    EXPECT_EQ(bytes[1], 0x04);
    const std::optional<ForcePacket> packet = ForcePacket::Decode(bytes);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->force, Vec3(1.234f, -0.001f, 0));
    EXPECT_EQ(packet->position, Vec3(0, 0.5f, -2));

    // Extra bytes at the end are ignored, while one byte too few yields no packet.
    Bytes longer = bytes;
    longer.push_back(7);
    EXPECT_EQ(ForcePacket::Decode(longer)->force, packet->force);
    EXPECT_FALSE(ForcePacket::Decode(Bytes(23)));
}

TEST(ForcePacket, ClampsWhatThirtyTwoBitsCannotHold) {
    // 1e9 in thousandths overflows 32 bits and stops at the nearest limit; NaN becomes 0.
    const float huge = 1e9f, nan = std::numeric_limits<float>::quiet_NaN();
    const std::optional<ForcePacket> packet = ForcePacket::Decode(ForcePacket{{huge, -huge, nan}, {}}.Encode());
    ASSERT_TRUE(packet);
    EXPECT_NEAR(packet->force.x, 2147483.647f, 1);
    EXPECT_NEAR(packet->force.y, -2147483.648f, 1);
    EXPECT_EQ(packet->force.z, 0);
}

TEST(ForcePacket, KnowsOnlyThePeersForceModes) {
    for (const physics::ForceMode mode : {physics::ForceMode::Force, physics::ForceMode::Impulse,
                                          physics::ForceMode::VelocityChange, physics::ForceMode::Acceleration})
        EXPECT_EQ(ForceModeFromWire(ForceModeToWire(mode)), mode);
    // Acceleration travels as 5, so 3 and 4 are gaps that must be refused.
    EXPECT_EQ(ForceModeToWire(physics::ForceMode::Acceleration), 5);
    for (const int mode : {-1, 3, 4, 6, 1000}) EXPECT_FALSE(ForceModeFromWire(mode)) << mode;
}

}  // namespace
}  // namespace atrium::objects
