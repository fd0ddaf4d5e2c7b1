/*
 * Reads SSML in one pass and cuts it into pieces of text in one manner, with silences between
 * them. `Read` takes text and tags in turn: text is decoded and gathered, and a tag that changes
 * the manner, or a break, first turns the gathered text into a piece. Open elements and their
 * manners are two stacks that grow and shrink together. Characters are counted over the decoded
 * text, dropped white space included, so that a piece knows its place in the document. The first
 * error ends the reading and is told in `error`.
 */
#include "platform/speech/detail/Ssml.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

namespace atrium::speech::detail {

namespace {

// What holds for text at one depth of the document. An inner element starts from a copy of the
// outer one's.
struct Manner {
    std::string voiceName, language;
    double rate = 1, pitch = 1, volume = 1;
};

struct Element {
    std::string name;
    // Names keep their prefix, as in "xml:lang"; values are already decoded.
    std::map<std::string, std::string> attributes;
    // For a tag such as "</voice>"; its attributes are not read.
    bool isEnd = false;
    // For a tag such as "<break/>", which no end tag follows.
    bool isEmpty = false;
};

// XML's four white space characters. A no-break space is not among them and counts as text.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

/// The name without its namespace prefix.
std::string_view LocalName(std::string_view name) {
    // Any prefix is dropped alike, so "x:silence" is read as "silence".
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<double> Number(std::string_view text) {
    double value = 0;
    // `from_chars` does not accept a leading plus, which "+20%" and "+2st" bring along.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "1.2x" is refused. "inf" and "nan" would parse and are
    // refused too, as they would spoil every factor they are multiplied into.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Expects a valid code point, which `Decode` checks. For 0xE9 the upper bits give 0xC3 and the
// lower six 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

/// Text with its character and entity references replaced; empty with `error` said for an unknown one.
std::optional<std::string> Decode(std::string_view text, std::string& error) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        size_t amp = text.find('&');
        out.append(text.substr(0, amp));
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp);
        size_t semicolon = text.find(';');
        // Without a semicolon the name keeps its "&", matches nothing and ends in the error below.
        std::string_view name = semicolon == std::string_view::npos ? text : text.substr(1, semicolon - 1);
        static const std::map<std::string_view, char> kNamed = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        uint32_t code = 0;
        bool known = false;
        if (auto named = kNamed.find(name); named != kNamed.end()) {
            code = uint32_t(named->second);
            known = true;
        } else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            // For "&#xE9;" the digits are "E9" and the code is 233; without the "x" they are read
            // as decimal.
            std::string_view digits = name.substr(hex ? 2 : 1);
            auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Digits must be there and be read to the last. Zero, values past 0x10FFFF and the
            // surrogates from 0xD800 to 0xDFFF are no characters that UTF-8 may hold.
            known = status == std::errc() && end == digits.data() + digits.size() && !digits.empty() && code > 0 &&
                    code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (semicolon == std::string_view::npos || !known) {
            error = fmt::format("the reference \"{}\" is not known", text.substr(0, std::min<size_t>(text.size(), 12)));
            return std::nullopt;
        }
        AppendUtf8(out, code);
        // Goes on behind the reference, so what it gave is not decoded again: "&amp;lt;" becomes
        // "&lt;" and not "<".
        text.remove_prefix(semicolon + 1);
    }
    return out;
}

/// The tag that begins at `at` (on "<"), which it passes; empty with `error` said when it is broken.
std::optional<Element> ReadTag(std::string_view ssml, size_t& at, std::string& error) {
    size_t close = ssml.find('>', at);
    if (close == std::string_view::npos) {
        error = "a tag is not closed";
        return std::nullopt;
    }
    std::string_view tag = ssml.substr(at + 1, close - at - 1);
    // Moved on before the tag is looked into, so that the caller's next text begins right behind
    // it.
    at = close + 1;
    Element element;
    if (!tag.empty() && tag.front() == '/') {
        element.isEnd = true;
        // Trimmed because XML allows white space here: "</voice >" closes "voice".
        element.name = Trim(tag.substr(1));
        return element;
    }
    // The slash goes before names are read; otherwise "<break/>" would be an element called
    // "break/".
    if (!tag.empty() && tag.back() == '/') {
        element.isEmpty = true;
        tag.remove_suffix(1);
    }
    size_t i = 0;
    while (i < tag.size() && !IsSpace(tag[i])) ++i;
    element.name = tag.substr(0, i);
    if (element.name.empty()) {
        error = "a tag has no name";
        return std::nullopt;
    }
    // One round for each attribute: white space, name, "=", quoted value. White space around the
    // "=" is allowed.
    while (true) {
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i == tag.size()) break;
        size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i])) ++i;
        std::string name(tag.substr(nameStart, i - nameStart));
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i == tag.size() || tag[i] != '=') {
            error = fmt::format("the attribute \"{}\" of <{}> has no value", name, element.name);
            return std::nullopt;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i == tag.size() || (tag[i] != '\'' && tag[i] != '"')) {
            error = fmt::format("the value of \"{}\" in <{}> is not quoted", name, element.name);
            return std::nullopt;
        }
        // Only the same kind of quote ends the value, so "it's" may stand between double quotes.
        char quote = tag[i++];
        size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) {
            error = fmt::format("the value of \"{}\" in <{}> is not closed", name, element.name);
            return std::nullopt;
        }
        std::optional<std::string> value = Decode(tag.substr(i, end - i), error);
        if (!value) return std::nullopt;
        // When an attribute is repeated, the last value holds.
        element.attributes[name] = std::move(*value);
        i = end + 1;
    }
    return element;
}

