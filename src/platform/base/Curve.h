#pragma once

#include <vector>

#include "platform/base/Fields.h"

namespace atrium::inline base {

/// A number that changes smoothly through key points, and holds its value before the first and after the last.
struct Curve {
    struct Key {
        float time = 0, value = 0, inSlope = 0, outSlope = 0;
        ATRIUM_RECORD(time, value, inSlope, outSlope)
    };

    /// In order of time.
    std::vector<Key> keys;
    ATRIUM_RECORD(keys)

    static Curve Linear(float fromTime, float from, float toTime, float to);
    static Curve EaseInOut(float fromTime, float from, float toTime, float to);
    float Evaluate(float time) const;
};

}  // namespace atrium::inline base
