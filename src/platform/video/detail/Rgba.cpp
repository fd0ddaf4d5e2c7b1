#include "platform/video/detail/Rgba.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace atrium::video::detail {

namespace {

#if defined(__x86_64__)

// Studio-range colours as the libraries' converter takes them by default: red = 1.164 (Y - 16) + 1.596 (V - 128),
// green = 1.164 (Y - 16) - 0.392 (U - 128) - 0.813 (V - 128), blue = 1.164 (Y - 16) + 2.017 (U - 128). In 16-bit
// fixed point, as the vector instructions take it: each term is a product rounded to its upper 17 bits, of the luma
// shifted up by 7 and of the colours by 8, in 64ths of a level.
constexpr int kLuma = 19077;
constexpr int kRedFromV = 13074;
constexpr int kGreenFromU = 3209;
constexpr int kGreenFromV = 6660;
constexpr int kBlueFromU = 16525;
constexpr int kFraction = 6;
constexpr int kHalf = 1 << (kFraction - 1);

int Product(int a, int b) {
    return (a * b + 0x4000) >> 15;
}
int Saturated(int value) {
    return std::clamp(value, -32768, 32767);
}
uint8_t Level(int sum) {
    return uint8_t(std::clamp(sum >> kFraction, 0, 255));
}

/// One pixel, as the vector code converts sixteen: the picture's right edge where its width is no whole step.
void ConvertPixel(uint8_t y, uint8_t u, uint8_t v, uint8_t* rgba) {
    const int level = Product((int(y) - 16) * 128, kLuma);
    const int du = (int(u) - 128) * 256, dv = (int(v) - 128) * 256;
    const int red = Saturated(Product(dv, kRedFromV) + kHalf);
    const int green = Saturated(kHalf - Saturated(Product(du, kGreenFromU) + Product(dv, kGreenFromV)));
    const int blue = Saturated(Product(du, kBlueFromU) + kHalf);
    rgba[0] = Level(Saturated(level + red));
    rgba[1] = Level(Saturated(level + green));
    rgba[2] = Level(Saturated(level + blue));
    rgba[3] = 255;
}

__attribute__((target("avx2"))) inline void Put(uint8_t* at, __m128i pixels, bool aligned) {
    if (aligned) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(at), pixels);
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
    }
}

/// Sixteen pixels a step, two rows at a time, as they share their colours.
__attribute__((target("avx2"))) void ConvertWithAvx2(const AVFrame& frame, uint8_t* top, ptrdiff_t stride) {
    const int width = frame.width, height = frame.height;
    const int whole = width & ~15;
    const __m256i lumaFloor = _mm256_set1_epi16(16), colourMiddle = _mm256_set1_epi16(128);
    const __m256i half = _mm256_set1_epi16(kHalf), opaque = _mm256_set1_epi16(255);
    const __m256i luma = _mm256_set1_epi16(kLuma), redFromV = _mm256_set1_epi16(kRedFromV);
    const __m256i greenFromU = _mm256_set1_epi16(kGreenFromU), greenFromV = _mm256_set1_epi16(kGreenFromV);
    const __m256i blueFromU = _mm256_set1_epi16(kBlueFromU);
    for (int y = 0; y < height; y += 2) {
        const uint8_t* us = frame.data[1] + ptrdiff_t(y / 2) * frame.linesize[1];
        const uint8_t* vs = frame.data[2] + ptrdiff_t(y / 2) * frame.linesize[2];
        const int rows = std::min(2, height - y);
        const uint8_t* ys[2] = {frame.data[0] + ptrdiff_t(y) * frame.linesize[0],
                                frame.data[0] + ptrdiff_t(y + rows - 1) * frame.linesize[0]};
        uint8_t* outs[2] = {top + ptrdiff_t(y) * stride, top + ptrdiff_t(y + rows - 1) * stride};
        const bool aligned[2] = {(uintptr_t(outs[0]) & 15) == 0, (uintptr_t(outs[1]) & 15) == 0};
        for (int x = 0; x < whole; x += 16) {
            // Each colour sample covers two pixels of each row.
            const __m128i u8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(us + x / 2));
            const __m128i v8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vs + x / 2));
            const __m256i u =
                _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(u8, u8)), colourMiddle), 8);
            const __m256i v =
                _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(v8, v8)), colourMiddle), 8);
            const __m256i red = _mm256_adds_epi16(_mm256_mulhrs_epi16(v, redFromV), half);
            const __m256i green = _mm256_subs_epi16(
                half, _mm256_adds_epi16(_mm256_mulhrs_epi16(u, greenFromU), _mm256_mulhrs_epi16(v, greenFromV)));
            const __m256i blue = _mm256_adds_epi16(_mm256_mulhrs_epi16(u, blueFromU), half);
            for (int row = 0; row < rows; ++row) {
                const __m256i level = _mm256_mulhrs_epi16(
                    _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(
                                                           reinterpret_cast<const __m128i*>(ys[row] + x))),
                                                       lumaFloor),
                                      7),
                    luma);
                const __m256i r = _mm256_srai_epi16(_mm256_adds_epi16(level, red), kFraction);
                const __m256i g = _mm256_srai_epi16(_mm256_adds_epi16(level, green), kFraction);
                const __m256i b = _mm256_srai_epi16(_mm256_adds_epi16(level, blue), kFraction);
                // In each half: eight reds and eight greens, eight blues and eight alphas; then paired, and the pairs
                // paired, into the half's first four pixels and its last four.
                const __m256i redGreen = _mm256_packus_epi16(r, g);
                const __m256i blueAlpha = _mm256_packus_epi16(b, opaque);
                const __m256i redBlue = _mm256_unpacklo_epi8(redGreen, blueAlpha);
                const __m256i greenAlpha = _mm256_unpackhi_epi8(redGreen, blueAlpha);
                const __m256i first = _mm256_unpacklo_epi8(redBlue, greenAlpha);
                const __m256i last = _mm256_unpackhi_epi8(redBlue, greenAlpha);
                uint8_t* out = outs[row] + ptrdiff_t(x) * 4;
                Put(out, _mm256_castsi256_si128(first), aligned[row]);
                Put(out + 16, _mm256_castsi256_si128(last), aligned[row]);
                Put(out + 32, _mm256_extracti128_si256(first, 1), aligned[row]);
                Put(out + 48, _mm256_extracti128_si256(last, 1), aligned[row]);
            }
        }
        for (int row = 0; row < rows; ++row) {
            for (int x = whole; x < width; ++x) ConvertPixel(ys[row][x], us[x / 2], vs[x / 2], outs[row] + x * 4);
        }
    }
    _mm_sfence();
}

#endif

}  // namespace

bool ConvertToRgba(const AVFrame& frame, uint8_t* top, ptrdiff_t stride) {
    // The libraries' converter takes these planes as studio range whatever the frame says, and so does this.
    if (frame.format != AV_PIX_FMT_YUV420P || frame.width < 1 || frame.height < 1) return false;
#if defined(__x86_64__)
    static const bool hasVectors = __builtin_cpu_supports("avx2");
    if (!hasVectors) return false;
    ConvertWithAvx2(frame, top, stride);
    return true;
#else
    (void)top;
    (void)stride;
    return false;
#endif
}

}  // namespace atrium::video::detail
