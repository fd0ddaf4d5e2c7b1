#pragma once

#include <memory>

#include "platform/base/Asset.h"
#include "platform/base/Task.h"
#include "platform/graphics/GpuCopy.h"
#include "platform/graphics/Image.h"

namespace atrium::graphics {

/// `Srgb` is for colours; the others hold linear data. In memory, a half takes a whole float.
/// `Depth` holds what a depth buffer does, as floats from 0 to 1 in the red channel; it is sampled without filtering.
enum class PixelFormat { Srgb, Linear, Red, RgbaHalf, RgbaFloat, RedFloat, Depth };
enum class TextureShape { Flat, Cube, Array };
enum class Filter { Point, Bilinear, Trilinear };
enum class Wrap { Repeat, Clamp, Mirror };

struct TextureLayout {
    int width = 1;
    int height = 1;
    PixelFormat format = PixelFormat::Srgb;
    bool mipmaps = false;
    TextureShape shape = TextureShape::Flat;
    /// Of an array. A cube has six: +x, -x, +y, -y, +z, -z.
    int layers = 1;
    /// The texels a side of its ASTC blocks, for a flat sRGB picture kept compressed; 0 for pixels.
    int blockWidth = 0;
    int blockHeight = 0;

    bool operator==(const TextureLayout&) const = default;
};

/// A picture for materials: plain memory until it is drawn. Row 0 is the bottom row.
class Texture : public Asset {
public:
    /// All zero.
    explicit Texture(TextureLayout layout);
    explicit Texture(Image image, bool mipmaps = true, PixelFormat format = PixelFormat::Srgb);
    /// Kept compressed: the GPU takes the blocks as they are where it has ASTC, and else they are decoded when the
    /// texture is first drawn. With mipmaps when the blocks have every level.
    explicit Texture(Blocks blocks);

    /// Decodes a file on a worker. Throws `ImageError`.
    static Task<std::shared_ptr<Texture>> Load(Bytes file, bool mipmaps = true);

    /// Whether the GPU takes ASTC blocks as they are. True while there is no GPU context, as then nothing can tell.
    /// Call it on the main thread.
    static bool GpuTakesBlocks();

    // Shared by all apps: don't change them.
    static const std::shared_ptr<Texture>& White();
    static const std::shared_ptr<Texture>& Black();
    static const std::shared_ptr<Texture>& Grey();
    static const std::shared_ptr<Texture>& FlatNormal();

    Filter filter = Filter::Trilinear;
    Wrap wrap = Wrap::Repeat;

    const TextureLayout& Layout() const { return _layout; }
    int Width() const { return _layout.width; }
    int Height() const { return _layout.height; }
    int MipCount() const;
    /// Of its plain pixels.
    size_t BytesPerPixel() const;
    bool IsCompressed() const { return _layout.blockWidth > 0; }

    /// The largest level, layer after layer; for a compressed texture, the blocks of every level. Empty for what
    /// only the GPU has written.
    ByteView Pixels() const { return _pixels; }
    /// The change shows at the next draw. A compressed texture is decoded into pixels first.
    std::span<uint8_t> EditPixels();
    /// Takes the image's size too.
    void SetImage(Image image);
    /// Exchanges the pixels with bytes of the same length: a new picture without a copy. Throws on another length.
    void SwapPixels(Bytes& pixels);
    Color GetPixel(int x, int y, int layer = 0) const;
    void SetPixel(int x, int y, Color color, int layer = 0);
    /// The first layer as it is in memory, decoded if need be; `ReadBack` gives what the GPU has drawn.
    Image ToImage() const;
    /// Of a compressed texture. Throws `ImageError` for one of pixels.
    Blocks ToBlocks() const;

    mutable GpuCopy gpu;

private:
    TextureLayout _layout;
    Bytes _pixels;
};

/// A texture that cameras, blits and compute shaders draw into.
class RenderTexture : public Texture {
public:
    explicit RenderTexture(TextureLayout layout);
    RenderTexture(int width, int height, PixelFormat format = PixelFormat::Srgb);

    /// From the app's pool, to which it returns with its last holder. It may hold an old picture.
    static std::shared_ptr<RenderTexture> Temporary(int width, int height, PixelFormat format = PixelFormat::Srgb);
};

}  // namespace atrium::graphics
