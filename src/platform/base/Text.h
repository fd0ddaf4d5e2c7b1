#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

// Texts are UTF-8, and nothing here depends on a locale.
namespace atrium::inline base {

bool Contains(std::string_view text, std::string_view part);
bool ContainsIgnoringCase(std::string_view text, std::string_view part);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool IsBlank(std::string_view text);
/// These two change ASCII and Latin-1 letters.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string Trim(std::string_view text, std::string_view characters = " \t\r\n");
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
/// Keeps empty pieces.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

/// A malformed sequence becomes U+FFFD.
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view characters);
std::u16string ToUtf16(std::string_view text);
size_t CharacterCount(std::string_view text);
/// Cuts by character, never inside one. A range past the end is shortened.
std::string Substring(std::string_view text, size_t first, size_t count = std::string::npos);
/// The same on every machine: h = 31 h + unit, over the UTF-16 units.
int32_t StableHash(std::string_view text);

/// Everything but unreserved characters and those in `keep` becomes %XX.
std::string PercentEncode(std::string_view text, std::string_view keep = {});
std::string PercentDecode(std::string_view text);

/// The whole text must be the number; white space around it is allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
/// "true" or "false", in any case.
std::optional<bool> ParseBool(std::string_view text);

/// "F2" (decimals), "N0" (with thousands), "D2" (digits), "X2", or a picture such as "#.00", "0.##" and "00".
std::string FormatNumber(double value, std::string_view format);
/// "True" or "False".
const char* FormatBool(bool value);
/// "(1.00, 2.00, 3.00)".
std::string FormatVector(Vec3 v);

}  // namespace atrium::inline base
