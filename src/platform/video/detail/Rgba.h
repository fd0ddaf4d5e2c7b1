#pragma once

#include <cstddef>
#include <cstdint>

struct AVFrame;

namespace atrium::video::detail {

/// Converts a decoded picture of 4:2:0 studio-range planes, as nearly every video holds, into RGBA rows `stride`
/// bytes apart from `top`, the picture's top row, as the libraries' converter does with its default colours. It writes
/// past the caches, as the pictures are shown some frames later, and writing them through the caches first reads
/// each line in. False, having written nothing, for a picture of another kind or a processor without the vector
/// instructions that it takes: the libraries' converter does those.
bool ConvertToRgba(const AVFrame& frame, uint8_t* top, ptrdiff_t stride);

}  // namespace atrium::video::detail
