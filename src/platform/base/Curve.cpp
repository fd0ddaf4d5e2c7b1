#include "platform/base/Curve.h"

namespace atrium::inline base {

Curve Curve::Linear(float fromTime, float from, float toTime, float to) {
    float slope = toTime == fromTime ? 0 : (to - from) / (toTime - fromTime);
    return {{{fromTime, from, slope, slope}, {toTime, to, slope, slope}}};
}

Curve Curve::EaseInOut(float fromTime, float from, float toTime, float to) {
    return {{{fromTime, from}, {toTime, to}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key &a = keys[i - 1], &b = keys[i];
        if (time >= b.time) continue;
        float span = b.time - a.time, t = (time - a.time) / span, u = 1 - t;
        return u * u * ((1 + 2 * t) * a.value + t * span * a.outSlope) +
               t * t * ((1 + 2 * u) * b.value - u * span * b.inSlope);
    }
    return keys.back().value;
}

}  // namespace atrium::inline base
