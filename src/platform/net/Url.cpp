/*
 * Takes absolute addresses apart, puts them together again and resolves links against them.
 * Parsing cuts from the outside inwards: scheme, fragment, query, path, and at last the host with
 * its port. Origin writes the pieces in one fixed form, so that two origins can be compared as
 * strings, and Follow builds on it for links that name no host.
 */
#include "platform/net/Url.h"

#include <algorithm>

#include "platform/base/Text.h"

namespace atrium::net {
namespace {

constexpr std::string_view kSchemeCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";

/// 0 when the text doesn't begin with "scheme:".
size_t SchemeLength(std::string_view text) {
    size_t end = text.find_first_not_of(kSchemeCharacters);
    // "a/b:c" stops at the slash, so its colon makes no scheme and it counts as a relative link.
    return end != text.npos && text[end] == ':' ? end : 0;
}

uint16_t DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    return scheme == "https" || scheme == "wss" ? 443 : 0;
}

bool ReadHostAndPort(std::string_view authority, Url& url) {
    if (size_t at = authority.rfind('@'); at != authority.npos) authority.remove_prefix(at + 1);
    // A closing bracket at the end means that the last colon belongs to an IPv6 address.
    // "[::1]:8080" gives port 8080 and host "::1"; "[::1]" keeps the scheme's port.
    if (size_t colon = authority.rfind(':'); colon != authority.npos && !authority.ends_with(']')) {
        int port = ParseInt(authority.substr(colon + 1)).value_or(0);
        if (port < 1 || port > UINT16_MAX) return false;
        url.port = uint16_t(port);
        authority = authority.substr(0, colon);
    }
    url.host = ToLower(Trim(authority, "[]"));
    // Taking the characters as unsigned keeps bytes from 128 up from counting as negative, and so
    // as control characters.
    return !url.host.empty() && std::ranges::none_of(url.host, [](uint8_t c) { return c <= ' ' || c == '\\'; });
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    size_t schemeLength = SchemeLength(text);
    if (schemeLength == 0 || !text.substr(schemeLength).starts_with("://")) return {};
    Url url;
    url.scheme = ToLower(text.substr(0, schemeLength));
    url.port = DefaultPort(url.scheme);

    text = text.substr(0, text.find('#')).substr(schemeLength + 3);
    if (size_t mark = text.find('?'); mark != text.npos) {
        url.query = text.substr(mark + 1);
        text = text.substr(0, mark);
    }
    size_t slash = text.find('/');
    url.path = slash == text.npos ? "/" : text.substr(slash);
    if (!ReadHostAndPort(text.substr(0, slash), url)) return {};
    return url;
}

std::string Url::Target() const {
    return query.empty() ? path : path + "?" + query;
}

std::string Url::Origin() const {
    std::string origin = scheme + "://" + (Contains(host, ":") ? "[" + host + "]" : host);
    // The port is written even when it is the scheme's own; only 0 is left out.
    return port ? fmt::format("{}:{}", origin, port) : origin;
}

std::string Url::Follow(std::string_view link) const {
    if (SchemeLength(link) > 0) return std::string(link);
    // Has to come before the test for a single slash, which would match here too and keep the old
    // host.
    if (link.starts_with("//")) return fmt::format("{}:{}", scheme, link);
    if (link.starts_with('/')) return Origin().append(link);
    // From "/a/b", the link "c" leads to "/a/c", and "?q" to "/a/b?q".
    return Origin().append(link.starts_with('?') ? path : path.substr(0, path.rfind('/') + 1)).append(link);
}

bool IsWebAddress(std::string_view text) {
    // Parse refuses control characters only in the host, so the rest is covered here. The explicit
    // length keeps the leading null character from ending the set.
    if (text.find_first_of(std::string_view("\0\r\n", 3)) != text.npos) return false;
    std::optional<Url> url = Url::Parse(text);
    return url && (url->scheme == "http" || url->scheme == "https");
}

}  // namespace atrium::net