/// "500ms", "1s" or "1.5s", in milliseconds; 0 for anything else.
int Milliseconds(std::string_view text) {
    text = Trim(text);
    // Stays 0 for a number without a unit, which makes the result 0.
    double scale = 0;
    // Must be asked before "s", since "500ms" ends with that as well.
    if (text.ends_with("ms")) {
        scale = 1;
        text.remove_suffix(2);
    } else if (text.ends_with("s")) {
        scale = 1000;
        text.remove_suffix(1);
    }
    std::optional<double> value = Number(Trim(text));
    if (!value || *value < 0) return 0;
    // Held to a minute before rounding, so the result always fits an `int`: "1.5s" gives 1500 and
    // "90s" gives 60,000.
    return int(std::lround(std::min(*value * scale, 60'000.0)));
}

/// A factor from "1.2", "+20%", "-10%", "+2st", "+6dB" or one of `named`; 1 for what it does not know.
double Factor(std::string_view text, const std::map<std::string_view, double>& named) {
    text = Trim(text);
    if (auto step = named.find(text); step != named.end()) return step->second;
    std::optional<double> value;
    if (text.ends_with("%")) {
        // A sign makes the percentage a change, and none makes it the factor itself: "+20%" gives
        // 1.2, "-10%" gives 0.9 and "80%" gives 0.8. Below zero it is held at 0.
        bool relative = text.front() == '+' || text.front() == '-';
        if ((value = Number(text.substr(0, text.size() - 1))))
            return std::max(0.0, relative ? 1 + *value / 100 : *value / 100);
    } else if (text.ends_with("st")) {
        // Twelve semitones double the pitch, so "+2st" gives about 1.12.
        if ((value = Number(text.substr(0, text.size() - 2)))) return std::pow(2.0, *value / 12);
    } else if (text.ends_with("dB")) {
        // Decibels of amplitude, where 20 are a factor of ten: "+6dB" gives about 2.
        if ((value = Number(text.substr(0, text.size() - 2)))) return std::pow(10.0, *value / 20);
    } else if ((value = Number(text))) {
        return std::max(0.0, *value);
    }
    // Also reached when a known unit follows something that is no number. A factor of 1 leaves the
    // outer manner as it was.
    return 1;
}

// Steps are factors on the outer manner, not fixed speeds: "slow" within "slow" gives 0.5625.
const std::map<std::string_view, double> kRates = {{"x-slow", 0.5}, {"slow", 0.75}, {"medium", 1},
                                                   {"default", 1},  {"fast", 1.25}, {"x-fast", 1.75}};
const std::map<std::string_view, double> kPitches = {{"x-low", 0.6}, {"low", 0.8},  {"medium", 1},
                                                     {"default", 1}, {"high", 1.2}, {"x-high", 1.4}};
// Factor 2 already reaches the engine's limit of 200, so "loud" within "x-loud", a factor of 3,
// sounds no louder.
const std::map<std::string_view, double> kVolumes = {{"silent", 0},  {"x-soft", 0.25}, {"soft", 0.5}, {"medium", 1},
                                                     {"default", 1}, {"loud", 1.5},    {"x-loud", 2}};
// In milliseconds, unlike the tables of factors above.
const std::map<std::string_view, int> kBreaks = {{"none", 0},     {"x-weak", 100}, {"weak", 250},
                                                 {"medium", 500}, {"strong", 750}, {"x-strong", 1000}};

int CountCharacters(std::string_view text) {
    int count = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. `Characters` in the
    // synthesis counts the same way, so a piece's start and a word's position can be added.
    for (char c : text) count += (uint8_t(c) & 0xC0) != 0x80;
    return count;
}

// Good for one document: the state is never reset, and `Read` moves the result out.
class Reader {
public:
    std::optional<SpeechDocument> Read(std::string_view ssml, std::string& error) {
        size_t at = 0;
        while (at < ssml.size()) {
            size_t tag = ssml.find('<', at);
            std::string_view text = ssml.substr(at, tag == std::string_view::npos ? std::string_view::npos : tag - at);
            if (!_addText(text, error)) return std::nullopt;
            if (tag == std::string_view::npos) break;
            at = tag;
            // Declarations and comments are passed before `ReadTag` sees them, as a comment may
            // hold ">" itself. They do not end a piece: text on both sides of a comment is joined.
            if (ssml.substr(at).starts_with("<?")) {
                if (!_skip(ssml, at, "?>", error)) return std::nullopt;
            } else if (ssml.substr(at).starts_with("<!--")) {
                if (!_skip(ssml, at, "-->", error)) return std::nullopt;
            } else {
                std::optional<Element> element = ReadTag(ssml, at, error);
                if (!element || !_take(*element, error)) return std::nullopt;
            }
        }
        if (!_hasRoot) {
            error = "there is no <speak> element";
            return std::nullopt;
        }
        if (!_open.empty()) {
            // Names the innermost element that is still open.
            error = fmt::format("<{}> is not closed", _open.back());
            return std::nullopt;
        }
        _flush();
        return std::move(_document);
    }

private:
    bool _skip(std::string_view ssml, size_t& at, std::string_view end, std::string& error) {
        size_t found = ssml.find(end, at);
        if (found == std::string_view::npos) {
            error = "a declaration or comment is not closed";
            return false;
        }
        at = found + end.size();
        return true;
    }

    bool _addText(std::string_view raw, std::string& error) {
        if (raw.empty()) return true;
        if (_open.empty()) {
            // White space around the root is allowed but not counted, so characters are counted
            // from inside `<speak>`.
            if (!Trim(raw).empty()) {
                error = "there is text outside <speak>";
                return false;
            }
            return true;
        }
        std::optional<std::string> text = Decode(raw, error);
        if (!text) return false;
        // Appends, because comments and empty elements can split one run of text into several
        // calls.
        _text += *text;
        return true;
    }

    bool _take(const Element& element, std::string& error) {
        if (element.isEnd) {
            // Compares the full name, prefix included, with the last one opened, so elements must
            // close in reverse order.
            if (_open.empty() || _open.back() != element.name) {
                error = fmt::format("</{}> closes nothing that is open", element.name);
                return false;
            }
            _open.pop_back();
            // Must come before the manner is popped: the text gathered so far belongs to the
            // element that ends here and would otherwise be spoken in the outer manner.
            _flush();
            _manners.pop_back();
            return true;
        }
        std::string_view name = LocalName(element.name);
        if (_open.empty()) {
            if (name != "speak" || _hasRoot) {
                error =
                    _hasRoot ? "there is more than one <speak>" : fmt::format("<{}> is outside <speak>", element.name);
                return false;
            }
            _hasRoot = true;
        }
        // Gives null for an attribute that is absent, which the code below keeps apart from one
        // that is empty.
        auto attribute = [&](const char* key) -> const std::string* {
            auto found = element.attributes.find(key);
            return found == element.attributes.end() ? nullptr : &found->second;
        };
        if (name == "break") {
            const std::string* time = attribute("time");
            const std::string* strength = attribute("strength");
            // "time" wins over "strength". With neither, or with an unknown strength, the break is
            // 500 ms; a time that cannot be read gives 0 and so no silence.
            int ms = time ? Milliseconds(*time) : 500;
            if (!time && strength) ms = kBreaks.contains(*strength) ? kBreaks.at(*strength) : 500;
            _addSilence(ms);
        } else if (name == "silence") {
            const std::string* type = attribute("type");
            int ms = Milliseconds(attribute("value") ? *attribute("value") : "");
            // Kept for the whole document wherever the element stands; a later one of the same
            // type replaces it.
            if (type && *type == "Leading") _document.leadingMs = ms;
            if (type && *type == "Tailing") _document.trailingMs = ms;
        }
        // Nothing can stand inside it and no end tag will come, so nothing may be pushed on the
        // stacks.
        if (element.isEmpty) return true;
        // An element that holds text changes the manner of what it holds.
        _flush();
        Manner manner = _manners.empty() ? Manner{} : _manners.back();
        // Read on any element. Inside a named voice it does not change who speaks, as `Run` asks
        // for the language only when there is no voice name.
        if (const std::string* language = attribute("xml:lang")) manner.language = *language;
        if (name == "voice" && attribute("name")) manner.voiceName = *attribute("name");
        if (name == "voice" || name == "prosody") {
            // Multiplies into the outer rate: 1.2 on the voice and "+50%" on a `prosody` inside it
            // give 1.8.
            if (const std::string* rate = attribute("rate")) manner.rate *= Factor(*rate, kRates);
        }
        if (name == "prosody") {
            if (const std::string* pitch = attribute("pitch")) manner.pitch *= Factor(*pitch, kPitches);
            if (const std::string* volume = attribute("volume")) manner.volume *= Factor(*volume, kVolumes);
        }
        // Both stacks are pushed here and popped together at the end tag, so the last manner is
        // always that of the innermost open element.
        _manners.push_back(std::move(manner));
        _open.push_back(element.name);
        return true;
    }

    void _addSilence(int ms) {
        // Puts the text before the break ahead of the silence. Even a break of 0 ms therefore cuts
        // the text into two pieces.
        _flush();
        if (ms > 0) _document.pieces.push_back({.silenceMs = ms, .textStart = _characters});
    }

    /// The text so far becomes a piece in the present manner.
    void _flush() {
        if (_text.empty()) return;
        int start = _characters;
        // Counted before white space is dropped, so later positions stay true: after "Hi" and
        // three spaces in elements of their own, the next piece starts at 5.
        _characters += CountCharacters(_text);
        if (Trim(_text).empty() || _manners.empty()) {
            _text.clear();
            return;
        }
        const Manner& manner = _manners.back();
        _document.pieces.push_back({.text = std::move(_text),
                                    .textStart = start,
                                    .voiceName = manner.voiceName,
                                    .language = manner.language,
                                    .rate = manner.rate,
                                    .pitch = manner.pitch,
                                    .volume = manner.volume});
        // A string that was moved from may hold anything, and the next text is appended to it.
        _text.clear();
    }

    SpeechDocument _document;
    // Names as written, with their prefixes, for comparison with the end tags.
    std::vector<std::string> _open;
    std::vector<Manner> _manners;
    std::string _text;
    // Characters before `_text`, that is, where the next piece will start.
    int _characters = 0;
    bool _hasRoot = false;
};

}  // namespace

std::optional<SpeechDocument> ReadSsml(std::string_view ssml, std::string& error) {
    return Reader().Read(ssml, error);
}

}  // namespace atrium::speech::detail
