/*
 * Paints pictures pixel by pixel from formulas, with y counted upwards from the bottom row.
 * Repaint calls a function for each pixel, which works out signed distances to shapes, negative
 * inside, and Coverage turns these into soft-edged blends. PaintArcade builds on PaintLandscape,
 * whose picture shows through its openings.
 */
#include "demo/Paintings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/Random.h"

namespace atrium::demo {
namespace {

using graphics::Image;

struct Mood {
    Color sky, horizon, sun, hills;
};

constexpr Mood kMoods[] = {
    {Color::Rgb(0x8EC5D6), Color::Rgb(0xFBEBD0), Color::Rgb(0xF2A93B), Color::Rgb(0x0F5C5C)},
    {Color::Rgb(0xE9A178), Color::Rgb(0xFCE8C8), Color::Rgb(0xFFF6E0), Color::Rgb(0x7A3B3B)},
    {Color::Rgb(0x4F6D9A), Color::Rgb(0xF3C9A8), Color::Rgb(0xFFE3A3), Color::Rgb(0x1F2F4A)},
    {Color::Rgb(0xA9D6C9), Color::Rgb(0xF7F3DF), Color::Rgb(0xF0B649), Color::Rgb(0x3F6B3F)},
};
constexpr Color kWall = Color::Rgb(0xF1EBE0), kReveal = Color::Rgb(0xD9CDB9), kFloor = Color::Rgb(0xD8B98C);
constexpr int kRidges = 4;

/// How much of a pixel lies inside a shape, from its distance to the edge in pixels.
float Coverage(float distance) {
    // Fades over one pixel: 1 at -0.5, a half on the edge, 0 at 0.5. Distances must therefore be
    // in pixels, not fractions of the picture.
    return Clamp01(0.5f - distance);
}

/// To a round-topped opening whose curve is centred on the origin.
float DistanceToArch(float x, float y, float radius) {
    // Below the origin only x counts, so the sides run straight down without end; callers cut them
    // off. With radius 10, both (6, 8) and (10, -50) lie on the edge.
    return std::hypot(x, std::max(y, 0.f)) - radius;
}

template <class Paint>
Image Repaint(Image image, Paint paint) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) image.Set(x, y, paint(float(x), float(y), image.At(x, y)));
    }
    return image;
}

}  // namespace

Image PaintLandscape(uint64_t seed, int width, int height, float time) {
    const Mood& mood = kMoods[seed % std::size(kMoods)];
    const float w = float(width), h = float(height);
    Random random(seed);
    // The sun takes the first random number and the ridges the following ones, so another order of
    // draws would change the picture of a seed.
    const float sunX = w * (time + random.Range(-0.06f, 0.06f)), sunY = h * (0.42f + 0.22f * std::sin(time * kPi));

    std::vector<float> skyline(size_t(kRidges) * width);
    for (int ridge = 0; ridge < kRidges; ++ridge) {
        // Pace is per picture height, so a wider picture shows more hills, not stretched ones.
        float phase = random.Range(0.f, 6.f), pace = random.Range(2.5f, 4.5f) / h;
        for (int x = 0; x < width; ++x) {
            float wave = std::sin(float(x) * pace + phase) + 0.35f * std::sin(float(x) * pace * 2.3f + 2 * phase);
            skyline[x * kRidges + ridge] = h * (0.48f - 0.09f * float(ridge) + 0.04f * wave);
        }
    }
    return Repaint(Image::Filled(width, height, kWhite), [&](float x, float y, Color) {
        // The factor is negative below 0.4 h, but the farthest ridge never dips under about 0.426
        // h, so hills cover that part in all but tiny pictures.
        Color color = Lerp(mood.horizon, mood.sky, (y / h - 0.4f) / 0.6f);
        color = Lerp(color, mood.sun, Coverage(std::hypot(x - sunX, y - sunY) - 0.075f * h));
        // From the farthest and highest ridge to the nearest, each painted over the sun and the
        // ridges before it. The hill colour's share grows from a quarter to all, like haze
        // thinning.
        for (int ridge = 0; ridge < kRidges; ++ridge) {
            float inside = Coverage(y - skyline[int(x) * kRidges + ridge]);
            if (inside > 0) color = Lerp(color, Lerp(mood.horizon, mood.hills, float(ridge + 1) / kRidges), inside);
        }
        return color;
    });
}

Image PaintArcade(uint64_t seed, int width, int height) {
    const float bay = float(width) / 3.2f, radius = bay * 0.39f, floor = float(height) * 0.14f,
                spring = float(height) * 0.88f - radius;
    return Repaint(PaintLandscape(seed, width, height), [&](float x, float y, Color view) {
        // Folds the outer bays onto the middle one, so one arch serves for three. At width 1280 a
        // bay is 400 wide, and x = 1040 is 400 from the middle, thus 0 in its bay.
        float fromMiddle = std::abs(x - float(width) / 2), inBay = fromMiddle > bay / 2 ? fromMiddle - bay : fromMiddle;
        if (y < floor) {
            // The sun lays each opening on the floor, wider towards the viewer.
            float spread = fromMiddle / (1 + 0.35f * (floor - y) / floor);
            return Lerp(kFloor, kWall, 0.45f * Coverage(std::abs(spread > bay / 2 ? spread - bay : spread) - radius));
        }
        float distance = DistanceToArch(inBay, y - spring, radius);
        // Wall, then a rim 0.035 of a bay wide around the opening, then the view, which must come
        // last to cover the rim's inside.
        return Lerp(Lerp(kWall, kReveal, Coverage(distance - bay * 0.035f)), view, Coverage(distance));
    });
}

Image PaintMissing(int width, int height) {
    const float w = float(width), h = float(height), side = std::min(w, h) * 0.36f, line = side * 0.07f;
    return Repaint(Image::Filled(width, height, kWhite), [&](float x, float y, Color) {
        Color card = Lerp(Color::Rgb(0x5A5F63), Color::Rgb(0x6E7478), y / h);
        float dx = std::abs(x - w / 2), dy = std::abs(y - h / 2);
        float frame = std::abs(std::max(dx, dy) - side / 2) - line / 2;
        // Taking dx and dy as absolute values makes this one line both diagonals; the root turns
        // the difference into a true distance. Outside the frame the next line pushes it far away,
        // or the cross would run on across the card.
        float cross = std::abs(dx - dy) / std::numbers::sqrt2_v<float> - line / 2;
        if (std::max(dx, dy) > side / 2) cross = 1e9f;
        return Lerp(card, Color::Rgb(0xD9CDB9), Coverage(std::min(frame, cross)));
    });
}

Image PaintEmblem(Color color, int size) {
    const float radius = float(size) / 2;
    return Repaint(Image::Filled(size, size, kClear), [&](float x, float y, Color) {
        x -= radius;
        // The outer abs makes a band along the arch's outline, and max keeps only what lies above
        // -0.48 radius, which ends the legs.
        y -= radius;
        float arch = std::max(std::abs(DistanceToArch(x, y - 0.05f * radius, 0.38f * radius)) - 0.09f * radius,
                              -y - 0.48f * radius);
        Color emblem = Lerp(color, kWall, Coverage(arch));
        emblem = Lerp(emblem, kMoods[0].sun, Coverage(std::hypot(x, y) - 0.14f * radius));
        // The 1 draws the disc in by a pixel, so that its soft edge fits inside the image.
        return emblem.WithAlpha(Coverage(std::hypot(x, y) - radius + 1));
    });
}

}  // namespace atrium::demo
