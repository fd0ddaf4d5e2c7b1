#pragma once

#include <memory>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Task.h"
#include "platform/graphics/Image.h"

// The JPEG work of a streamed page's frames, which is done on workers: the main thread only waits.
namespace atrium::media {

// What they give is shared: a task's result is copied to whoever waits for it, and a frame is large.

/// A JPEG file of pixels of three or four bytes each, the bottom row first, which stay as they are until it is made
/// (a page's shared frame). Throws `graphics::ImageError`.
Task<std::shared_ptr<Bytes>> EncodeStreamFrame(std::shared_ptr<const ByteView> pixels, int width, int height,
                                               int quality);

/// A frame's picture, or why there is none.
struct DecodedStreamFrame {
    graphics::Image image;
    /// Empty for a picture that can be shown.
    std::string error;
};
/// Refuses a picture that is empty, or whose pixels do not fill its size. `spent` are the pixels of a picture that is
/// no longer shown: they are freed on the worker, which spares the main thread the return of a frame's memory.
Task<std::shared_ptr<DecodedStreamFrame>> DecodeStreamFrame(std::string file, Bytes spent = {});

}  // namespace atrium::media
