/*
 * Converts the frames of a streamed page between raw pixels and JPEG on a worker. Each public
 * coroutine moves its inputs into a job and awaits it, while a plain function in the unnamed
 * namespace does the work. The two directions fail differently: encoding throws, whereas decoding
 * turns an image error or a bad size into text inside its result. Nothing is kept between calls.
 */
#include "tools/media/streaming/StreamFrames.h"

#include "platform/base/Jobs.h"
#include "platform/graphics/JpegFile.h"

namespace atrium::media {

using graphics::Image;

namespace {

// The byte count alone tells the format: a 2x1 picture must have 6 bytes for RGB or 8 for RGBA.
// Anything else throws before a pixel is read.
Bytes Encode(ByteView pixels, int width, int height, int quality) {
    const size_t count = size_t(width) * size_t(height);
    if (count == 0 || (pixels.size() != count * 3 && pixels.size() != count * 4))
        throw graphics::ImageError(
            fmt::format("{} bytes do not make a picture of {}x{}", pixels.size(), width, height));
    // Four-byte pixels go to the encoder without a copy; three-byte ones are widened first.
    if (pixels.size() == count * 4) return graphics::EncodeJpeg(pixels, width, height, quality);
    Bytes opaque(count * 4);
    // The output's size ends the loop. For 2x1, `from` takes 0 and 3 while `to` takes 0 and 4, so
    // the sixth input byte is the last one read.
    for (size_t from = 0, to = 0; to < opaque.size(); from += 3, to += 4) {
        opaque[to] = pixels[from];
        opaque[to + 1] = pixels[from + 1];
        opaque[to + 2] = pixels[from + 2];
        opaque[to + 3] = 255;
    }
    return graphics::EncodeJpeg(opaque, width, height, quality);
}

// Only an `ImageError` becomes text here; another exception would leave through the awaited task.
DecodedStreamFrame Decode(const std::string& file) {
    DecodedStreamFrame decoded;
    try {
        decoded.image = Image::Decode(AsBytes(file));
    } catch (const graphics::ImageError& error) {
        decoded.error = fmt::format("[StreamReader] The frame could not be decoded: {}", error.what());
        return decoded;
    }
    const Image& image = decoded.image;
    // Widened before multiplying, so a large picture does not overflow `int`. A 160x90 picture
    // needs 57600 bytes.
    const size_t expected = size_t(image.width) * size_t(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() <= 1) {
        decoded.error = fmt::format("[StreamReader] The frame is empty: {} bytes for {}x{}, from {} bytes",
                                    image.pixels.size(), image.width, image.height, file.size());
    } else if (image.pixels.size() != expected) {
        // A texture loaded from it would read past its end.
        decoded.error = fmt::format(
            "[StreamReader] Raw texture data size mismatch: got {}, expected {} for {}x{} RGBA32 — frame dropped",
            image.pixels.size(), expected, image.width, image.height);
    }
    // A picture of the wrong size is still in `image` here, so callers must look at `error` first.
    return decoded;
}

}  // namespace

Task<std::shared_ptr<Bytes>> EncodeStreamFrame(std::shared_ptr<const ByteView> pixels, int width, int height,
                                               int quality) {
    // The job holds its own reference to the view, which therefore lives until the encoding ends.
    co_return co_await OnWorker([pixels = std::move(pixels), width, height, quality] {
        return std::make_shared<Bytes>(Encode(*pixels, width, height, quality));
    });
}

Task<std::shared_ptr<DecodedStreamFrame>> DecodeStreamFrame(std::string file, Bytes spent) {
    // The work, and what it holds, ends on the worker.
    co_return co_await OnWorker([file = std::move(file), spent = std::move(spent)] {
        return std::make_shared<DecodedStreamFrame>(Decode(file));
    });
}

}  // namespace atrium::media
