/*
 * Paints the frames of a video and computes the samples of its sound, each from its number alone,
 * so nothing carries over from one call to the next. The constructor does the slow work once: it
 * turns the scenery's rows top first and finds which pixels the dial's still marks cover. Both
 * results sit behind shared pointers to const data, so copies of the painter share them. The call
 * operator then paints from back to front: scenery, plate, marks, hands, digits, and last the
 * frame's code over the bottom rows.
 */
#include "demo/ClockFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/video/FrameCode.h"

namespace atrium::demo {
namespace {

using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kInk = {0xF4, 0xF1, 0xEA}, kHand = {0xF2, 0xA9, 0x3B};
constexpr int kSoundRate = 48000;

/// The seven segments of each digit, a to g, a bit each.
constexpr uint8_t kSegments[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

/// A frame being painted: four bytes a pixel, the top row first.
struct Canvas {
    // Borrowed, and at least width * height * 4 bytes long: the painting is clipped to the width
    // and height, not to the span's size.
    std::span<uint8_t> rgba;
    int width, height;

    /// `alpha` from 0 to 255.
    void Blend(int x, int y, Rgb color, int alpha) const {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        alpha = std::min(alpha, 255);
        uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        // Adding 127 rounds to the nearest value: 100 under 200 at alpha 128 gives (12700 + 25600
        // + 127) / 255 = 150. The fourth byte stays as it was.
        for (int c = 0; c < 3; ++c) pixel[c] = uint8_t((pixel[c] * (255 - alpha) + color[c] * alpha + 127) / 255);
    }

    void Fill(int x0, int y0, int x1, int y1, Rgb color) const {
        // The far edges are exclusive, so rectangles that share an edge share no pixel.
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width), y1 = std::min(y1, height);
        for (int y = y0; y < y1; ++y) {
            uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x0)) * 4];
            for (int x = x0; x < x1; ++x, pixel += 4) std::memcpy(pixel, color.data(), 3);
        }
    }

    /// A line with round ends, `thickness` wide, smoothed at its edge.
    void Line(float ax, float ay, float bx, float by, float thickness, Rgb color) const {
        float half = thickness / 2;
        int x0 = int(std::floor(std::min(ax, bx) - half - 1)), x1 = int(std::ceil(std::max(ax, bx) + half + 1));
        int y0 = int(std::floor(std::min(ay, by) - half - 1)), y1 = int(std::ceil(std::max(ay, by) + half + 1));
        // The lower bound keeps the division below finite when both ends fall on one point, which
        // then paints as a dot.
        float dx = bx - ax, dy = by - ay, length2 = std::max(dx * dx + dy * dy, 1e-6f);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f - ax, py = float(y) + 0.5f - ay;
                // How far along the line its nearest point lies, 0 at one end and 1 at the other;
                // the clamp is what makes the ends round.
                float along = std::clamp((px * dx + py * dy) / length2, 0.f, 1.f);
                float distance = std::hypot(px - along * dx, py - along * dy);
                // A thickness of 4 gives full cover up to 1.5 from the middle, about half at 2 and
                // none from 2.5 on.
                Blend(x, y, color, int((half + 0.5f - distance) * 255));
            }
        }
    }

    /// A seven-segment digit of that height, its top left at (x, y); returns its width.
    int Digit(int digit, int x, int y, int height, Rgb color) const {
        // A digit 90 high is 49 wide, with strokes 10 thick.
        int w = height * 11 / 20, t = std::max(2, height / 9), mid = y + height / 2;
        uint8_t on = kSegments[digit % 10];
        auto segment = [&](int bit, int x0, int y0, int x1, int y1) {
            if (on & (1 << bit)) Fill(x0, y0, x1, y1, color);
        };
        // Clockwise from the top with the middle bar last, in step with the bits of the table.
        segment(0, x + t, y, x + w - t, y + t);
        segment(1, x + w - t, y + t, x + w, mid);
        segment(2, x + w - t, mid, x + w, y + height - t);
        segment(3, x + t, y + height - t, x + w - t, y + height);
        segment(4, x, mid, x + t, y + height - t);
        segment(5, x, y + t, x + t, mid);
        segment(6, x + t, mid - t / 2, x + w - t, mid - t / 2 + t);
        return w;
    }
};

}  // namespace

