#pragma once

#include <stdexcept>

#include "platform/base/Bytes.h"
#include "platform/base/Color.h"

namespace atrium::graphics {

/// A picture file that is damaged, too large or of an unknown kind.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ImageFormat { Unknown, Png, Jpeg, Astc };

/// Pixels in memory, four bytes each (sRGB, straight alpha). Row 0 is the bottom row. Usable on any thread.
struct Image {
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    Bytes pixels;

    static Image Filled(int width, int height, Color color);
    /// By the file's first bytes.
    static ImageFormat FormatOf(ByteView file);
    /// PNG, JPEG or ASTC. Throws `ImageError`.
    static Image Decode(ByteView file, int maxSide = kMaxSide);

    Bytes EncodePng() const;
    Bytes EncodeJpeg(int quality = 75) const;
    Bytes EncodeAstc(int blockSize = 6) const;

    /// Coordinates outside the picture read its edge, and write nothing.
    Color At(int x, int y) const;
    void Set(int x, int y, Color color);
    Image Resized(int newWidth, int newHeight) const;
    Image Cropped(int x, int y, int newWidth, int newHeight) const;
    void FlipRows();
};

}  // namespace atrium::graphics
