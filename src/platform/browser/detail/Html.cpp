/*
 * Turns HTML text into a flat list of nodes linked by index, and answers lookups on it. Parse runs
 * a Reader once over the input: text and elements are appended in source order, and a stack of
 * open elements decides the parent of a new node. Malformed markup raises no error; it is kept as
 * text, skipped, or ended with the input. Because parsed nodes sit in source order, Find and
 * FindById return the first match in the page, or -1 for none.
 */
#include "platform/browser/detail/Html.h"

#include <algorithm>
#include <array>

#include "platform/base/Text.h"

namespace atrium::browser::detail {
namespace {

// No end tag is awaited for these, so they are never put on the open stack and what follows
// becomes a sibling.
constexpr std::array kVoidTags{"area",  "base", "br",   "col",    "embed", "hr", "img",
                               "input", "link", "meta", "source", "track", "wbr"};
/// Their content is not markup.
constexpr std::array kRawTags{"script", "style", "textarea", "title"};
/// A page nests no deeper than this; what lies deeper is put beside the deepest.
constexpr size_t kMaxDepth = 256;

bool IsOneOf(std::string_view tag, const auto& tags) {
    return std::ranges::find(tags, tag) != tags.end();
}

bool IsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f';
}

// Decodes once: "&amp;lt;" gives "&lt;", as the scan goes on after the replaced part. An unknown
// reference stays as written, since its "&" is copied and the rest follows as plain characters.
std::string ReadEntities(std::string_view text) {
    std::string read;
    read.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        size_t end = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
        if (end == std::string_view::npos || end - at > 10) {
            read += text[at];
            continue;
        }
        std::string_view name = text.substr(at + 1, end - at - 1);
        char32_t character = 0;
        if (name == "amp") character = '&';
        if (name == "lt") character = '<';
        if (name == "gt") character = '>';
        if (name == "quot") character = '"';
        if (name == "apos") character = '\'';
        if (name == "nbsp") character = ' ';
        if (name.size() > 1 && name[0] == '#') {
            bool isHex = name[1] == 'x' || name[1] == 'X';
            uint32_t code = 0;
            bool isNumber = name.size() > (isHex ? 2u : 1u);
            for (char digit : name.substr(isHex ? 2 : 1)) {
                int value = std::isdigit(uint8_t(digit))             ? digit - '0'
                            : isHex && std::isxdigit(uint8_t(digit)) ? std::tolower(uint8_t(digit)) - 'a' + 10
                                                                     : -1;
                // The limit is tested before each multiplication, so too large a number has
                // cleared isNumber before code could wrap round.
                if (value < 0 || code > 0x10FFFF) isNumber = false;
                code = code * (isHex ? 16 : 10) + uint32_t(std::max(value, 0));
            }
            // Zero and the surrogates D800 to DFFF are no characters, so "&#xD800;" stays as text,
            // while "&#65;" gives "A".
            if (isNumber && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) character = code;
        }
        if (character == 0) {
            read += text[at];
            continue;
        }
        read += FromCodePoints({&character, 1});
        at = end;
    }
    return read;
}

// Good for a single Read, which moves the document out. It only views the caller's text, which
// must outlive it; the nodes hold copies.
class Reader {
public:
    // Node 0 is the root, so that _add has a parent to use when nothing is open.
    explicit Reader(std::string_view html) : _html(html) { _document.nodes.push_back({.tag = "#document"}); }

    HtmlDocument Read() {
        while (_at < _html.size()) {
            size_t open = _html.find('<', _at);
            if (open == std::string_view::npos) open = _html.size();
            _addText(_html.substr(_at, open - _at));
            _at = open;
            if (_at < _html.size()) _readTag();
        }
        return std::move(_document);
    }

private:
    void _addText(std::string_view text) {
        if (text.empty()) return;
        _add({.text = ReadEntities(text)});
    }

    // Links by index because push_back can move all the nodes, which would break a pointer or
    // reference held across it. The parent set here replaces the one the node came with.
    int _add(HtmlNode node) {
        int index = int(_document.nodes.size());
        node.parent = _open.empty() ? 0 : _open.back();
        _document[node.parent].children.push_back(index);
        _document.nodes.push_back(std::move(node));
        return index;
    }