/// Where the clock's parts lie, and the face's marks, which stand still: the pixels of the panel that they cover.
struct ClockFrames::Layout {
    int x, y, width, height;
    // Counted from the panel's corner, not the frame's; painting adds x and y.
    float centreX, centreY, radius;
    bool plate;
    std::vector<std::pair<uint32_t, uint8_t>> marks;
};

ClockFrames::ClockFrames(int width, int height, int frameRate, const graphics::Image& scenery, int panPixels,
                         int clockHeight, bool plate)
    : _width(width), _height(height), _frameRate(frameRate), _panPixels(panPixels), _sceneryWidth(scenery.width) {
    // A frame copies _width pixels out of each scenery row, starting as far in as the spare width,
    // so a smaller scenery would be read past its end.
    if (scenery.width < width || scenery.height < height) throw std::invalid_argument("The scenery is too small");
    if (scenery.width < width || scenery.height != height) throw std::invalid_argument("The scenery does not fit");
    graphics::Image topFirst = scenery;
    topFirst.FlipRows();
    _scenery = std::make_shared<const Bytes>(std::move(topFirst.pixels));

    auto layout = std::make_shared<Layout>();
    // A clock 200 high gets a margin of 25, a panel 480 wide and a dial of radius 84.
    const int margin = clockHeight / 8;
    layout->x = margin;
    layout->y = margin;
    layout->height = clockHeight;
    layout->width = clockHeight * 12 / 5;
    layout->centreX = float(clockHeight) * 0.5f;
    layout->centreY = float(clockHeight) * 0.5f;
    layout->radius = float(clockHeight) * 0.42f;
    layout->plate = plate;
    const float ring = std::max(2.f, layout->radius / 24);
    // Both loops run to the height: the dial fills the square at the panel's left, and the digits
    // take the rest.
    for (int y = 0; y < layout->height; ++y) {
        for (int x = 0; x < layout->height; ++x) {
            float px = float(x) + 0.5f - layout->centreX, py = float(y) + 0.5f - layout->centreY;
            float fromCentre = std::hypot(px, py);
            float cover = std::clamp(ring / 2 + 0.5f - std::abs(fromCentre - layout->radius), 0.f, 1.f);
            // A mark each five seconds, longer at the quarters.
            float angle = std::atan2(px, -py) / (2 * kPi) * 12, nearest = std::round(angle);
            // The angle runs clockwise from the top in twelfths of a turn, -6 to 6, so whole
            // numbers are marks and multiples of 3 are quarters; -3 % 3 is 0 as well.
            float length = int(std::lround(nearest)) % 3 == 0 ? 0.2f : 0.1f;
            // The distance from the middle of the mark, along the arc, in pixels.
            float across = std::abs(angle - nearest) * 2 * kPi / 12 * fromCentre;
            if (fromCentre > layout->radius * (1 - length) && fromCentre < layout->radius)
                cover = std::max(cover, std::clamp(ring / 2 + 0.5f - across, 0.f, 1.f));
            // Keeping only covered pixels spares each frame the rest. The index counts along the
            // panel's rows, so painting must divide by the same width.
            if (cover > 0)
                layout->marks.emplace_back(uint32_t(y * layout->width + x), uint8_t(std::lround(cover * 255)));
        }
    }
    _layout = std::move(layout);
}

