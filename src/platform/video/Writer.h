#pragma once

#include <functional>
#include <span>

#include "platform/base/Files.h"

namespace atrium::video {

/// A video to be made, frame by frame.
struct VideoRecipe {
    int width = 320;
    int height = 180;
    int frameRate = 30;
    double seconds = 10;
    bool withSound = true;
    /// Paints a frame: four bytes a pixel, the top row first.
    std::function<void(int64_t frame, std::span<uint8_t> rgba)> paint;
    /// The sound from a sample on, interleaved stereo at 48000 a second. Silence without it.
    std::function<void(int64_t firstSample, std::span<float> stereo)> sound;
};

/// Writes an MP4 file of H.264 and AAC, with a key frame each second, so that a seek decodes at most a second's
/// frames. Throws `std::runtime_error`.
void WriteVideo(const Path& path, const VideoRecipe& recipe);

}  // namespace atrium::video
