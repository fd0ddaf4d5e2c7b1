#include "platform/base/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Bytes.h"
#include "platform/base/Text.h"

namespace atrium::inline base {
namespace {

constexpr std::pair<std::string_view, uint32_t> kNames[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF},  {"grey", 0x808080},   {"gray", 0x808080},    {"silver", 0xC0C0C0},
    {"red", 0xFF0000},    {"green", 0x008000},  {"blue", 0x0000FF},   {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},
    {"orange", 0xFFA500}, {"purple", 0x800080}, {"brown", 0xA52A2A},  {"magenta", 0xFF00FF}, {"teal", 0x008080},
    {"lime", 0x00FF00},   {"navy", 0x000080},   {"maroon", 0x800000}, {"olive", 0x808000},
};

int ToByte(float channel) {
    return RoundToInt(Clamp01(channel) * 255);
}
float Decode(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Encode(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) {
        for (auto [name, hex] : kNames) {
            if (EqualsIgnoringCase(text, name)) return Rgb(hex);
        }
        return {};
    }
    text.remove_prefix(1);
    std::string digits;
    for (char digit : text) digits.append(text.size() <= 4 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "FF";
    std::optional<Bytes> bytes = FromHex(digits);
    if (!bytes || bytes->size() != 4) return {};
    auto channel = [&](int index) { return float((*bytes)[index]) / 255; };
    return Color{channel(0), channel(1), channel(2), channel(3)};
}

Color Color::FromHsv(float hue, float saturation, float value) {
    auto channel = [&](float offset) {
        float k = Repeat(offset + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(k, 4 - k)));
    };
    return {channel(5), channel(3), channel(1)};
}

Vec3 Color::ToHsv() const {
    float value = std::max({r, g, b}), range = value - std::min({r, g, b});
    if (range == 0) return {0, 0, value};
    float sector = value == r ? (g - b) / range : value == g ? 2 + (b - r) / range : 4 + (r - g) / range;
    return {Repeat(sector / 6, 1), range / value, value};
}

std::string Color::ToHexRgb() const {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
}
std::string Color::ToHexRgba() const {
    return fmt::format("{}{:02X}", ToHexRgb(), ToByte(a));
}
Color Color::ToLinear() const {
    return {Decode(r), Decode(g), Decode(b), a};
}
Color Color::ToSrgb() const {
    return {Encode(r), Encode(g), Encode(b), a};
}
Color Lerp(Color a, Color b, float t) {
    return a + (b - a) * Clamp01(t);
}

}  // namespace atrium::inline base
