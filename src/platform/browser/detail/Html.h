#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A forgiving reader of HTML for the stand-in browser: elements, their attributes and their text, in a tree. It never
// fails; what it cannot make sense of is text, or dropped.
namespace atrium::browser::detail {

struct HtmlNode {
    /// In lower case; empty for a run of text.
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    /// A run of text, its entities read.
    std::string text;
    int parent = -1;
    std::vector<int> children;

    bool IsText() const { return tag.empty(); }
    /// Names are in lower case.
    const std::string* Attribute(std::string_view name) const;
    bool Has(std::string_view name) const { return Attribute(name) != nullptr; }
    void Set(std::string_view name, std::string value);
    void Remove(std::string_view name);
};

struct HtmlDocument {
    /// The root is node 0, an element without a tag of its own: "#document".
    std::vector<HtmlNode> nodes;

    static HtmlDocument Parse(std::string_view html);

    HtmlNode& operator[](int index) { return nodes[size_t(index)]; }
    const HtmlNode& operator[](int index) const { return nodes[size_t(index)]; }
    /// The first element of that tag, in document order; -1 when there is none.
    int Find(std::string_view tag) const;
    int FindById(std::string_view id) const;
    /// The text of all runs below a node, with blanks folded into single spaces and trimmed.
    std::string TextOf(int node) const;
    /// The node itself or the nearest element above it with that tag; -1 when there is none.
    int Closest(int node, std::string_view tag) const;
};

/// "font-size: 12px; color: red" by its names, in lower case.
std::optional<std::string> StyleOf(const HtmlNode& node, std::string_view property);

}  // namespace atrium::browser::detail
