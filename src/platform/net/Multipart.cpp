/*
 * Writes form parts into a request as a multipart body, and reads such a body back. Both
 * directions agree on a boundary that travels in the Content-Type header, so header and body must
 * stay together. Writing puts a fresh random boundary before each part and a closing one at the
 * end. Reading splits the body at the boundary and gives up as a whole as soon as one part is
 * malformed.
 */
#include "platform/base/Crypto.h"
#include "platform/base/Text.h"
#include "platform/net/Http.h"

namespace atrium::net {
namespace {

/// So that no name can end its quotes or its line.
std::string Escape(std::string_view text) {
    return Replace(Replace(Replace(text, "\"", "%22"), "\r", "%0D"), "\n", "%0A");
}

/// The "b" of `form-data; a="b"`.
std::string Parameter(std::string_view line, const std::string& name) {
    // Walks from one semicolon to the next. A quoted value ends at its closing quote, so it may
    // hold semicolons: in `form-data; name="a;b"` the value is a;b, and the search goes on behind
    // the quote. Without an end, the value is the rest of the line.
    for (size_t at = line.find(';'); at != line.npos;) {
        size_t equals = line.find('=', at);
        if (equals == line.npos) break;
        bool quoted = line.substr(equals + 1).starts_with('"');
        size_t begin = equals + 1 + quoted;
        size_t end = line.find(quoted ? '"' : ';', begin);
        if (EqualsIgnoringCase(Trim(line.substr(at + 1, equals - at - 1)), name)) {
            return std::string(line.substr(begin, end - begin));
        }
        at = line.find(';', end);
    }
    return "";
}

std::optional<FormPart> ParsePart(std::string_view text) {
    size_t gap = text.find("\r\n\r\n");
    if (gap == text.npos) return {};
    Headers headers;
    // The text begins with the line break that followed the boundary, so the first line is empty.
    // Lines without a colon are skipped.
    for (const std::string& line : Split(text.substr(0, gap), "\r\n")) {
        if (size_t colon = line.find(':'); colon != line.npos)
            headers.Set(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    std::string disposition = headers.Get("Content-Disposition");
    return FormPart{Parameter(disposition, "name"), Parameter(disposition, "filename"), headers.Get("Content-Type"),
                    std::string(text.substr(gap + 4))};
}

}  // namespace

void SetMultipartBody(Request& request, const std::vector<FormPart>& parts) {
    // The parts are not searched for the boundary; its 16 random bytes make a clash with their
    // content negligible.
    std::string boundary = ToHex(SecureRandomBytes(16));
    std::string body;
    for (const FormPart& part : parts) {
        body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"", boundary, Escape(part.name));
        if (!part.fileName.empty()) body += fmt::format("; filename=\"{}\"", Escape(part.fileName));
        if (!part.contentType.empty()) body += "\r\nContent-Type: " + Escape(part.contentType);
        body.append("\r\n\r\n").append(part.content).append("\r\n");
    }
    request.method = "POST";
    request.body = std::move(body) + "--" + boundary + "--\r\n";
    request.headers.Set("Content-Type", "multipart/form-data; boundary=" + boundary);
}

std::optional<std::vector<FormPart>> ParseMultipartBody(const Request& request) {
    std::string type = request.headers.Get("Content-Type");
    std::string boundary = Parameter(type, "boundary");
    if (!ToLower(type).starts_with("multipart/form-data") || boundary.empty()) return {};

    // The break put in front lets the first boundary match like the later ones. One part gives
    // three pieces: an empty one, the part, and the "--" with what follows the closing boundary.
    // The break before a boundary belongs to it, not to the content.
    std::vector<std::string> pieces = Split("\r\n" + request.body, "\r\n--" + boundary);
    if (pieces.size() < 2 || !pieces.back().starts_with("--")) return {};
    std::vector<FormPart> parts;
    // Skips what stands before the first boundary and the closing piece. A body with only the
    // closing boundary gives an empty list, not a failure.
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        std::optional<FormPart> part = ParsePart(pieces[i]);
        if (!part) return {};
        parts.push_back(std::move(*part));
    }
    return parts;
}

}  // namespace atrium::net
