#pragma once

#include <string>

namespace atrium::core {

/// Random texts from the app's repeatable generator: for names and ids, not for secrets.
struct StringUtil {
    /// Capitals and digits.
    static std::string RandomString(size_t length);
    /// The same without repeats, so at most 36.
    static std::string RandomStringToo(size_t length);
    static std::string Shuffle(std::string value);
    /// A shuffle of the letters and the current time's digits, so at most 65.
    static std::string GetUid(size_t length = 16, const std::string& prefix = {}, const std::string& postfix = {});
    static std::string GetGuid();
};

struct UuidUtil {
    /// A UUID whose first group is the Unix time, so that ids sort by age.
    static std::string GetUuid();
};

struct StringExtensionMethods {
    static std::string ReplaceFirst(std::string text, std::string_view search, std::string_view replace);
    /// Throws `ValueError` for text that is not Base64.
    static std::string DecodeBase64(std::string_view text);
};

}  // namespace atrium::core
