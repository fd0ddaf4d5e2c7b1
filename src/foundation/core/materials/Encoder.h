#pragma once

#include "platform/base/Action.h"
#include "platform/base/Task.h"
#include "platform/graphics/Texture.h"

namespace atrium::core {

struct Encoder {
    /// Encodes raw pixels as JPEG on a worker. A row is `rows` × `width` bytes long; the format is `Srgb`, `Linear` or
    /// `Red`. The bytes that `onComplete` gets last only for the call. Fails when the data is too short.
    static Task<bool> StartEncoderJob(Bytes textureData, int width, int height, graphics::PixelFormat graphicsFormat,
                                      int jpgQuality, int rows, Action<ByteView> onComplete = {});
};

}  // namespace atrium::core
