/*
 * Finds where the outline passes between neighbouring fine pixels, lowers the squared distances of
 * the texels around each such point, then gives each distance its sign and packs it into a byte.
 */
#include "platform/graphics/text/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace atrium::graphics {

Bytes DistanceField(ByteView coverage, int width, int height, int oversampling, int spread) {
    int fineWidth = width * oversampling, fineHeight = height * oversampling;
    // Positive inside, negative outside. No byte is exactly one half (127 gives -0.002, 128 gives
    // +0.002), so no pixel is zero and the products below catch each crossing.
    auto covered = [&](int x, int y) { return coverage[size_t(y) * fineWidth + x] / 255.f - 0.5f; };

    // The outline is sampled where the coverage crosses one half; each sample then lowers the distances around it.
    std::vector<float> squared(size_t(width) * height, float(spread * spread));
    auto addEdgePoint = [&](float fineX, float fineY) {
        // From fine pixels to texels: with an oversampling of 3, fine pixel 1 becomes 1.5 / 3 -
        // 0.5 = 0, the centre of the first texel.
        float x = (fineX + 0.5f) / float(oversampling) - 0.5f, y = (fineY + 0.5f) / float(oversampling) - 0.5f;
        int left = std::max(int(x) - spread + 1, 0), right = std::min(int(x) + spread, width - 1);
        for (int row = std::max(int(y) - spread + 1, 0); row <= std::min(int(y) + spread, height - 1); ++row) {
            float* line = &squared[size_t(row) * width];
            float rise = (float(row) - y) * (float(row) - y);
            for (int column = left; column <= right; ++column) {
                line[column] = std::min(line[column], rise + (float(column) - x) * (float(column) - x));
            }
        }
    };
    for (int y = 0; y + 1 < fineHeight; ++y) {
        for (int x = 0; x + 1 < fineWidth; ++x) {
            float here = covered(x, y), right = covered(x + 1, y), above = covered(x, y + 1);
            if (here * right < 0) addEdgePoint(float(x) + here / (here - right), float(y));
            if (here * above < 0) addEdgePoint(float(x), float(y) + here / (here - above));
        }
    }

    Bytes field(squared.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t index = size_t(y) * width + x;
            float side = covered(x * oversampling + oversampling / 2, y * oversampling + oversampling / 2);
            // The distances start at the spread squared and only sink, so this stays within 0 to
            // 255. With a spread of 8, 4 texels inside gives 127.5 * 1.5, rounded to 191.
            field[index] =
                uint8_t(std::lround(127.5f * (1 + std::copysign(std::sqrt(squared[index]), side) / float(spread))));
        }
    }
    return field;
}

}  // namespace atrium::graphics
