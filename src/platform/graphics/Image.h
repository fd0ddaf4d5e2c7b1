#pragma once

#include <algorithm>
#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/base/Bytes.h"
#include "platform/base/Color.h"

namespace atrium::graphics {

/// A picture file that is damaged, too large or of an unknown kind.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& what, std::source_location where = std::source_location::current())
        : std::runtime_error(what), _where(where) {}

    /// Where it was found to be wrong, as "file:line in function".
    std::string Trace() const;

private:
    std::source_location _where;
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
    /// Every other row and column, each pixel the mean of four. A side of 1 stays.
    Image Halved() const;

    /// Coordinates outside the picture read its edge, and write nothing.
    Color At(int x, int y) const;
    void Set(int x, int y, Color color);
    Image Resized(int newWidth, int newHeight) const;
    Image Cropped(int x, int y, int newWidth, int newHeight) const;
    void FlipRows();
};

/// ASTC blocks (sRGB, straight alpha) as a GPU takes them, without decoding. Row 0 is the bottom row. Usable on any
/// thread.
struct Blocks {
    /// Compressing in memory: smaller blocks keep more of the picture, larger ones take less memory.
    static constexpr int kCompressedSide = 4;
    /// The flat block sizes that ASTC has, in the order in which GL numbers their formats.
    static constexpr std::pair<int, int> kSides[] = {{4, 4}, {5, 4},  {5, 5},  {6, 5},  {6, 6},   {8, 5},   {8, 6},
                                                     {8, 8}, {10, 5}, {10, 6}, {10, 8}, {10, 10}, {12, 10}, {12, 12}};

    int width = 0;
    int height = 0;
    /// Texels a side of each block.
    int blockWidth = 0;
    int blockHeight = 0;
    /// Down to 1 x 1 when there are more than one, each half the one before.
    int levels = 1;
    /// Level after level, the largest first.
    Bytes data;

    /// Of an ASTC file, as they are. Throws `ImageError`.
    static Blocks ReadAstc(ByteView file, int maxSide = Image::kMaxSide);
    /// At normal quality, with all levels when `mipmaps`.
    static Blocks Compress(const Image& image, bool mipmaps, int blockSide = kCompressedSide);
    /// Of one level of a picture of that size.
    static size_t SizeOf(int width, int height, int blockWidth, int blockHeight);

    /// An ASTC file of the largest level.
    Bytes WriteAstc() const;
    /// The first byte of a level, and its side.
    size_t LevelOffset(int level) const;
    int LevelWidth(int level) const { return std::max(1, width >> level); }
    int LevelHeight(int level) const { return std::max(1, height >> level); }
    /// The largest level's pixels. Throws `ImageError`.
    Image Decode() const;
    /// One texel, decoding only its block; an edge for coordinates outside.
    Color At(int x, int y) const;
};

}  // namespace atrium::graphics
