extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/video/detail/Rgba.h"

namespace atrium::video::detail {
namespace {

struct Planes {
    AVFrame* frame = av_frame_alloc();
    ~Planes() { av_frame_free(&frame); }
};

/// Bottom-up RGBA rows of the frame's size, as the decoder writes them: through ours when `ours`, else the libraries'.
std::vector<uint8_t> Convert(const AVFrame& frame, bool ours, bool& converted) {
    const int stride = frame.width * 4;
    std::vector<uint8_t> pixels(size_t(stride) * size_t(frame.height), 7);
    uint8_t* top = pixels.data() + size_t(frame.height - 1) * size_t(stride);
    if (ours) {
        converted = ConvertToRgba(frame, top, -stride);
        return pixels;
    }
    SwsContext* scaler = sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                        frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* planes[4] = {top};
    int strides[4] = {-stride};
    sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    sws_freeContext(scaler);
    converted = true;
    return pixels;
}

/// Studio-range colours, each colour sample over two pixels of two rows, exactly.
std::vector<uint8_t> Reference(const AVFrame& frame) {
    std::vector<uint8_t> pixels(size_t(frame.width) * size_t(frame.height) * 4);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const double level = 1.164383 * (frame.data[0][y * frame.linesize[0] + x] - 16);
            const double u = frame.data[1][y / 2 * frame.linesize[1] + x / 2] - 128;
            const double v = frame.data[2][y / 2 * frame.linesize[2] + x / 2] - 128;
            uint8_t* pixel = &pixels[(size_t(frame.height - 1 - y) * size_t(frame.width) + size_t(x)) * 4];
            const double rgb[3] = {level + 1.596027 * v, level - 0.391762 * u - 0.812968 * v, level + 2.017232 * u};
            for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(std::clamp(std::lround(rgb[c]), 0L, 255L));
            pixel[3] = 255;
        }
    }
    return pixels;
}

int Worst(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST(Rgba, ConvertsAtEveryWidthAndRowAsTheLibrariesDo) {
    std::mt19937 random(5);
    // Whole steps only; a tail at the right; an odd last row; a full-size picture's rows.
    for (auto [width, height] : {std::pair{32, 4}, {37, 5}, {160, 96}, {1920, 6}}) {
        Planes planes;
        AVFrame& frame = *planes.frame;
        frame.format = AV_PIX_FMT_YUV420P;
        frame.width = width;
        frame.height = height;
        ASSERT_GE(av_frame_get_buffer(&frame, 0), 0);
        // Every level somewhere, the extremes at the start of each plane.
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? height : (height + 1) / 2, columns = plane == 0 ? width : (width + 1) / 2;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < columns; ++x) {
                    const int at = y * columns + x;
                    frame.data[plane][y * frame.linesize[plane] + x] =
                        uint8_t(at < 2 ? at * 255 : std::uniform_int_distribution(0, 255)(random));
                }
            }
        }
        bool converted = false;
        const std::vector<uint8_t> ours = Convert(frame, true, converted);
        if (!converted) GTEST_SKIP() << "This processor lacks the vector instructions";
        EXPECT_LE(Worst(ours, Reference(frame)), 1) << width << "x" << height;
        // Where the libraries take the same shortcut, their own rounding is a little coarser. At other widths they
        // blend the colour samples, which is no part of the format.
        if (width % 16 == 0) EXPECT_LE(Worst(ours, Convert(frame, false, converted)), 3) << width << "x" << height;
    }
}

TEST(Rgba, LeavesOtherPicturesToTheLibraries) {
    Planes planes;
    planes.frame->format = AV_PIX_FMT_NV12;
    planes.frame->width = 16;
    planes.frame->height = 2;
    ASSERT_GE(av_frame_get_buffer(planes.frame, 0), 0);
    bool converted = true;
    const std::vector<uint8_t> pixels = Convert(*planes.frame, true, converted);
    EXPECT_FALSE(converted);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7), ptrdiff_t(pixels.size()));
}

}  // namespace
}  // namespace atrium::video::detail
