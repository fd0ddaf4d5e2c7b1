#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Math.h"

namespace atrium::inline base {

/// An sRGB colour with straight alpha, each channel from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    /// `Color::Rgb(0x0F6E6E)`.
    static constexpr Color Rgb(uint32_t hex, float alpha = 1) {
        return {float(hex >> 16 & 255) / 255, float(hex >> 8 & 255) / 255, float(hex & 255) / 255, alpha};
    }
    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common name such as "red".
    static std::optional<Color> Parse(std::string_view text);
    /// Hue, saturation and value, each from 0 to 1.
    static Color FromHsv(float hue, float saturation, float value);

    Vec3 ToHsv() const;
    /// "RRGGBB" and "RRGGBBAA", without the "#".
    std::string ToHexRgb() const;
    std::string ToHexRgba() const;
    Color ToLinear() const;
    Color ToSrgb() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vec4 ToVector() const { return {r, g, b, a}; }

    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1}, kBlack{0, 0, 0}, kGrey{0.5f, 0.5f, 0.5f}, kClear{0, 0, 0, 0};
inline constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 0.92f, 0.016f};

Color Lerp(Color a, Color b, float t);

}  // namespace atrium::inline base
