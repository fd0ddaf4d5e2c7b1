/*
 * Judges an address by its beginning alone: the two web schemes match in any letter case, the
 * blank page only exactly.
 */
#include "tools/display/players/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace atrium::display {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char a, char b) { return std::tolower((unsigned char)a) == b; });
}
}  // namespace

bool IsAllowedAddress(std::string_view address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") || address == "about:blank";
}

}  // namespace atrium::display