    // Expects _at on a "<" and moves past at least that character, which is what lets the loop in
    // Read end.
    void _readTag() {
        if (_html.substr(_at).starts_with("<!--")) {
            size_t end = _html.find("-->", _at + 4);
            _at = end == std::string_view::npos ? _html.size() : end + 3;
            return;
        }
        if (_at + 1 < _html.size() && (_html[_at + 1] == '!' || _html[_at + 1] == '?')) {
            size_t end = _html.find('>', _at);
            _at = end == std::string_view::npos ? _html.size() : end + 1;
            return;
        }
        bool isEnd = _at + 1 < _html.size() && _html[_at + 1] == '/';
        size_t nameAt = _at + (isEnd ? 2 : 1);
        size_t nameEnd = nameAt;
        while (nameEnd < _html.size() && (std::isalnum(uint8_t(_html[nameEnd])) || _html[nameEnd] == '-')) ++nameEnd;
        if (nameEnd == nameAt) {
            // A "<" that starts no tag is text.
            _addText(_html.substr(_at, 1));
            ++_at;
            return;
        }
        std::string tag = ToLower(_html.substr(nameAt, nameEnd - nameAt));
        _at = nameEnd;
        if (isEnd) {
            size_t end = _html.find('>', _at);
            _at = end == std::string_view::npos ? _html.size() : end + 1;
            _close(tag);
            return;
        }
        HtmlNode node{.tag = tag};
        bool closesItself = _readAttributes(node);
        // A paragraph ends where another block begins; that is all of HTML's implied ends that pages here need.
        if (tag == "p" || tag == "li" || tag == "div" || tag == "h1" || tag == "h2" || tag == "h3") {
            // Only the innermost open element is looked at, and at most one is closed: "<p>a<p>b"
            // gives two sibling paragraphs.
            if (!_open.empty() &&
                (_document[_open.back()].tag == "p" || (tag == "li" && _document[_open.back()].tag == "li")))
                _open.pop_back();
        }
        int index = _add(std::move(node));
        if (closesItself || IsOneOf(tag, kVoidTags)) return;
        if (IsOneOf(tag, kRawTags)) {
            size_t end = _findEnd(tag);
            std::string_view content = _html.substr(_at, end - _at);
            // The element is not on the open stack, so _add would choose the wrong parent; the
            // text is linked by hand. Script and style keep "&amp;" as written, while textarea and
            // title have it decoded.
            if (!content.empty()) {
                HtmlNode text{.text = tag == "script" || tag == "style" ? std::string(content) : ReadEntities(content),
                              .parent = index};
                _document[index].children.push_back(int(_document.nodes.size()));
                _document.nodes.push_back(std::move(text));
            }
            size_t close = _html.find('>', end);
            _at = close == std::string_view::npos ? _html.size() : close + 1;
            return;
        }
        if (_open.size() < kMaxDepth) _open.push_back(index);
    }

    /// True for "<br/>".
    bool _readAttributes(HtmlNode& node) {
        while (_at < _html.size()) {
            while (_at < _html.size() && IsSpace(_html[_at])) ++_at;
            if (_at >= _html.size()) return false;
            if (_html[_at] == '>') {
                ++_at;
                return false;
            }
            if (_html.substr(_at).starts_with("/>")) {
                _at += 2;
                return true;
            }
            size_t nameEnd = _at;
            while (nameEnd < _html.size() && !IsSpace(_html[nameEnd]) && _html[nameEnd] != '=' &&
                   _html[nameEnd] != '>' && !_html.substr(nameEnd).starts_with("/>"))
                ++nameEnd;
            // Only a stray "=" gets here; without this step the loop would stand still.
            if (nameEnd == _at) {
                ++_at;
                continue;
            }
            std::string name = ToLower(_html.substr(_at, nameEnd - _at));
            _at = nameEnd;
            while (_at < _html.size() && IsSpace(_html[_at])) ++_at;
            std::string value;
            if (_at < _html.size() && _html[_at] == '=') {
                ++_at;
                while (_at < _html.size() && IsSpace(_html[_at])) ++_at;
                if (_at < _html.size() && (_html[_at] == '"' || _html[_at] == '\'')) {
                    // The value ends at the same kind of quote, so "it's" in double quotes keeps
                    // its apostrophe. With no closing quote it runs to the end of the input.
                    size_t end = _html.find(_html[_at], _at + 1);
                    if (end == std::string_view::npos) end = _html.size();
                    value = ReadEntities(_html.substr(_at + 1, end - _at - 1));
                    _at = std::min(end + 1, _html.size());
                } else {
                    size_t end = _at;
                    while (end < _html.size() && !IsSpace(_html[end]) && _html[end] != '>') ++end;
                    value = ReadEntities(_html.substr(_at, end - _at));
                    _at = end;
                }
            }
            // The first of repeated attributes wins: id=a id=b leaves "a".
            if (!node.Has(name)) node.attributes.emplace_back(std::move(name), std::move(value));
        }
        return false;
    }

