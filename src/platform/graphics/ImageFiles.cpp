/*
 * Turns PNG, JPEG and ASTC files into pictures and back, and compresses pictures into ASTC blocks
 * with optional smaller levels. `Image::Decode` picks a reader by the file's first bytes; each
 * reader checks the claimed size before it makes room for pixels. PNG and JPEG rows are turned
 * over on the way in and out, as row 0 is the bottom one here, while ASTC rows keep their order.
 * ASTC files pass through `Blocks` in both directions, and library failures surface as
 * `ImageError`.
 */
#include <astcenc.h>
#include <fmt/format.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/graphics/JpegFile.h"

namespace atrium::graphics {
namespace {

constexpr std::string_view kPngMagic = "\x89PNG", kJpegMagic = "\xFF\xD8\xFF", kAstcMagic = "\x13\xAB\xA1\x5C";
constexpr size_t kAstcHeaderSize = 16, kAstcBlockBytes = 16;
constexpr astcenc_swizzle kRgba{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};

// Ties a library's object to its release function, so that it is released even when a check
// throws. A null pointer is held without calling `free`.
template <class T, class Free>
auto Owned(T* pointer, Free free) {
    return std::unique_ptr<T, Free>(pointer, free);
}

// The sides are 64-bit so that the unsigned sizes of a PNG header arrive without turning negative.
void CheckSize(int64_t width, int64_t height, int maxSide) {
    if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
        throw ImageError(
            fmt::format("A picture of {} x {} pixels is not within 1 to {} a side", width, height, maxSide));
    }
}

// The encoders hand the libraries a bare pointer along with the sides, so a mismatch would have
// them read past the end of the pixels.
void CheckWhole(const Image& image) {
    if (image.pixels.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        throw ImageError("The picture's pixels do not match its size");
    }
}

Image DecodePng(ByteView file, int maxSide) {
    png_image png{.version = PNG_IMAGE_VERSION};
    // `png` itself lives on the stack; what gets released is the reading state that libpng hangs
    // on it. Declared after `png`, the guard runs before `png` is gone.
    auto cleanUp = Owned(&png, png_image_free);
    auto check = [&](int succeeded) {
        if (!succeeded) throw ImageError(fmt::format("Damaged PNG: {}", png.message));
    };
    check(png_image_begin_read_from_memory(&png, file.data(), file.size()));
    CheckSize(png.width, png.height, maxSide);
    // Its rows take at least a bit a pixel and a byte each, and compress at most 1032 to 1: a header that claims more
    // than the file can hold would have the pixels made room for in vain.
    const uint64_t leastRows = uint64_t(png.height) * (1 + (uint64_t(png.width) + 7) / 8);
    if (file.size() < leastRows / 1032) {
        throw ImageError(
            fmt::format("The PNG file is too short for a picture of {} x {} pixels", png.width, png.height));
    }
    // Has to come between the two reading calls: the first fills in the file's own format, the
    // second converts to the one set here.
    png.format = PNG_FORMAT_RGBA;
    // Takes 16-bit files that name no colour space as sRGB; libpng would otherwise treat them as
    // linear and change their brightness.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Image image = Image::Filled(int(png.width), int(png.height), kClear);
    // The negative stride stores the file's top row last in memory. The pointer is still to the
    // start of the buffer, as libpng finds the last row itself.
    check(png_image_finish_read(&png, nullptr, image.pixels.data(), -image.width * 4, nullptr));
    return image;
}

Image DecodeJpeg(ByteView file, int maxSide) {
    auto decoder = Owned(tjInitDecompress(), tjDestroy);
    auto check = [&](int status) {
        // A warning from the library counts as a failure too, so a picture that it could only
        // recover in part is refused.
        if (status != 0) throw ImageError(fmt::format("Damaged JPEG: {}", tjGetErrorStr2(decoder.get())));
    };
    int width = 0, height = 0, sampling = 0, colorSpace = 0;
    check(tjDecompressHeader3(decoder.get(), file.data(), file.size(), &width, &height, &sampling, &colorSpace));
    CheckSize(width, height, maxSide);
    Image image = Image::Filled(width, height, kClear);
    // The 0 stands for rows without padding. `TJFLAG_LIMITSCANS` gives up on progressive files
    // with an excessive number of scans, which could take very long to decode though small.
    check(tjDecompress2(decoder.get(), file.data(), file.size(), image.pixels.data(), width, 0, height, TJPF_RGBA,
                        TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS));
    return image;
}

void CheckAstc(astcenc_error status) {
    if (status != ASTCENC_SUCCESS) throw ImageError(fmt::format("Bad ASTC: {}", astcenc_get_error_string(status)));
}

// The codec fits one block size and one thread, which is why the calls that use it pass thread
// index 0. `quality` matters only for compressing.
auto AstcCodec(int blockWidth, int blockHeight, unsigned flags, float quality = ASTCENC_PRE_FASTEST) {
    astcenc_config config;
    CheckAstc(astcenc_config_init(ASTCENC_PRF_LDR_SRGB, blockWidth, blockHeight, 1, quality, flags, &config));
    astcenc_context* context = nullptr;
    CheckAstc(astcenc_context_alloc(&config, 1, &context));
    return Owned(context, astcenc_context_free);
}

void CheckBlockSides(int blockWidth, int blockHeight) {
    // Order counts: 5 x 4 is in the list, 4 x 5 is not. Zero is refused too, so run this before
    // `SizeOf`, which divides by the sides.
    if (std::ranges::find(Blocks::kSides, std::pair(blockWidth, blockHeight)) == std::end(Blocks::kSides))
        throw ImageError(
            fmt::format("Bad ASTC: blocks of {} x {} texels are no size that it has", blockWidth, blockHeight));
}

/// Pixels of a picture of that size from its blocks.
Image DecodeBlocks(ByteView data, int width, int height, int blockWidth, int blockHeight) {
    auto codec = AstcCodec(blockWidth, blockHeight, ASTCENC_FLG_DECOMPRESS_ONLY);
    Image image = Image::Filled(width, height, kClear);
    // The library takes an array of slices, one for each layer of depth; a flat picture has a
    // single one, so the address of this pointer serves as the array.
    void* slice = image.pixels.data();
    astcenc_image target{unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, &slice};
    CheckAstc(astcenc_decompress_image(codec.get(), data.data(), data.size(), &target, &kRgba, 0));
    return image;
}

}  // namespace

