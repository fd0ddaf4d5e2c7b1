#pragma once

#include "platform/base/Bytes.h"

namespace atrium::graphics {

/// A JPEG file of pixels held elsewhere, four bytes each (sRGB), the bottom row first: what `Image::EncodeJpeg` makes,
/// without a copy of the pixels into an image. Usable on any thread. Throws `ImageError`.
Bytes EncodeJpeg(ByteView pixels, int width, int height, int quality);

}  // namespace atrium::graphics
