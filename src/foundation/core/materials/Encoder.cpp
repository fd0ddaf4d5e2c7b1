/*
 * Repacks raw rows of pixels into a tightly packed four-channel image and encodes that as JPEG on
 * a worker. The coroutine moves the bytes into a job, hands the job to the worker and takes it
 * back with the result. Size and format are checked on the worker, not at the call.
 */
#include "foundation/core/materials/Encoder.h"

#include "platform/base/Jobs.h"
#include "platform/base/Log.h"

namespace atrium::core {

namespace {

using graphics::PixelFormat;

graphics::Image ToImage(ByteView data, int width, int height, PixelFormat format, int64_t rowBytes) {
    bool isGrey = format == PixelFormat::Red;
    if (!isGrey && format != PixelFormat::Srgb && format != PixelFormat::Linear) {
        throw std::invalid_argument("A JPEG needs eight bits a channel");
    }
    int64_t pixelBytes = isGrey ? 1 : 4;
    // Dividing the data size by the height avoids a product that could overflow. The last row
    // needs its padding too: 10 rows of 400 bytes take 4000 bytes.
    if (width <= 0 || height <= 0 || rowBytes < width * pixelBytes || int64_t(data.size()) / height < rowBytes) {
        throw std::invalid_argument("The pixel data does not hold a picture of that size");
    }

    graphics::Image image{width, height};
    for (int y = 0; y < height; ++y) {
        // Steps by the full row but takes only the pixels, so padding is dropped.
        ByteView row = data.subspan(y * rowBytes, width * pixelBytes);
        if (isGrey) {
            for (uint8_t grey : row) image.pixels.insert(image.pixels.end(), {grey, grey, grey, 255});
        } else {
            image.pixels.insert(image.pixels.end(), row.begin(), row.end());
        }
    }
    return image;
}

}  // namespace

void EncoderJob::Execute() {
    Result = ToImage(Input, Width, Height, GraphicsFormat, RowBytes).EncodeJpeg(Quality);
    EncodedDataLength = int64_t(Result.size());
}

Task<bool> Encoder::StartEncoderJob(Bytes textureData, int width, int height, PixelFormat graphicsFormat,
                                    int jpgQuality, int rows, Action<ByteView> onComplete) {
    // `rows` acts as the bytes for each pixel: 4 with a width of 100 gives 400, the least that
    // passes for colour.
    EncoderJob job{.Input = std::move(textureData),
                   .Width = width,
                   .Height = height,
                   .RowBytes = int64_t(rows) * width,
                   .Quality = jpgQuality,
                   .GraphicsFormat = graphicsFormat};
    job = co_await OnWorker([job = std::move(job)]() mutable {
        job.Execute();
        return std::move(job);
    });
    onComplete(job.Result);
    Log::Info("Encoded JPG size: {} bytes", job.EncodedDataLength);
    co_return true;
}

}  // namespace atrium::core
