#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atrium::speech::detail {

/// A run of text in one voice and manner, or a silence.
struct SpeechPiece {
    /// Empty for a silence.
    std::string text;
    int silenceMs = 0;
    /// Where `text` begins in the document's text, in characters.
    int textStart = 0;
    /// The service's voice name, or empty.
    std::string voiceName;
    /// The document's language, "xml:lang", where the piece stands.
    std::string language;
    /// Factors on the voice's own.
    double rate = 1;
    double pitch = 1;
    double volume = 1;
};

struct SpeechDocument {
    std::vector<SpeechPiece> pieces;
    /// Of the vendor's silences before and after the whole.
    int leadingMs = 0;
    int trailingMs = 0;
};

/// Empty, with `error` said, for a document that is not well formed or has no `speak` element.
std::optional<SpeechDocument> ReadSsml(std::string_view ssml, std::string& error);

}  // namespace atrium::speech::detail
