#pragma once

namespace atrium::editor {

/// The mirror's render texture, by the headset's eye texture and the viewer's distance: it is divided by one more
/// for every 6 m and kept to powers of two.
struct MirrorTextureSize {
    int width = 0, height = 0;
    bool operator==(const MirrorTextureSize&) const = default;
};

/// The nearer power of two; a tie goes up. 0 and less stay 0.
int NearestPowerOfTwo(float value);
/// `factor` is the headset's quality factor (0.4 or 0.9 of the eye texture).
MirrorTextureSize MirrorTextureForDistance(float distance, float factor, int eyeWidth, int eyeHeight);

}  // namespace atrium::editor