size_t Blocks::SizeOf(int width, int height, int blockWidth, int blockHeight) {
    // Blocks cut by the edge count whole: 10 x 10 texels in 4 x 4 blocks take 3 * 3 blocks, or 144
    // bytes.
    return size_t((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight) * kAstcBlockBytes;
}

// An ASTC file's rows are kept in their order, as a GPU would take them: the first is the bottom one.
Blocks Blocks::ReadAstc(ByteView file, int maxSide) {
    if (file.size() < kAstcHeaderSize) throw ImageError("Bad ASTC: the header is cut short");
    if (AsText(file.first(4)) != kAstcMagic) throw ImageError("Bad ASTC: it has no ASTC header");
    // Three bytes, the lowest first: 0, 1, 0 reads as 256. The result is never negative, as it has
    // 24 bits at most.
    auto number = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16; };
    Blocks blocks{.width = number(7), .height = number(10), .blockWidth = file[4], .blockHeight = file[5]};
    CheckSize(blocks.width, blocks.height, maxSide);
    if (file[6] != 1 || number(13) != 1) throw ImageError("Bad ASTC: it is not a flat picture");
    CheckBlockSides(blocks.blockWidth, blocks.blockHeight);
    ByteView data = file.subspan(kAstcHeaderSize);
    const size_t size = SizeOf(blocks.width, blocks.height, blocks.blockWidth, blocks.blockHeight);
    // Checked before copying, so a header cannot claim more blocks than the file brings. Bytes
    // after the last block are left out.
    if (data.size() < size) throw ImageError("Bad ASTC: it is shorter than its header says");
    blocks.data.assign(data.begin(), data.begin() + ptrdiff_t(size));
    return blocks;
}

Blocks Blocks::Compress(const Image& image, bool mipmaps, int blockSide) {
    CheckWhole(image);
    CheckBlockSides(blockSide, blockSide);
    Blocks blocks{.width = image.width, .height = image.height, .blockWidth = blockSide, .blockHeight = blockSide};
    // A longer side of 5 has bit width 3, for levels of 5, 2 and 1; 256 gives 9 levels.
    if (mipmaps) blocks.levels = int(std::bit_width(unsigned(std::max(image.width, image.height))));
    // The offset just past the last level is the size of them all.
    blocks.data.resize(blocks.LevelOffset(blocks.levels));
    auto codec = AstcCodec(blockSide, blockSide, 0, ASTCENC_PRE_FAST);
    Image level = image;
    for (int i = 0; i < blocks.levels; ++i) {
        // Halving the previous level rounds down at each step and stops at 1, which gives the same
        // sides as `LevelWidth` and `LevelHeight`.
        if (i > 0) level = level.Halved();
        // Taken anew for each level, as the assignment above may replace the buffer.
        void* slice = level.pixels.data();
        astcenc_image source{unsigned(level.width), unsigned(level.height), 1, ASTCENC_TYPE_U8, &slice};
        const size_t at = blocks.LevelOffset(i), size = blocks.LevelOffset(i + 1) - at;
        CheckAstc(astcenc_compress_image(codec.get(), &source, &kRgba, &blocks.data[at], size, 0));
        // A context must be reset before it can compress another picture.
        CheckAstc(astcenc_compress_reset(codec.get()));
    }
    return blocks;
}

