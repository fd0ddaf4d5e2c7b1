#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace atrium::graphics {
class Texture;
}

// Test videos tell which frame they are by a band of black and white bars along the bottom of the picture: the
// frame's index in binary, the highest bit on the left. The bars are wide enough to come through compression whole.
namespace atrium::video {

inline constexpr int kFrameCodeBits = 12;

/// The band's height in the rows of a picture of that height.
int FrameCodeRows(int height);
/// The first column of a bar in a row of that many pixels: a column belongs to the bar into whose share of the width
/// it falls, and the bar after the last begins at the width.
size_t FrameCodeBarStart(int bit, size_t width);
/// Paints the bars of `frame` into one row of pixels, four bytes each; the band is that row, repeated.
void PaintFrameCodeRow(int64_t frame, std::span<uint8_t> row);
/// The frame that a picture shows, read from a texture whose lowest rows hold a picture of `width` × `height`, as a
/// movie's do; -1 where the band holds no bars.
int64_t ReadFrameCode(const graphics::Texture& picture, int width, int height);

}  // namespace atrium::video
