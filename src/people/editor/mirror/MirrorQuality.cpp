/*
 * Computes the mirror's texture size from plain numbers, with no scene or headset access.
 */
#include "people/editor/mirror/MirrorQuality.h"

#include <algorithm>
#include <cmath>

namespace atrium::editor {

int NearestPowerOfTwo(float value) {
    // Written as a negated test so that NaN also gives 0.
    if (!(value > 0)) return 0;
    int p = 1;
    while (float(p) < value && p < (1 << 30)) p <<= 1;
    // For 5, p is 8 and half is 4; 5 lies 1 above 4 and 3 below 8, so the result is 4. For 6 both
    // gaps are 2 and the result is 8.
    const float half = float(p) / 2;
    return value - half < float(p) - value ? p / 2 : p;
}

MirrorTextureSize MirrorTextureForDistance(float distance, float factor, int eyeWidth, int eyeHeight) {
    // A distance that is not finite counts as 0 and so gets the largest texture.
    const float d = std::isfinite(distance) ? std::max(0.f, distance) : 0.f;
    // At 7 m k is 2: an eye width of 2000 at factor 0.4 gives 400, which rounds to 512.
    const float k = std::floor(d / 6) + 1;
    return {NearestPowerOfTwo(std::floor(factor * float(eyeWidth) / k)),
            NearestPowerOfTwo(std::floor(factor * float(eyeHeight) / k))};
}

}  // namespace atrium::editor
