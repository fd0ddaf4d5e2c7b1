/*
 * Keeps pictures in memory as plain pixels or compressed blocks, and lends out render targets from
 * a pool. `_layout` says how the bytes in `_pixels` are to be read, so the two change together.
 * Edits of a compressed texture first turn it into plain pixels, and methods that change the bytes
 * touch `gpu` so that the next draw sees them. `_pixels` may be empty, which reads as clear.
 */
#include "platform/graphics/Texture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/Jobs.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Rendering.h"

namespace atrium::graphics {
namespace {

constexpr size_t kMaxIdleTargets = 8;

struct TargetPool {
    using Idle = std::vector<std::unique_ptr<RenderTexture>>;
    // Shared so that a target's deleter can hold it weakly and notice when the pool is gone.
    std::shared_ptr<Idle> idle = std::make_shared<Idle>();
};

bool HoldsFloats(PixelFormat format) {
    // Relies on the order of `PixelFormat`: the formats from `RgbaHalf` on are kept as floats.
    // `ChannelCount` leans on the order too.
    return format >= PixelFormat::RgbaHalf;
}

size_t ChannelCount(PixelFormat format) {
    return format == PixelFormat::Red || format >= PixelFormat::RedFloat ? 1 : 4;
}

size_t PixelIndex(const TextureLayout& layout, int x, int y, int layer) {
    // Layers are stacked as further rows. In a 4 by 4 array, x 2, y 3 of layer 1 is row 7 and so
    // pixel 30. Coordinates outside are clamped to the edge.
    size_t row = size_t(std::clamp(layer, 0, layout.layers - 1)) * layout.height + std::clamp(y, 0, layout.height - 1);
    return row * layout.width + std::clamp(x, 0, layout.width - 1);
}

std::shared_ptr<Texture> Plain(std::string name, Color color, PixelFormat format = PixelFormat::Srgb) {
    auto texture = std::make_shared<Texture>(Image::Filled(4, 4, color), false, format);
    texture->name = std::move(name);
    return texture;
}

}  // namespace

Texture::Texture(TextureLayout layout) : _layout(layout) {
    if (layout.width < 1 || layout.height < 1 || layout.layers < 1) throw ImageError("A texture needs a size");
    // The shape decides the count except for arrays: a cube gets six layers and a flat texture
    // one, whatever was asked.
    if (layout.shape != TextureShape::Array) _layout.layers = layout.shape == TextureShape::Cube ? 6 : 1;
}

Texture::Texture(Image image, bool mipmaps, PixelFormat format) : _layout{.format = format, .mipmaps = mipmaps} {
    SetImage(std::move(image));
}

Texture::Texture(Blocks blocks)
    : _layout{.width = blocks.width,
              .height = blocks.height,
              .mipmaps = blocks.levels > 1,
              .blockWidth = blocks.blockWidth,
              .blockHeight = blocks.blockHeight} {
    if (blocks.width < 1 || blocks.height < 1 || blocks.blockWidth < 1 || blocks.blockHeight < 1)
        throw ImageError("A texture needs a size");
    // Either one level or the full chain is accepted. `MipCount` reads the size from `_layout`,
    // which is filled in by now.
    if (_layout.mipmaps && blocks.levels != MipCount()) throw ImageError("The blocks lack levels of the picture");
    if (blocks.data.size() < blocks.LevelOffset(blocks.levels))
        throw ImageError("The blocks are fewer than the picture's size needs");
    _pixels = std::move(blocks.data);
}

Task<std::shared_ptr<Texture>> Texture::Load(Bytes file, bool mipmaps) {
    // The bytes move into the job, which keeps them alive while the worker decodes.
    Image image = co_await OnWorker([file = std::move(file)] { return Image::Decode(file); });
    co_return std::make_shared<Texture>(std::move(image), mipmaps);
}

bool Texture::GpuTakesBlocks() {
    return !HasContext() || Context().takesAstc;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto texture = Plain("White", kWhite);
    return texture;
}

const std::shared_ptr<Texture>& Texture::Black() {
    static const auto texture = Plain("Black", kClear);
    return texture;
}

const std::shared_ptr<Texture>& Texture::Grey() {
    static const auto texture = Plain("Grey", kGrey);
    return texture;
}

const std::shared_ptr<Texture>& Texture::FlatNormal() {
    // Linear, because the channels hold a direction and must not go through the sRGB curve.
    static const auto texture = Plain("FlatNormal", {0.5f, 0.5f, 1}, PixelFormat::Linear);
    return texture;
}

int Texture::MipCount() const {
    // Counts halvings of the longer side down to 1: 256 by 64 gives 9 levels, and so does 300 by
    // 64.
    return _layout.mipmaps ? int(std::bit_width(unsigned(std::max(Width(), Height())))) : 1;
}

size_t Texture::BytesPerPixel() const {
    return ChannelCount(_layout.format) * (HoldsFloats(_layout.format) ? sizeof(float) : 1);
}

std::span<uint8_t> Texture::EditPixels() {
    // Decoding replaces `_layout` as well, so the size below is that of plain pixels.
    if (IsCompressed()) SetImage(ToImage());
    _pixels.resize(size_t(Width()) * Height() * _layout.layers * BytesPerPixel());
    // Touched before the caller writes, so ask for the span again for each later round of changes.
    gpu.Touch();
    return _pixels;
}

void Texture::SwapPixels(Bytes& pixels) {
    // The caller gets the old bytes back in `pixels`. The product starts as `size_t` so that a
    // large texture doesn't overflow an int.
    if (pixels.size() != size_t(Width()) * Height() * _layout.layers * BytesPerPixel()) {
        throw std::invalid_argument("The pixels do not match the texture's size");
    }
    _pixels.swap(pixels);
    gpu.Touch();
}

void Texture::SetImage(Image image) {
    if (image.width < 1 || image.height < 1 || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        throw ImageError("The picture's pixels do not match its size");
    }
    // An image has four 8-bit channels, so a format other than `Srgb` becomes `Linear`.
    PixelFormat format = _layout.format == PixelFormat::Srgb ? PixelFormat::Srgb : PixelFormat::Linear;
    // The fields not named here fall back to their defaults: the texture becomes flat, with one
    // layer and no blocks. Only the mipmap setting carries over.
    _layout = {image.width, image.height, format, _layout.mipmaps};
    _pixels = std::move(image.pixels);
    gpu.Touch();
}

Color Texture::GetPixel(int x, int y, int layer) const {
    if (_pixels.empty()) return kClear;
    // Copies all the blocks for one texel; to read many, call `ToImage` once.
    if (IsCompressed()) return ToBlocks().At(x, y);
    const uint8_t* pixel = &_pixels[PixelIndex(_layout, x, y, layer) * BytesPerPixel()];
    // Channels that the format lacks keep these values: a `Red` byte of 51 reads as 0.2, 0, 0, 1.
    float channels[4] = {0, 0, 0, 1};
    if (HoldsFloats(_layout.format)) {
        std::memcpy(channels, pixel, BytesPerPixel());
    } else {
        for (size_t c = 0; c < BytesPerPixel(); ++c) channels[c] = pixel[c] / 255.f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

void Texture::SetPixel(int x, int y, Color color, int layer) {
    // A write outside the picture is dropped, where a read is clamped to the edge. The layer is
    // clamped in both.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    uint8_t* pixel = &EditPixels()[PixelIndex(_layout, x, y, layer) * BytesPerPixel()];
    float channels[4] = {color.r, color.g, color.b, color.a};
    if (HoldsFloats(_layout.format)) {
        std::memcpy(pixel, channels, BytesPerPixel());
    } else {
        // Clamped first, as a value above 1 would wrap around in a byte. Float formats above keep
        // such values.
        for (size_t c = 0; c < BytesPerPixel(); ++c) pixel[c] = uint8_t(RoundToInt(Clamp01(channels[c]) * 255));
    }
}

Image Texture::ToImage() const {
    if (IsCompressed()) return ToBlocks().Decode();
    Image image = Image::Filled(Width(), Height(), kClear);
    if (_layout.format <= PixelFormat::Linear && !_pixels.empty()) {
        // These formats match the image byte for byte, and the image's length limits the copy to
        // the first layer.
        std::memcpy(image.pixels.data(), _pixels.data(), image.pixels.size());
        return image;
    }
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) image.Set(x, y, GetPixel(x, y));
    }
    return image;
}

Blocks Texture::ToBlocks() const {
    if (!IsCompressed()) throw ImageError("The texture holds pixels, not blocks");
    return {Width(), Height(), _layout.blockWidth, _layout.blockHeight, MipCount(), _pixels};
}

RenderTexture::RenderTexture(TextureLayout layout) : Texture(layout) {
    // Repeating would blend in the opposite edge when sampling near a border.
    wrap = Wrap::Clamp;
}

RenderTexture::RenderTexture(int width, int height, PixelFormat format)
    : RenderTexture(TextureLayout{width, height, format}) {}

std::shared_ptr<RenderTexture> RenderTexture::Temporary(int width, int height, PixelFormat format) {
    const auto& idle = Slot<TargetPool>().idle;
    TextureLayout layout{width, height, format};
    std::unique_ptr<RenderTexture> target;
    // Only an idle target with exactly the same layout is reused.
    auto found = std::ranges::find_if(*idle, [&](const auto& each) { return each->Layout() == layout; });
    if (found == idle->end()) {
        target = std::make_unique<RenderTexture>(layout);
    } else {
        target = std::move(*found);
        idle->erase(found);
    }
    return {target.release(), [pool = std::weak_ptr(idle)](RenderTexture* released) {
                // Takes ownership first, so the target is freed on the early return when the pool
                // no longer exists.
                std::unique_ptr<RenderTexture> owned(released);
                auto list = pool.lock();
                if (!list) return;
                // A full list drops its front entry, the one that has been idle longest.
                if (list->size() == kMaxIdleTargets) list->erase(list->begin());
                list->push_back(std::move(owned));
            }};
}

}  // namespace atrium::graphics
