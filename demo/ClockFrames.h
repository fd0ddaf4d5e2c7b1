#pragma once

#include <memory>
#include <span>

#include "platform/base/Bytes.h"
#include "platform/graphics/Image.h"

namespace atrium::demo {

/// The frames of a demo video, for `video::VideoRecipe::paint`: a scenery, a clock that shows each frame's time with
/// hands and in digits, and the frame's code along the bottom.
class ClockFrames {
public:
    /// `scenery` is at least as large as the video; a wider one pans by `panPixels` a frame. The clock stands in a
    /// panel `clockHeight` pixels high at the top left, on a plate when `plate` is set.
    ClockFrames(int width, int height, int frameRate, const graphics::Image& scenery, int panPixels, int clockHeight,
                bool plate);

    void operator()(int64_t frame, std::span<uint8_t> rgba) const;
    /// The first frame, as a picture.
    graphics::Image Poster() const;

private:
    struct Layout;

    int _width, _height, _frameRate, _panPixels;
    int _sceneryWidth;
    std::shared_ptr<const Bytes> _scenery;
    std::shared_ptr<const Layout> _layout;
};

/// The sound of a clock: a tick each second over a quiet tone, interleaved stereo at 48000 a second.
void ClockSound(int64_t firstSample, std::span<float> stereo);

}  // namespace atrium::demo
