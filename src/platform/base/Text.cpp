#include "platform/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/Bytes.h"

namespace atrium::inline base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Takes the first character off a text that is not empty.
char32_t TakeCharacter(std::string_view& text) {
    auto lead = uint8_t(text[0]);
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    int following = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t character = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i) {
        if (text.empty() || (uint8_t(text[0]) & 0xC0) != 0x80) return kReplacement;
        character = character << 6 | (text[0] & 0x3F);
        text.remove_prefix(1);
    }
    constexpr char32_t kSmallest[] = {0x110000, 0x80, 0x800, 0x10000};
    bool valid = character >= kSmallest[following] && character <= 0x10FFFF && (character & ~0x7FF) != 0xD800;
    return valid ? character : kReplacement;
}

/// Shifts the 26 ASCII letters from `first` on, and their Latin-1 kin, to the other case.
/// The byte at `i`, in the other case where it is one of those.
char ChangedAt(std::string_view text, size_t i, char first) {
    int latinFirst = first == 'A' ? 0x80 : 0xA0;
    int latin = i > 0 && uint8_t(text[i - 1]) == 0xC3 ? uint8_t(text[i]) - latinFirst : -1;
    if ((text[i] >= first && text[i] < first + 26) || (latin >= 0 && latin < 0x1F && latin != 0x17))
        return char(text[i] ^ 0x20);
    return text[i];
}

std::string ChangeCase(std::string_view text, char first) {
    std::string changed(text);
    for (size_t i = 0; i < text.size(); ++i) changed[i] = ChangedAt(text, i, first);
    return changed;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    std::string digits = Trim(text);
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.erase(0, 1);
    Number number{};
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return {};
    return number;
}

/// The digits of a number as people round them: halves away from zero, and no "-0".
std::string Fixed(double value, size_t wholeDigits, size_t minDecimals, size_t maxDecimals, bool thousands = false) {
    std::string digits =
        fmt::format("{:0{}.0f}", std::round(std::abs(value) * std::pow(10, maxDecimals)), maxDecimals + 1);
    bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    std::string decimals = digits.substr(digits.size() - maxDecimals);
    while (decimals.size() > minDecimals && decimals.ends_with('0')) decimals.pop_back();

    std::string whole = digits.substr(0, digits.size() - maxDecimals);
    if (whole == "0") whole.clear();
    if (whole.size() < wholeDigits) whole.insert(0, wholeDigits - whole.size(), '0');
    for (int at = int(whole.size()) - 3; thousands && at > 0; at -= 3) whole.insert(at, ",");
    return (negative ? "-" : "") + whole + (decimals.empty() ? "" : ".") + decimals;
}

}  // namespace

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return Contains(ToLower(text), ToLower(part));
}
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && ChangedAt(a, i, 'A') != ChangedAt(b, i, 'A')) return false;
    }
    return true;
}
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}
std::string ToLower(std::string_view text) {
    return ChangeCase(text, 'A');
}
std::string ToUpper(std::string_view text) {
    return ChangeCase(text, 'a');
}

std::string Trim(std::string_view text, std::string_view characters) {
    size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    return Join(Split(text, from), to);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    for (size_t at; !separator.empty() && (at = text.find(separator)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const std::string& piece : pieces) {
        if (&piece != &pieces.front()) text += separator;
        text += piece;
    }
    return text;
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += TakeCharacter(text);
    return characters;
}

std::string FromCodePoints(std::u32string_view characters) {
    constexpr uint8_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
    std::string text;
    for (char32_t character : characters) {
        int following = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
        text += char(kLead[following] | character >> 6 * following);
        while (following-- > 0) text += char(0x80 | (character >> 6 * following & 0x3F));
    }
    return text;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t character : ToCodePoints(text)) {
        if (character < 0x10000) {
            units += char16_t(character);
        } else {
            units += {char16_t(0xD800 | (character - 0x10000) >> 10), char16_t(0xDC00 | (character & 0x3FF))};
        }
    }
    return units;
}

size_t CharacterCount(std::string_view text) {
    return ToCodePoints(text).size();
}

std::string Substring(std::string_view text, size_t first, size_t count) {
    for (; first > 0 && !text.empty(); --first) TakeCharacter(text);
    std::string_view rest = text;
    for (; count > 0 && !rest.empty(); --count) TakeCharacter(rest);
    return std::string(text.substr(0, text.size() - rest.size()));
}

int32_t StableHash(std::string_view text) {
    uint32_t hash = 0;
    for (char16_t unit : ToUtf16(text)) hash = hash * 31 + unit;
    return int32_t(hash);
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
    std::string encoded;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     Contains("-._~", {&c, 1}) || Contains(keep, {&c, 1});
        encoded += plain ? std::string(1, c) : fmt::format("%{:02X}", uint8_t(c));
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        std::optional<Bytes> byte =
            text[i] == '%' && i + 2 < text.size() ? FromHex(text.substr(i + 1, 2)) : std::nullopt;
        decoded += byte ? char(byte->front()) : text[i];
        if (byte) i += 2;
    }
    return decoded;
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    std::string word = ToLower(Trim(text));
    return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
}

std::string FormatNumber(double value, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (format.empty()) return fmt::format("{}", value);

    std::optional<int> digits = ParseInt(format.substr(1));
    switch (format[0]) {
        case 'F':
        case 'f': return Fixed(value, 1, digits.value_or(2), digits.value_or(2));
        case 'N':
        case 'n': return Fixed(value, 1, digits.value_or(2), digits.value_or(2), true);
        case 'D':
        case 'd': return Fixed(value, digits.value_or(1), 0, 0);
        case 'X': return fmt::format("{:0{}X}", uint32_t(TruncateToInt(value)), digits.value_or(1));
        case 'x': return fmt::format("{:0{}x}", uint32_t(TruncateToInt(value)), digits.value_or(1));
    }
    size_t point = std::min(format.find('.'), format.size());
    std::string_view whole = format.substr(0, point), decimals = format.substr(std::min(point + 1, format.size()));
    return Fixed(value, std::ranges::count(whole, '0'), std::ranges::count(decimals, '0'), decimals.size(),
                 Contains(whole, ","));
}

const char* FormatBool(bool value) {
    return value ? "True" : "False";
}

std::string FormatVector(Vec3 v) {
    return fmt::format("({}, {}, {})", FormatNumber(v.x, "F2"), FormatNumber(v.y, "F2"), FormatNumber(v.z, "F2"));
}

}  // namespace atrium::inline base
