#pragma once

#include "platform/base/Action.h"
#include "platform/base/Task.h"
#include "platform/graphics/Texture.h"

namespace atrium::core {

/// One encoding, as it runs on a worker.
struct EncoderJob {
    Bytes Input;
    /// The JPEG, and its length in bytes.
    Bytes Result;
    int64_t EncodedDataLength = 0;
    int Width = 0, Height = 0;
    int64_t RowBytes = 0;
    int Quality = 75;
    graphics::PixelFormat GraphicsFormat = graphics::PixelFormat::Srgb;

    /// Throws `std::invalid_argument` for data that does not hold such a picture.
    void Execute();
};

struct Encoder {
    /// Encodes raw pixels as JPEG on a worker. A row is `rows` × `width` bytes long; the format is `Srgb`, `Linear` or
    /// `Red`. The bytes that `onComplete` gets last only for the call. Fails when the data is too short.
    static Task<bool> StartEncoderJob(Bytes textureData, int width, int height, graphics::PixelFormat graphicsFormat,
                                      int jpgQuality, int rows, Action<ByteView> onComplete = {});
};

}  // namespace atrium::core
