/*
 * Writes a frame's index into the picture as black and white bars and reads it back from the
 * middle of each bar, halfway up the band, away from the edges where neighbours blur together.
 */
#include "platform/video/FrameCode.h"

#include <algorithm>

#include "platform/graphics/Texture.h"

namespace atrium::video {

int FrameCodeRows(int height) {
    return std::max(2, height / 10);
}

size_t FrameCodeBarStart(int bit, size_t width) {
    // Rounds up: at width 100, bar 1 starts at (100 + 11) / 12 = 9 and bar 12 at 1211 / 12 = 100,
    // the width.
    return (size_t(bit) * width + kFrameCodeBits - 1) / kFrameCodeBits;
}

void PaintFrameCodeRow(int64_t frame, std::span<uint8_t> row) {
    const size_t width = row.size() / 4;
    for (int bit = 0; bit < kFrameCodeBits; ++bit) {
        // Only the low 12 bits fit, so frame 4096 paints the same bars as frame 0.
        const uint8_t value = (frame >> (kFrameCodeBits - 1 - bit)) & 1 ? 255 : 0;
        for (size_t x = FrameCodeBarStart(bit, width); x < FrameCodeBarStart(bit + 1, width); ++x) {
            uint8_t* pixel = &row[x * 4];
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
        }
    }
}

int64_t ReadFrameCode(const graphics::Texture& picture, int width, int height) {
    int64_t frame = 0;
    const int y = FrameCodeRows(height) / 2;
    for (int bit = 0; bit < kFrameCodeBits; ++bit) {
        int x = (bit * 2 + 1) * width / (kFrameCodeBits * 2);
        Color color = picture.GetPixel(x, y);
        float light = (color.r + color.g + color.b) / 3;
        // Mid-grey is neither: the band is not there.
        if (light > 0.3f && light < 0.7f) return -1;
        frame = frame * 2 + (light >= 0.7f ? 1 : 0);
    }
    return frame;
}

}  // namespace atrium::video