    // Gives the position of the end tag's "<", or the end of the input, in which case all the rest
    // becomes the element's content.
    size_t _findEnd(const std::string& tag) const {
        for (size_t at = _html.find("</", _at); at != std::string_view::npos; at = _html.find("</", at + 2)) {
            if (EqualsIgnoringCase(_html.substr(at + 2, tag.size()), tag)) return at;
        }
        return _html.size();
    }

    // Closes the innermost open element of that name and all opened inside it: with div, b and i
    // open, "</b>" leaves div. An end tag that matches nothing open is ignored.
    void _close(const std::string& tag) {
        auto open = std::find_if(_open.rbegin(), _open.rend(), [&](int node) { return _document[node].tag == tag; });
        // The base of the next reverse iterator points at the found element itself; open.base()
        // would point one past it and leave it open.
        if (open != _open.rend()) _open.erase(std::next(open).base(), _open.end());
    }

    std::string_view _html;
    size_t _at = 0;
    HtmlDocument _document;
    // Indexes of the elements whose end has not come yet, outermost first; the root is not among
    // them.
    std::vector<int> _open;
};

}  // namespace

// The pointer goes into attributes, so it is good only until they change. Names are matched
// exactly, and parsed ones are in lower case.
const std::string* HtmlNode::Attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

void HtmlNode::Set(std::string_view name, std::string value) {
    for (auto& [key, old] : attributes) {
        if (key == name) {
            old = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::string(name), std::move(value));
}

void HtmlNode::Remove(std::string_view name) {
    std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == name; });
}

HtmlDocument HtmlDocument::Parse(std::string_view html) {
    return Reader(html).Read();
}

int HtmlDocument::Find(std::string_view tag) const {
    for (size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index].tag == tag) return int(index);
    }
    return -1;
}

int HtmlDocument::FindById(std::string_view id) const {
    for (size_t index = 0; index < nodes.size(); ++index) {
        const std::string* own = nodes[index].Attribute("id");
        if (own && *own == id) return int(index);
    }
    return -1;
}

// Joins the text first and folds white space after, so that a run split across elements still
// gives one space: "a <b> b</b>" reads "a b".
std::string HtmlDocument::TextOf(int node) const {
    std::string text;
    auto gather = [&](auto& self, int at) -> void {
        const HtmlNode& here = (*this)[at];
        if (here.IsText()) {
            text += here.text;
            return;
        }
        if (here.tag == "script" || here.tag == "style") return;
        for (int child : here.children) self(self, child);
    };
    gather(gather, node);
    std::string folded;
    for (char character : text) {
        if (IsSpace(character)) {
            if (!folded.empty() && folded.back() != ' ') folded += ' ';
        } else {
            folded += character;
        }
    }
    return Trim(folded);
}

// Starts at the node itself, which can be its own answer, and climbs until an index is negative.
int HtmlDocument::Closest(int node, std::string_view tag) const {
    for (; node >= 0; node = (*this)[node].parent) {
        if ((*this)[node].tag == tag) return node;
    }
    return -1;
}

// The property must be given in lower case, as only the declared name is lowered. A later
// declaration replaces an earlier one: "color:red; COLOR: blue" gives "blue" for "color".
std::optional<std::string> StyleOf(const HtmlNode& node, std::string_view property) {
    const std::string* style = node.Attribute("style");
    if (!style) return std::nullopt;
    std::optional<std::string> found;
    for (const std::string& declaration : Split(*style, ";")) {
        size_t colon = declaration.find(':');
        if (colon == std::string::npos) continue;
        if (ToLower(Trim(std::string_view(declaration).substr(0, colon))) == property)
            found = Trim(std::string_view(declaration).substr(colon + 1));
    }
    return found;
}

}  // namespace atrium::browser::detail
