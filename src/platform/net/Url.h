#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace atrium::net {

/// An absolute address in its pieces. Nothing is percent-decoded.
struct Url {
    /// In lower case, like the host.
    std::string scheme;
    /// An IPv6 address stands here without its brackets.
    std::string host;
    /// The scheme's own (80 or 443) when the text names none; 0 for other schemes.
    uint16_t port = 0;
    /// At least "/".
    std::string path;
    /// Without the "?".
    std::string query;

    /// Fails without a scheme or a host, and on blanks and control characters in the host.
    static std::optional<Url> Parse(std::string_view text);

    /// The path with its query.
    std::string Target() const;
    /// "https://host:443".
    std::string Origin() const;
    /// Where a link or a redirect from here leads.
    std::string Follow(std::string_view link) const;
};

/// An absolute http or https address with a host, and no line breaks: what is opened of an address that a peer or a
/// saved room hands over.
bool IsWebAddress(std::string_view text);

}  // namespace atrium::net
