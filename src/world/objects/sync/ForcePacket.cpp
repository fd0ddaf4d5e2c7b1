/*
 * Turns a force and its point of action into fixed-point bytes and back, and maps force modes to
 * their wire numbers. Encode and Decode are mirror images: the order in which one writes the six
 * numbers is the order in which the other reads them, so they must change together.
 */
#include "world/objects/sync/ForcePacket.h"

#include <cmath>
#include <limits>

namespace atrium::objects {

namespace {

constexpr double kScale = 1000;

// Cuts toward zero, so 1.2345 becomes 1234 and -0.0019 becomes -1. NaN is caught first because it
// would pass through the clamp, and converting it to an integer is undefined.
int32_t ToFixed(float value) {
    const double scaled = std::trunc(double(value) * kScale);
    if (std::isnan(scaled)) return 0;
    return int32_t(
        std::clamp(scaled, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

void Put(Bytes& bytes, int32_t value) {
    const auto bits = uint32_t(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
}

// Does no bounds check: four bytes must exist from `at`, which Decode ensures by testing the size
// first. The bytes DC 05 00 00 give 1500, hence 1.5.
float Take(const Bytes& bytes, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(bytes[at + i]) << (8 * i);
    return float(int32_t(bits)) / float(kScale);
}

}  // namespace

Bytes ForcePacket::Encode() const {
    Bytes bytes;
    bytes.reserve(kSize);
    for (const Vec3& vector : {force, position})
        for (int axis = 0; axis < 3; ++axis) Put(bytes, ToFixed(vector[axis]));
    return bytes;
}

std::optional<ForcePacket> ForcePacket::Decode(const Bytes& bytes) {
    if (bytes.size() < kSize) return std::nullopt;
    return ForcePacket{{Take(bytes, 0), Take(bytes, 4), Take(bytes, 8)},
                       {Take(bytes, 12), Take(bytes, 16), Take(bytes, 20)}};
}

std::optional<physics::ForceMode> ForceModeFromWire(int mode) {
    switch (mode) {
        case 0: return physics::ForceMode::Force;
        case 1: return physics::ForceMode::Impulse;
        case 2: return physics::ForceMode::VelocityChange;
        case 5: return physics::ForceMode::Acceleration;
        // 3 and 4 are gaps in the numbering, so they come back empty like any other unknown
        // number.
        default: return std::nullopt;
    }
}

int ForceModeToWire(physics::ForceMode mode) {
    switch (mode) {
        case physics::ForceMode::Force: return 0;
        case physics::ForceMode::Impulse: return 1;
        case physics::ForceMode::VelocityChange: return 2;
        case physics::ForceMode::Acceleration: return 5;
    }
    return 0;
}

}  // namespace atrium::objects
