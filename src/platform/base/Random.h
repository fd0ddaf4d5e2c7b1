#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Math.h"

namespace atrium::inline base {

/// Repeatable random numbers. Not for secrets: see `SecureRandomBytes`.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}
    /// The current app's generator, seeded by its options.
    static Random& Current();

    uint64_t Next();
    /// From `min` up to, but without, `max`; `min` when the range is empty.
    int Range(int min, int max);
    float Range(float min, float max);
    /// From 0 up to, but without, 1.
    float Unit();
    Vec3 InsideUnitSphere();
    /// 36 characters, "8-4-4-4-12".
    std::string Uuid();

private:
    uint64_t _state;
};

}  // namespace atrium::inline base
