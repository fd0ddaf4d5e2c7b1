/*
 * Splits marked-up text into the characters to print and, for each, its look and its place in the
 * source. Parser walks the source once: _obey takes a tag and changes the current look, and _print
 * stores a character with the look of that moment. Open tags are kept in a list, and closing one
 * rebuilds the look from the rest.
 */
#include "platform/graphics/text/RichText.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/graphics/text/Fonts.h"

namespace atrium::graphics {
namespace {

// The first bounds the search for a closing bracket, the second the number of tags that _close
// applies again.
constexpr size_t kMaxTagLength = 512, kMaxOpenTags = 256;
constexpr float kMaxScale = 100;
constexpr std::string_view kTagNames[] = {"b", "i", "color", "alpha", "size", "line-height", "link", "style"};
constexpr std::string_view kBlockStyles[] = {"h1", "h2", "h3", "p", "ul", "li"};
constexpr std::pair<std::string_view, float> kHeadings[] = {{"h1", 1.6f}, {"h2", 1.35f}, {"h3", 1.15f}};

class Parser {
public:
    explicit Parser(const TextStyle& style) : _style(style), _look(_plainLook()) {}

    // When an opening bracket starts no tag, only that one character is printed, so a real tag
    // soon after it is still found. The text is moved out at the end, so a parser runs once.
    RichText Run(std::u32string_view source) {
        for (_place = 0; _place < source.size(); ++_place) {
            size_t length =
                _style.richText && source[_place] == '<' ? source.substr(_place, kMaxTagLength).find('>') : source.npos;
            if (length != source.npos && _obey(FromCodePoints(source.substr(_place + 1, length - 1)))) {
                _place += length;
            } else if (source[_place] != '\r') {
                _print(source[_place]);
            }
        }
        _text.sourceLength = int(source.size());
        return std::move(_text);
    }

private:
    struct Tag {
        std::string name, value;
        int link = -1;
    };

    RichText::Look _plainLook() const { return {_style.weight, _style.italic}; }

    // Keeps the three lists equally long. A line break or bullet that a tag prints gets the place
    // of the tag's opening bracket.
    void _print(char32_t character) {
        _text.characters += character;
        _text.looks.push_back(_look);
        _text.places.push_back(int(_place));
    }

    /// False for what is no tag.
    bool _obey(std::string_view content) {
        size_t equals = content.find('=');
        Tag tag{ToLower(content.substr(0, equals)),
                equals == content.npos ? "" : Trim(content.substr(equals + 1), "\"' /")};
        if (tag.name == "br" || tag.name == "br/" || tag.name == "br /" || (tag.name == "style" && tag.value == "br")) {
            _print('\n');
            return true;
        }
        if (tag.name.starts_with('/')) return _close(tag.name.substr(1));
        if (tag.name == "link") {
            tag.link = int(_text.links.size());
            // Slashes are not trimmed here, unlike in other values, as a link may end in one.
            _text.links.push_back(Trim(content.substr(equals + 1), "\"' "));
        }
        if (!_apply(tag)) return false;
        if (tag.name == "style" && _isBlock(tag.value)) _breakLine();
        if (tag.name == "style" && tag.value == "li") {
            _print(U'•');
            _print(' ');
        }
        // The oldest tag is forgotten, but its look lasts until _close next rebuilds it.
        if (_open.size() == kMaxOpenTags) _open.erase(_open.begin());
        _open.push_back(std::move(tag));
        return true;
    }

    /// Tags need not be closed in order, so the look is built up again from those that stay open.
    bool _close(const std::string& name) {
        auto last = std::find_if(_open.rbegin(), _open.rend(), [&](const Tag& tag) { return tag.name == name; });
        // A known tag that isn't open is swallowed, while an unknown one is printed as text.
        if (last == _open.rend()) return std::ranges::count(kTagNames, name) > 0;
        if (name == "style" && _isBlock(last->value)) _breakLine();
        _open.erase(std::next(last).base());
        _look = _plainLook();
        // If bold is opened before italic and closed first, the text after it stays italic.
        for (const Tag& tag : _open) _apply(tag);
        return true;
    }

    // Also replayed by _close, so it changes nothing but the look. An unknown name or unreadable
    // value gives false and leaves the look as it was.
    bool _apply(const Tag& tag) {
        if (tag.name == "b" && tag.value.empty()) {
            _look.weight = FontWeight::Bold;
        } else if (tag.name == "i" && tag.value.empty()) {
            _look.italic = true;
        } else if (auto color = tag.name == "color" ? Color::Parse(tag.value) : std::nullopt) {
            _look.color = color;
            // A new colour drops the alpha set before it; an alpha that follows applies to the new
            // colour.
            _look.alpha.reset();
        } else if (auto alpha = tag.name == "alpha" ? _alpha(tag.value) : std::nullopt) {
            _look.alpha = alpha;
        } else if (auto scale = tag.name == "size" ? _measure(tag.value, 1) : std::nullopt) {
            _look.scale = *scale;
        } else if (auto height = tag.name == "line-height" ? _measure(tag.value, fonts::kAscent + fonts::kDescent)
                                                           : std::nullopt) {
            _look.lineHeight = height;
        } else if (tag.name == "link") {
            _look.link = tag.link;
        } else if (tag.name == "style" && !tag.value.empty()) {
            _applyStyle(ToLower(tag.value));
        } else {
            return false;
        }
        return true;
    }

    /// Headings, paragraphs and lists stand on lines of their own.
    static bool _isBlock(std::string_view style) { return std::ranges::count(kBlockStyles, ToLower(style)) > 0; }
    void _breakLine() {
        // A block that opens right after another has closed thus adds one line break, not two.
        if (!_text.characters.empty() && _text.characters.back() != '\n') _print('\n');
    }

    void _applyStyle(std::string_view name) {
        for (auto [heading, scale] : kHeadings) {
            if (name != heading) continue;
            _look.weight = FontWeight::Bold;
            _look.scale = scale;
        }
    }

    static std::optional<float> _alpha(std::string_view value) {
        auto bytes = value.size() == 3 && value[0] == '#' ? FromHex(value.substr(1)) : std::nullopt;
        return bytes ? std::optional(bytes->front() / 255.f) : std::nullopt;
    }

    /// "150%" (of `whole`), "1.5em", "18" or "+4", as a multiple of the style's size.
    std::optional<float> _measure(std::string_view value, float whole) const {
        std::optional<float> number = ParseFloat(Trim(value, "+%empx"));
        if (!number || !std::isfinite(*number)) return {};
        // With a nominal size of 16, "18" gives 1.125 and "+4" gives 1.25. The minus isn't
        // trimmed, so "-4" gives 0.75. A percent or em ending replaces this result: "150%" of 1.21
        // is 1.815.
        float multiple = *number / _style.nominalSize;
        if (value.starts_with('+') || value.starts_with('-')) multiple += 1;
        if (value.ends_with('%')) multiple = *number / 100 * whole;
        if (value.ends_with("em")) multiple = *number;
        return Clamp(multiple, 0, kMaxScale);
    }

    // Must stay declared before _look, whose first value is read from it.
    const TextStyle& _style;
    RichText::Look _look;
    std::vector<Tag> _open;
    RichText _text;
    size_t _place = 0;
};

}  // namespace

// Decoded first, so places and sourceLength count code points, not bytes.
RichText RichText::Parse(std::string_view source, const TextStyle& style) {
    return Parser(style).Run(ToCodePoints(source));
}

}  // namespace atrium::graphics
