/*
 * Makes, reads, scales, crops, halves and flips pictures held as rows of four-byte pixels.
 * Scaling, cropping, halving and single-pixel access find their bytes through `OffsetOf`, which
 * pulls coordinates to the nearest edge, so loops may reach past the border without tests of their
 * own. That needs at least one pixel, which is why several methods deal with empty pictures first.
 * `Set` and `FlipRows` change the picture in place; the other operations build a new one with
 * `Filled`.
 */
#include "platform/graphics/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace atrium::graphics {
namespace {

using Pixel = std::array<uint8_t, 4>;

Pixel ToPixel(Color color) {
    // Without the clamp a channel of 1.2 would give 306, which wraps to 50 in a byte.
    auto channel = [](float value) { return uint8_t(RoundToInt(Clamp01(value) * 255)); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

size_t OffsetOf(const Image& image, int x, int y) {
    // In a picture of 4 x 3, (5, 1) becomes (3, 1) and gives (1 * 4 + 3) * 4 = 28. Both sides must
    // be at least 1, or the clamps have no valid range.
    return (size_t(std::clamp(y, 0, image.height - 1)) * image.width + std::clamp(x, 0, image.width - 1)) * 4;
}

/// Scales the rows with a tent filter and turns the picture over its diagonal, so that two calls scale both sides.
Image ScaleAndTranspose(const Image& source, int length) {
    Image result = Image::Filled(source.height, length, kClear);
    float step = float(source.width) / float(length);
    // When shrinking, the tent widens to cover all source pixels; when enlarging it stays at 1,
    // which blends the two nearest.
    float reach = std::max(step, 1.f);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < length; ++x) {
            // Pixel centres lie at halves. From 4 pixels to 2, step is 2 and x = 0 gives center
            // 0.5; pixels -1 to 2 then weigh 0.5, 1.5, 1.5 and 0.5, with -1 read as 0.
            float center = (float(x) + 0.5f) * step - 0.5f;
            float sum[4] = {}, total = 0;
            for (int i = int(std::ceil(center - reach)); float(i) < center + reach; ++i) {
                float weight = reach - std::abs(float(i) - center);
                const uint8_t* pixel = &source.pixels[OffsetOf(source, i, y)];
                for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
                total += weight;
            }
            // x and y change places here, which is the transposition.
            uint8_t* pixel = &result.pixels[OffsetOf(result, y, x)];
            for (int c = 0; c < 4; ++c) pixel[c] = uint8_t(std::lround(sum[c] / total));
        }
    }
    return result;
}

/// sRGB to linear light, by the byte.
const std::array<float, 256>& LinearOfByte() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values;
        for (int i = 0; i < 256; ++i) values[i] = Color(i / 255.f, 0, 0).ToLinear().r;
        return values;
    }();
    return table;
}

}  // namespace

std::string ImageError::Trace() const {
    std::string_view file = _where.file_name();
    // With no slash, `find_last_of` gives `npos`, and adding 1 wraps it to 0, so the whole name
    // stays.
    file = file.substr(file.find_last_of('/') + 1);
    return fmt::format("{}:{} in {}", file, _where.line(), _where.function_name());
}

Image Image::Filled(int width, int height, Color color) {
    if (width < 0 || height < 0) throw ImageError("A picture cannot have a negative size");
    Image image{width, height, Bytes(size_t(width) * size_t(height) * 4)};
    Pixel pixel = ToPixel(color);
    // Relies on new `Bytes` being zero already.
    if (pixel == Pixel{}) return image;
    for (size_t i = 0; i < image.pixels.size(); i += 4) std::memcpy(&image.pixels[i], pixel.data(), 4);
    return image;
}

Color Image::At(int x, int y) const {
    if (pixels.empty()) return kClear;
    const uint8_t* pixel = &pixels[OffsetOf(*this, x, y)];
    return {pixel[0] / 255.f, pixel[1] / 255.f, pixel[2] / 255.f, pixel[3] / 255.f};
}

void Image::Set(int x, int y, Color color) {
    // `OffsetOf` would otherwise move the write to an edge pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::memcpy(&pixels[OffsetOf(*this, x, y)], ToPixel(color).data(), 4);
}

Image Image::Resized(int newWidth, int newHeight) const {
    if (pixels.empty()) return Filled(newWidth, newHeight, kClear);
    // The first call scales the width and leaves the picture on its side; the second scales the
    // former height and turns it upright.
    return ScaleAndTranspose(ScaleAndTranspose(*this, newWidth), newHeight);
}

Image Image::Cropped(int x, int y, int newWidth, int newHeight) const {
    Image result = Filled(newWidth, newHeight, kClear);
    if (pixels.empty()) return result;
    for (int row = 0; row < newHeight; ++row) {
        for (int column = 0; column < newWidth; ++column) {
            std::memcpy(&result.pixels[OffsetOf(result, column, row)], &pixels[OffsetOf(*this, x + column, y + row)],
                        4);
        }
    }
    return result;
}

Image Image::Halved() const {
    // Colours are averaged in linear light, as the GPU would make the level; alpha as it is.
    const std::array<float, 256>& linear = LinearOfByte();
    // An odd side rounds down: of 5 columns the result has 2, made from columns 0 to 3. The
    // picture must have pixels.
    Image result = Filled(std::max(1, width / 2), std::max(1, height / 2), kClear);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            float sum[4] = {};
            for (int corner = 0; corner < 4; ++corner) {
                // Corners 0 to 3 are (0, 0), (1, 0), (0, 1) and (1, 1). On a side of 1 the second
                // read clamps back to the first.
                const uint8_t* pixel = &pixels[OffsetOf(*this, 2 * x + corner % 2, 2 * y + corner / 2)];
                for (int c = 0; c < 3; ++c) sum[c] += linear[pixel[c]];
                sum[3] += pixel[3] / 255.f;
            }
            result.Set(x, y, Color(sum[0] / 4, sum[1] / 4, sum[2] / 4).ToSrgb().WithAlpha(sum[3] / 4));
        }
    }
    return result;
}

void Image::FlipRows() {
    size_t stride = size_t(width) * 4;
    // With an odd height the middle row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* row = pixels.data() + y * stride;
        std::swap_ranges(row, row + stride, pixels.data() + (height - 1 - y) * stride);
    }
}

}  // namespace atrium::graphics
