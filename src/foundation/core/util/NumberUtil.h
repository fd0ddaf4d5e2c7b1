/*
 * Scales numbers between ranges: NumberUtil holds the basic steps, and MappingUtil builds on them
 * to map values to 0..1 and back.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"

namespace atrium::core {

struct NumberUtil {
    template <class T>
    static float Normalize(T value, T min, T max) {
        // Dividing as doubles keeps the fraction for whole numbers: 5 in 0..10 gives 0.5.
        return float(double(value - min) / double(max - min));
    }
    /// Whole numbers are truncated.
    template <class T>
    static T NormalizeInv(float normalizedValue, T min, T max) {
        return T((max - min) * normalizedValue + min);
    }
    /// `max` wins when it is below `min`.
    template <class T>
    static T Clamp(T value, T min, T max) {
        return std::min(std::max(value, min), max);
    }
    template <std::floating_point T>
    static T CheckInfinity(T value, T defaultValue = 0) {
        // Replaces either infinity; NaN passes through.
        return std::isinf(value) ? defaultValue : value;
    }
};

/// From one range to another. All but `Remap` clamp.
struct MappingUtil {
    // Values outside the old range extrapolate: 15 from 0..10 to 0..100 gives 150. `oldMin` and
    // `oldMax` must differ.
    static float Remap(float value, float oldMin, float oldMax, float newMin, float newMax) {
        return (value - oldMin) * (newMax - newMin) / (oldMax - oldMin) + newMin;
    }
    static float MapLinearNormalizedFloat(float value, float min, float max) {
        // Bounds may come in either order. Equal ones lead to 0 / 0, and the NaN is turned into 0
        // below.
        auto [low, high] = std::minmax(min, max);
        float normalized = NumberUtil::Normalize(NumberUtil::Clamp(value, low, high), low, high);
        return std::isnan(normalized) ? 0 : normalized;
    }
    static float MapLinearFloat(float normalized, float min, float max) {
        return min + (max - min) * Clamp01(normalized);
    }
    static double MapExpoFloat(float normalized, double min, double max) {
        // Equal steps multiply by equal factors: 0.5 between 20 and 2000 gives 200. Both bounds
        // must be nonzero and of the same sign.
        return min * std::exp(std::log(max / min) * Clamp01(normalized));
    }
    static float MapLinearNormalizedInt(int value, int min, int max) {
        return NumberUtil::Normalize(NumberUtil::Clamp(value, min, max), min, max);
    }
    static float MapLinearInt(float normalized, int min, int max) {
        // Truncation goes toward zero, so 0.99 in 0..10 gives 9.
        return std::trunc(MapLinearFloat(normalized, float(min), float(max)));
    }
};

}  // namespace atrium::core
