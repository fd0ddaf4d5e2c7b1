#pragma once

#include <optional>

#include "platform/base/Bytes.h"
#include "platform/base/Math.h"
#include "platform/physics/Body.h"

namespace atrium::objects {

/// A force and where it acts, in the object's own space, as six little-endian 32-bit thousandths: 24 bytes.
struct ForcePacket {
    static constexpr size_t kSize = 24;

    Vec3 force;
    /// Zero for the centre of mass.
    Vec3 position;

    /// Values beyond what 32 bits hold are clamped, so a huge force stays a huge force of the same sign.
    Bytes Encode() const;
    /// Empty for fewer than 24 bytes; bytes after the 24th are ignored.
    static std::optional<ForcePacket> Decode(const Bytes& bytes);
};

/// The force modes as peers number them: 0 force, 1 impulse, 2 velocity change, 5 acceleration.
std::optional<physics::ForceMode> ForceModeFromWire(int mode);
int ForceModeToWire(physics::ForceMode mode);

}  // namespace atrium::objects