Bytes Blocks::WriteAstc() const {
    Bytes file = ToBytes(kAstcMagic);
    file.insert(file.end(), {uint8_t(blockWidth), uint8_t(blockHeight), 1});
    // Together with the 4 bytes of magic and 3 of block sides, these 9 complete the 16-byte
    // header. The final 1 is the depth that `ReadAstc` insists on.
    for (int side : {width, height, 1})
        file.insert(file.end(), {uint8_t(side), uint8_t(side >> 8), uint8_t(side >> 16)});
    // `data` may hold smaller levels after the first; they stay out of the file.
    const size_t size = std::min(data.size(), SizeOf(width, height, blockWidth, blockHeight));
    file.insert(file.end(), data.begin(), data.begin() + ptrdiff_t(size));
    return file;
}

size_t Blocks::LevelOffset(int level) const {
    size_t offset = 0;
    // For 8 x 8 texels in 4 x 4 blocks the levels take 64, 16, 16 and 16 bytes, so they start at
    // 0, 64, 80 and 96, and `LevelOffset(4)` is 112.
    for (int i = 0; i < level; ++i) offset += SizeOf(LevelWidth(i), LevelHeight(i), blockWidth, blockHeight);
    return offset;
}

Image Blocks::Decode() const {
    CheckBlockSides(blockWidth, blockHeight);
    // The fields are open to change from outside, so the size is compared again here and not only
    // in `ReadAstc`.
    if (data.size() < SizeOf(width, height, blockWidth, blockHeight)) throw ImageError("Bad ASTC: blocks are missing");
    return DecodeBlocks(data, width, height, blockWidth, blockHeight);
}

Color Blocks::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t row = size_t(width + blockWidth - 1) / blockWidth;
    // Blocks lie row after row. With a width of 10 and 4 x 4 blocks, a row has 3; texel (9, 5) is
    // in block 1 * 3 + 2 = 5, at byte 80, and is texel (1, 1) within it.
    const size_t at = (size_t(y / blockHeight) * row + size_t(x / blockWidth)) * kAstcBlockBytes;
    if (at + kAstcBlockBytes > data.size()) return kClear;
    // The block is decoded at its full size even at the picture's edge. A codec is set up on each
    // call, so `Decode` suits reading many texels better.
    return DecodeBlocks(ByteView(data).subspan(at, kAstcBlockBytes), blockWidth, blockHeight, blockWidth, blockHeight)
        .At(x % blockWidth, y % blockHeight);
}

ImageFormat Image::FormatOf(ByteView file) {
    std::string_view text = AsText(file);
    // A file shorter than the magic does not match, so an empty one ends up as `Unknown`.
    if (text.starts_with(kPngMagic)) return ImageFormat::Png;
    if (text.starts_with(kJpegMagic)) return ImageFormat::Jpeg;
    return text.starts_with(kAstcMagic) ? ImageFormat::Astc : ImageFormat::Unknown;
}

Image Image::Decode(ByteView file, int maxSide) {
    switch (FormatOf(file)) {
        case ImageFormat::Png: return DecodePng(file, maxSide);
        case ImageFormat::Jpeg: return DecodeJpeg(file, maxSide);
        case ImageFormat::Astc: return Blocks::ReadAstc(file, maxSide).Decode();
        default: throw ImageError("The file is no PNG, JPEG or ASTC picture");
    }
}

Bytes Image::EncodePng() const {
    CheckWhole(*this);
    png_image png{
        .version = PNG_IMAGE_VERSION, .width = unsigned(width), .height = unsigned(height), .format = PNG_FORMAT_RGBA};
    // An upper bound for the file; the call below replaces it with the size really written, to
    // which the buffer is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    Bytes file(size);
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, pixels.data(), -width * 4, nullptr)) {
        throw ImageError(fmt::format("Could not write a PNG: {}", png.message));
    }
    file.resize(size);
    file.shrink_to_fit();
    return file;
}

Bytes Image::EncodeJpeg(int quality) const {
    CheckWhole(*this);
    // Without `graphics::` the name would find this method and not the function below.
    return graphics::EncodeJpeg(pixels, width, height, quality);
}

Bytes EncodeJpeg(ByteView pixels, int width, int height, int quality) {
    // Callers may come here without an `Image`, so `CheckWhole` has not necessarily run.
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height) * 4)
        throw ImageError(fmt::format("{} bytes do not make a picture of {}x{}", pixels.size(), width, height));
    auto encoder = Owned(tjInitCompress(), tjDestroy);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // With `data` null the library allocates the output itself. JPEG has no alpha, so that channel
    // is dropped.
    int status = tjCompress2(encoder.get(), pixels.data(), width, 0, height, TJPF_RGBA, &data, &size, TJSAMP_420,
                             std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP);
    // Takes hold of the buffer before the status is looked at, so that it is freed on failure as
    // well.
    auto cleanUp = Owned(data, tjFree);
    if (status != 0) throw ImageError(fmt::format("Could not write a JPEG: {}", tjGetErrorStr2(encoder.get())));
    return Bytes(data, data + size);
}

Bytes Image::EncodeAstc(int blockSize) const {
    // No smaller levels are made, as `WriteAstc` would leave them out.
    return Blocks::Compress(*this, false, blockSize).WriteAstc();
}

}  // namespace atrium::graphics