// Needs a frame number from zero up: a negative one would take the pan and the digits below their
// ranges.
void ClockFrames::operator()(int64_t frame, std::span<uint8_t> rgba) const {
    // The scenery, from where the pan has got to: there and back, so that it never runs out.
    const int travel = _sceneryWidth - _width;
    int pan = 0;
    // With no spare width the remainder below would divide by zero.
    if (travel > 0 && _panPixels > 0) {
        // With 720 pixels to travel and 4 a frame, frame 200 is at step 800 of 1440, so on its way
        // back at 1440 - 800 = 640.
        int64_t step = frame * _panPixels % (2 * int64_t(travel));
        pan = int(step <= travel ? step : 2 * travel - step);
    }
    const size_t row = size_t(_width) * 4;
    for (int y = 0; y < _height; ++y) {
        std::memcpy(&rgba[y * row], &(*_scenery)[(size_t(y) * size_t(_sceneryWidth) + size_t(pan)) * 4], row);
    }

    const Layout& clock = *_layout;
    Canvas canvas{rgba, _width, _height};
    if (clock.plate) {
        for (int y = clock.y; y < clock.y + clock.height; ++y) {
            for (int x = clock.x; x < clock.x + clock.width; ++x) canvas.Blend(x, y, {0x10, 0x1C, 0x20}, 150);
        }
    }
    for (auto [at, alpha] : clock.marks) {
        // In a panel 480 wide, index 1445 is column 5 of row 3.
        canvas.Blend(clock.x + int(at % uint32_t(clock.width)), clock.y + int(at / uint32_t(clock.width)), kInk, alpha);
    }

    const double seconds = double(frame) / _frameRate;
    const float cx = float(clock.x) + clock.centreX, cy = float(clock.y) + clock.centreY, r = clock.radius;
    // Turns count clockwise from the top: a quarter turn has sine 1 and cosine 0 and points right.
    // The cosine is subtracted because y grows downwards.
    auto hand = [&](double turns, float length, float thickness, Rgb color) {
        auto angle = float(turns * 2 * kPi);
        canvas.Line(cx, cy, cx + std::sin(angle) * r * length, cy - std::cos(angle) * r * length, thickness, color);
    };
    // One turn an hour and one a minute. The seconds keep their fraction, so both hands glide from
    // frame to frame.
    hand(seconds / 3600, 0.6f, r / 10, kInk);
    hand(seconds / 60, 0.88f, r / 22, kHand);

    // "MM:SS" large, and the frame's number below it.
    const int big = clock.height * 2 / 5, small = clock.height / 4, gap = big / 6;
    // For a clock 200 high, the large digits are 44 wide with gaps of 13; the row starts 213 into
    // the panel and ends within its 480.
    int x = clock.x + clock.height + gap, y = clock.y + clock.height / 10;
    auto whole = int64_t(seconds);
    // The -1 stands for the colon. 754 seconds give 1, 2, the colon, 3 and 4; the minutes start
    // again after 99.
    for (int digit : {int(whole / 600 % 10), int(whole / 60 % 10), -1, int(whole % 60 / 10), int(whole % 10)}) {
        if (digit < 0) {
            int dot = std::max(2, big / 9);
            canvas.Fill(x, y + big / 3 - dot / 2, x + dot, y + big / 3 + dot / 2, kInk);
            canvas.Fill(x, y + big * 2 / 3 - dot / 2, x + dot, y + big * 2 / 3 + dot / 2, kInk);
            x += dot + gap;
        } else {
            x += canvas.Digit(digit, x, y, big, kInk) + gap;
        }
    }
    // Back to the left edge for the second row, which has four places: frame 75 reads 0075 and
    // frame 12345 reads 2345.
    x = clock.x + clock.height + gap;
    y += big + big / 4;
    for (int64_t place = 1000; place > 0; place /= 10)
        x += canvas.Digit(int(frame / place % 10), x, y, small, kHand) + small / 6;

    // Painted last, so that nothing covers the code. One row is made and copied to the rest of the
    // band, which leaves the rows identical.
    const int band = video::FrameCodeRows(_height);
    std::span<uint8_t> first = rgba.subspan(size_t(_height - band) * row, row);
    video::PaintFrameCodeRow(frame, first);
    for (int y = _height - band + 1; y < _height; ++y) std::memcpy(&rgba[size_t(y) * row], first.data(), row);
}

graphics::Image ClockFrames::Poster() const {
    // The white only gives the image its size, as the scenery is copied over each pixel. Frames
    // are top first, so the rows are flipped back for an Image.
    graphics::Image poster = graphics::Image::Filled(_width, _height, kWhite);
    (*this)(0, poster.pixels);
    poster.FlipRows();
    return poster;
}

void ClockSound(int64_t firstSample, std::span<float> stereo) {
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        // Counting from the absolute sample number lets one block run on into the next without a
        // jump.
        int64_t sample = firstSample + int64_t(i);
        double time = double(sample) / kSoundRate, intoSecond = time - std::floor(time);
        double tone = 0.06 * std::sin(2 * kPi * 330 * time);
        // The tick fades from 0.5 to nothing over 0.03 seconds, which is 1440 samples; with the
        // tone the sum stays within 0.56.
        double tick = intoSecond < 0.03 ? 0.5 * std::sin(2 * kPi * 1800 * time) * (1 - intoSecond / 0.03) : 0;
        stereo[i * 2] = stereo[i * 2 + 1] = float(tone + tick);
    }
}

}  // namespace atrium::demo
