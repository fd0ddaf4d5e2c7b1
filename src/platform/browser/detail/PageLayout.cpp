/*
 * Turns a parsed HTML tree into a flat list of boxes in page coordinates, and paints such a list
 * into an image. Builder walks the tree once, handing inherited style down and a vertical cursor
 * along, and adds a parent's box before those of its children. That order is what the rest relies
 * on: Paint draws the list forwards, so children cover their parents, and PageLayout::At searches
 * it backwards, so the topmost box is hit. Scrolling is no part of the layout; Paint and At apply
 * it, and leave fixed boxes where they are. Canvas works in rows from the top and blends each
 * pixel in software.
 */
#include "platform/browser/detail/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Text.h"
#include "platform/graphics/text/Fonts.h"

namespace atrium::browser::detail {
namespace {

using graphics::Align;
using graphics::FontWeight;

constexpr Color kLink = Color::Rgb(0x0000EE), kFieldBorder = Color::Rgb(0x767676);
constexpr Color kButton = Color::Rgb(0xE9E9ED), kButtonBorder = Color::Rgb(0x8F8F9D);
constexpr Color kPlaceholder = Color::Rgb(0x757575);

/// What a box takes from the elements around it.
struct Inherited {
    // What holds at the top of the page, before the body's own style is read.
    Color color = kBlack;
    float fontSize = 16;
    FontWeight weight = FontWeight::Regular;
    Align align = Align::Left;
    bool isUnderlined = false;
};

bool IsHiddenTag(std::string_view tag) {
    for (const char* hidden : {"head", "script", "style", "title", "meta", "link", "template", "noscript", "base"}) {
        if (tag == hidden) return true;
    }
    return false;
}

/// "12px", "50%" of `whole`, "1.5em" of the font, "100vh" of the view's height; none for "auto" and what it does
/// not know.
std::optional<float> Length(std::optional<std::string> text, float whole, float fontSize, float viewHeight = 0) {
    // A property that is not set comes in as an empty optional and goes out as one, so callers can
    // pass what StyleOf gives straight on.
    if (!text) return std::nullopt;
    std::string value = ToLower(Trim(*text));
    auto number = [&](std::string_view unit) -> std::optional<float> {
        // A number that does not parse gives none as well, and the next unit is tried.
        if (!value.ends_with(unit)) return std::nullopt;
        return ParseFloat(std::string_view(value).substr(0, value.size() - unit.size()));
    };
    if (std::optional<float> pixels = number("px")) return *pixels;
    // "50%" of a `whole` of 800 gives 400.
    if (std::optional<float> share = number("%")) return *share / 100 * whole;
    // Has to come before "em", since a value such as "2rem" ends with both. It counts from a fixed
    // 16, whatever the font: "2rem" is 32.
    if (std::optional<float> ems = number("rem")) return *ems * 16;
    if (std::optional<float> share = number("vh")) return *share / 100 * viewHeight;
    if (std::optional<float> ems = number("em")) return *ems * fontSize;
    // Zero is the one number that is read without a unit; "12" gives none.
    if (value == "0") return 0.f;
    return std::nullopt;
}

/// Of "margin: 4px 8px" and the like: top, right, bottom, left.
std::array<float, 4> Sides(const HtmlNode& node, std::string_view property, float whole, float fontSize,
                           std::array<float, 4> defaults) {
    // The defaults stay for each side that the style does not name, and for all four when the
    // shorthand is blank.
    std::array<float, 4> sides = defaults;
    if (std::optional<std::string> all = StyleOf(node, property)) {
        std::vector<float> values;
        for (const std::string& part : Split(*all, " ")) {
            if (Trim(part).empty()) continue;
            // A part that is no length, such as "auto", still takes its place as 0, so that the
            // parts after it keep their sides: "0 auto" gives 0 on all sides.
            values.push_back(Length(part, whole, fontSize).value_or(0));
        }
        if (values.size() == 1) sides = {values[0], values[0], values[0], values[0]};
        // "4px 8px" becomes 4, 8, 4, 8: the first is for top and bottom, the second for right and
        // left.
        if (values.size() == 2) sides = {values[0], values[1], values[0], values[1]};
        if (values.size() == 3) sides = {values[0], values[1], values[2], values[1]};
        if (values.size() >= 4) sides = {values[0], values[1], values[2], values[3]};
    }
    // In the order of the array. The single sides are read last and win over the shorthand,
    // wherever they stand in the style: "margin-top: 2px; margin: 8px" gives 2, 8, 8, 8.
    const char* names[] = {"-top", "-right", "-bottom", "-left"};
    for (size_t side = 0; side < 4; ++side) {
        if (std::optional<float> one = Length(StyleOf(node, std::string(property) + names[side]), whole, fontSize))
            sides[side] = *one;
    }
    return sides;
}

std::optional<Color> Background(const HtmlNode& node) {
    // The first source that is set decides, even if its text is no colour: then the later ones are
    // not asked. "none" and "transparent" read as a clear colour, not as an absent one, which lets
    // callers tell them from an element that says nothing.
    std::optional<std::string> text = StyleOf(node, "background-color");
    if (!text) text = StyleOf(node, "background");
    if (!text && node.Has("bgcolor")) text = *node.Attribute("bgcolor");
    if (!text) return std::nullopt;
    // The colour of a shorthand such as "#222 url(x)" is its first word that reads as one.
    for (const std::string& word : Split(*text, " ")) {
        if (std::optional<Color> color = ParseCssColor(word)) return color;
    }
    // A colour with blanks inside, such as "rgb(34, 34, 34)", is cut apart by the split above, so
    // the text is tried as a whole too.
    return ParseCssColor(*text);
}

float TextHeight(const std::string& text, float width, float fontSize, FontWeight weight) {
    graphics::TextStyle style{.size = fontSize,
                              .weight = weight,
                              .align = Align::Left,
                              .verticalAlign = graphics::VerticalAlign::Top,
                              .box = {std::max(width, 1.f), 0},
                              .pivot = {0, 1},
                              .richText = false};
    return std::max(graphics::TextLayout::Of(text, style).preferredSize.y, fontSize * 1.2f);
}

// The width on a single line, without wrapping, for elements that are as wide as their text.
float TextWidth(const std::string& text, float fontSize, FontWeight weight) {
    graphics::TextStyle style{.size = fontSize, .weight = weight, .wrap = false, .richText = false};
    return graphics::TextLayout::Of(text, style).preferredSize.x;
}

// Lays a document out from top to bottom. `_flow` finds where an element goes and how wide it is,
// `_box` records it and goes on to its children through `_flow` or `_row`. The document is kept by
// reference and has to outlive the builder.
class Builder {
public:
    Builder(const HtmlDocument& document, int width, int height)
        : _document(document), _width(float(width)), _height(float(height)) {}

    // For one call only, as it moves the layout out at the end.
    PageLayout Build() {
        Inherited top;
        int body = _document.Find("body");
        float margin = 8;
        if (body >= 0) {
            const HtmlNode& node = _document[body];
            _layout.background = Background(node).value_or(kClear);
            top = _inherit(node, top);
            // Only the top margin is taken, and used on all four sides of the page.
            margin = Sides(node, "margin", _width, top.fontSize, {8, 8, 8, 8})[0];
        }
        Rect page{0, 0, _width, _height};
        _positioned = page;
        float cursor = margin;
        Rect content{margin, margin, std::max(_width - 2 * margin, 1.f), 0};
        // Without a body, the children of the root are laid out directly, with the default margin
        // of 8.
        for (int child : _document[body >= 0 ? body : 0].children) _flow(child, content, page, cursor, top);
        // The larger of two ends: the boxes may already reach further down than the flow, for
        // instance one that is placed absolutely.
        _layout.contentHeight = std::max(_layout.contentHeight, cursor + margin);
        return std::move(_layout);
    }

private:
    // Takes the style by value and returns the element's own version, so siblings do not see each
    // other's changes. What the tag implies is set first and the style is read after it, so that
    // the style wins: a link with "color: red" is red, and one with "text-decoration: none" has no
    // line.
    Inherited _inherit(const HtmlNode& node, Inherited inherited) const {
        if (node.tag == "h1") inherited.fontSize = 32;
        if (node.tag == "h2") inherited.fontSize = 24;
        if (node.tag == "h3") inherited.fontSize = 18.7f;
        if (node.tag == "small") inherited.fontSize *= 0.83f;
        if (node.tag == "h1" || node.tag == "h2" || node.tag == "h3" || node.tag == "b" || node.tag == "strong" ||
            node.tag == "th")
            inherited.weight = FontWeight::Bold;
        if (node.tag == "a" && node.Has("href")) {
            inherited.isUnderlined = true;
            inherited.color = kLink;
        }
        if (std::optional<std::string> decoration = StyleOf(node, "text-decoration"))
            inherited.isUnderlined = Contains(*decoration, "underline");
        if (node.tag == "center") inherited.align = Align::Center;
        // Percent and em refer to the size reached so far: "1.5em" where the font is 16 gives 24.
        // At least 1, so that later sizes never divide or scale by zero or less.
        if (std::optional<float> size = Length(StyleOf(node, "font-size"), inherited.fontSize, inherited.fontSize))
            inherited.fontSize = std::max(*size, 1.f);
        if (std::optional<std::string> weight = StyleOf(node, "font-weight")) {
            if (*weight == "bold" || *weight == "600" || *weight == "700" || *weight == "800" || *weight == "900")
                inherited.weight = FontWeight::Bold;
            if (*weight == "500") inherited.weight = FontWeight::Medium;
            if (*weight == "normal" || *weight == "400") inherited.weight = FontWeight::Regular;
        }
        if (std::optional<std::string> color = StyleOf(node, "color")) {
            // A colour that cannot be read leaves the inherited one in place.
            if (std::optional<Color> parsed = ParseCssColor(*color)) inherited.color = *parsed;
        }
        if (std::optional<std::string> align = StyleOf(node, "text-align")) {
            if (*align == "center") inherited.align = Align::Center;
            if (*align == "right") inherited.align = Align::Right;
            if (*align == "left") inherited.align = Align::Left;
        }
        return inherited;
    }

    // An element that is not shown is left out with everything below it and takes up no room, for
    // "visibility: hidden" as for "display: none".
    static bool IsShown(const HtmlNode& node) {
        if (IsHiddenTag(node.tag) || node.Has("hidden")) return false;
        if (node.tag == "input" && node.Attribute("type") && *node.Attribute("type") == "hidden") return false;
        std::optional<std::string> display = StyleOf(node, "display");
        std::optional<std::string> visibility = StyleOf(node, "visibility");
        // An unset property is an empty optional, which differs from any text, so an element
        // without these styles is shown.
        return display != "none" && visibility != "hidden";
    }

    /// Lays out a node in the flow of `content`, from `cursor` down; `positioned` is what absolute boxes are placed in.
    void _flow(int index, const Rect& content, const Rect& positioned, float& cursor, const Inherited& inherited) {
        const HtmlNode& node = _document[index];
        // A run of text gets lines of its own at the full content width, and what follows starts
        // below it. Runs of nothing but blanks, such as the indentation between tags, fold to
        // empty and add no box.
        if (node.IsText()) {
            std::string text = _fold(node.text);
            if (text.empty()) return;
            float height = TextHeight(text, content.width, inherited.fontSize, inherited.weight);
            _addText(index, text, {content.x, cursor, content.width, height}, inherited);
            cursor += height;
            return;
        }
        if (!IsShown(node)) return;
        if (node.tag == "br") {
            // As high as one line of the current font: 19.2 at 16.
            cursor += inherited.fontSize * 1.2f;
            return;
        }
        Inherited own = _inherit(node, inherited);
        std::optional<std::string> position = StyleOf(node, "position");
        // Boxes out of the flow return without moving the cursor, so the next sibling is placed as
        // if they were not there.
        if (position == "absolute" || position == "fixed") {
            // What is absolute inside a fixed box has to stay on the screen with it, so the flag
            // is passed on to everything below.
            bool isFixed = position == "fixed" || _isFixed;
            Rect within = position == "fixed" ? Rect{0, 0, _width, _height} : positioned;
            std::optional<float> left = Length(StyleOf(node, "left"), within.width, own.fontSize);
            std::optional<float> right = Length(StyleOf(node, "right"), within.width, own.fontSize);
            std::optional<float> top = Length(StyleOf(node, "top"), within.height, own.fontSize);
            std::optional<float> bottom = Length(StyleOf(node, "bottom"), within.height, own.fontSize);
            std::optional<float> width = Length(StyleOf(node, "width"), within.width, own.fontSize);
            std::optional<float> height = Length(StyleOf(node, "height"), within.height, own.fontSize, _height);
            // Two opposite sides give the size: left 10 and right 20 within 800 make a width of
            // 770. A width that is set comes first.
            if (!width && left && right) width = within.width - *left - *right;
            if (!height && top && bottom) height = within.height - *top - *bottom;
            float w = width.value_or(_naturalWidth(index, own, within.width));
            // Left wins over right. With only "right: 10px", a box 100 wide within 800 starts at
            // 690.
            float x = within.x + (left ? *left : right ? within.width - *right - w : 0);
            float y = within.y + (top ? *top : bottom && height ? within.height - *bottom - *height : cursor);
            // Set for the boxes made below this one and put back after, so that the siblings that
            // follow scroll again.
            bool wasFixed = std::exchange(_isFixed, isFixed);
            _box(index, {x, y, w, height.value_or(-1)}, own, true);
            _isFixed = wasFixed;
            return;
        }
        std::array<float, 4> margin = Sides(node, "margin", content.width, own.fontSize, _defaultMargin(node, own));
        std::optional<float> width = Length(StyleOf(node, "width"), content.width, own.fontSize);
        std::optional<float> height = Length(StyleOf(node, "height"), positioned.height, own.fontSize, _height);
        // A block fills the line less its margins: 800 with 8 on each side leaves 784. A widget is
        // only as wide as it asks to be.
        float w = width.value_or(_isWidget(node) ? _naturalWidth(index, own, content.width)
                                                 : content.width - margin[1] - margin[3]);
        float x = content.x + margin[3];
        // Sides reads "auto" as 0, so centring is recognised by the text itself, and only in these
        // two spellings. A box of 300 in a content of 800 starts 250 in.
        if (StyleOf(node, "margin") == "0 auto" || StyleOf(node, "margin") == "auto")
            x = content.x + (content.width - w) / 2;
        cursor += margin[0];
        Rect area = _box(index, {x, cursor, w, height.value_or(-1)}, own, position == "relative");
        // The height comes from the area that `_box` returns, since it may be known only once the
        // children are placed. Margins of neighbours add up: two paragraphs at 16 stand 32 apart.
        cursor = area.y + area.height + margin[2];
    }

    /// Places an element whose place is known, and what is in it; gives its area, its height found if it was < 0.
    Rect _box(int index, Rect area, const Inherited& own, bool isPositioned) {
        const HtmlNode& node = _document[index];
        // Padding lies inside the area: a width of 200 with 10 on both sides leaves 180 for the
        // content.
        std::array<float, 4> padding = Sides(node, "padding", area.width, own.fontSize, _defaultPadding(node, own));
        PageBox box{.node = index,
                    .area = area,
                    .isFixed = _isFixed,
                    .color = own.color,
                    .fontSize = own.fontSize,
                    .weight = own.weight,
                    .align = own.align,
                    .isUnderlined = own.isUnderlined};
        // The body's colour is the background of the whole page, which Build has set already.
        if (node.tag != "body") box.background = Background(node).value_or(kClear);
        // Remembered as an index, because the children add to the same vector and may move its
        // storage. The box goes in before them so that it is painted behind them.
        size_t at = _layout.boxes.size();
        _layout.boxes.push_back(box);

        // Widgets show one text or picture of their own; their children get no boxes.
        if (node.tag == "input" || node.tag == "textarea" || node.tag == "button" || node.tag == "img" ||
            node.tag == "select") {
            PageBox& widget = _layout.boxes[at];
            if (area.height < 0) widget.area.height = _naturalHeight(index, own) + padding[0] + padding[2];
            // Where the text starts from the left edge, at least 4: a padding of 2 gives 4, one of
            // 10 gives 12.
            widget.inset = std::max(padding[3], 2.f) + 2;
            _fillWidget(widget);
            _grow(widget);
            return widget.area;
        }

        // A height that is still unknown, at -1, makes a content height of 0, which `_row` takes
        // as a sign not to stretch its items.
        Rect content{area.x + padding[3], area.y + padding[0], std::max(area.width - padding[1] - padding[3], 1.f),
                     std::max(area.height - padding[0] - padding[2], 0.f)};
        Rect positioned = isPositioned ? Rect{area.x, area.y, area.width, std::max(area.height, 0.f)} : Rect{};
        if (!isPositioned) positioned = _positioned;
        // Absolute boxes below are placed in the nearest positioned element, so a positioned box
        // puts itself here for its children, and the outer one is restored after them.
        Rect outer = std::exchange(_positioned, positioned);
        float cursor = content.y;
        // Only a row is laid out side by side; a flex box in another direction stacks its children
        // like a plain block.
        if (StyleOf(node, "display") == "flex" && StyleOf(node, "flex-direction").value_or("row") == "row") {
            cursor = _row(index, content, own);
        } else {
            for (int child : node.children) _flow(child, content, _positioned, cursor, own);
        }
        _positioned = outer;
        // Looked up anew, as a reference taken before the children were laid out could be dangling
        // by now.
        PageBox& placed = _layout.boxes[at];
        // From the top of the box to where its content ended, which already includes the top
        // padding, plus the bottom padding.
        if (area.height < 0) placed.area.height = cursor - area.y + padding[2];
        _grow(placed);
        return placed.area;
    }

    /// A flex box's children side by side, as wide as they ask; what is left over is shared as `justify-content`
    /// says. Gives where its content ends.
    float _row(int index, const Rect& content, const Inherited& own) {
        const HtmlNode& node = _document[index];
        std::vector<std::pair<int, float>> items;
        float used = 0;
        float gap = Length(StyleOf(node, "gap"), content.width, own.fontSize).value_or(0);
        for (int child : node.children) {
            const HtmlNode& item = _document[child];
            // Leaves out blank text and hidden elements, which would otherwise count as items and
            // get a gap.
            if (item.IsText() ? _fold(item.text).empty() : !IsShown(item)) continue;
            Inherited inherited = item.IsText() ? own : _inherit(item, own);
            float width = item.IsText() ? TextWidth(_fold(item.text), own.fontSize, own.weight)
                                        : Length(StyleOf(item, "width"), content.width, inherited.fontSize)
                                              .value_or(_naturalWidth(child, inherited, content.width));
            items.emplace_back(child, width);
            used += width;
        }
        // Also keeps the count of gaps below from wrapping around at zero items.
        if (items.empty()) return content.y;
        used += gap * float(items.size() - 1);
        // Never negative: items that are too wide together run over the end and are not shrunk.
        float left = std::max(content.width - used, 0.f), x = content.x, between = gap;
        std::string justify = StyleOf(node, "justify-content").value_or("flex-start");
        // Three items of 50 with a gap of 10 in 300 use 170 and leave 130. Each of the two spaces
        // grows by 65 to 75, so the items start at 0, 125 and 250 and the last one ends at 300. A
        // single item stays at the start.
        if (justify == "space-between" && items.size() > 1) between += left / float(items.size() - 1);
        if (justify == "center") x += left / 2;
        if (justify == "flex-end" || justify == "end") x += left;
        float bottom = content.y;
        for (auto [child, width] : items) {
            const HtmlNode& item = _document[child];
            if (item.IsText()) {
                float height = TextHeight(_fold(item.text), width, own.fontSize, own.weight);
                // One pixel more than was measured, so that rounding does not wrap the last word.
                _addText(child, _fold(item.text), {x, content.y, width + 1, height}, own);
                bottom = std::max(bottom, content.y + height);
            } else {
                Inherited inherited = _inherit(item, own);
                std::optional<float> height =
                    Length(StyleOf(item, "height"), content.height, inherited.fontSize, _height);
                // Items stretch only if the row's own height is known; otherwise each keeps the
                // height of its content.
                if (!height && content.height > 0 && StyleOf(node, "align-items").value_or("stretch") == "stretch")
                    height = content.height;
                Rect area = _box(child, {x, content.y, width, height.value_or(-1)}, inherited, false);
                bottom = std::max(bottom, area.y + area.height);
            }
            x += width + between;
        }
        return bottom;
    }

    // Sets what a widget shows and its default look. Expects a box whose colours and place `_box`
    // has filled in.
    void _fillWidget(PageBox& box) {
        const HtmlNode& node = _document[box.node];
        // The type is compared in lower case, so "SUBMIT" is a button too.
        std::string type = node.Attribute("type") ? ToLower(*node.Attribute("type")) : "";
        bool isButton = node.tag == "button" || type == "submit" || type == "button" || type == "reset";
        if (node.tag == "img") {
            box.kind = PageBox::Kind::Image;
            box.text = node.Attribute("alt") ? *node.Attribute("alt") : "";
            return;
        }
        if (isButton) {
            box.kind = PageBox::Kind::Button;
            box.text = node.tag == "button"      ? _document.TextOf(box.node)
                       : node.Attribute("value") ? *node.Attribute("value")
                                                 : "Submit";
            box.align = Align::Center;
            // The default border comes with the default fill: a button with a background of its
            // own, even "none", gets neither.
            if (!Background(node)) {
                box.background = kButton;
                box.border = kButtonBorder;
            }
            if (StyleOf(node, "border") == "none" || StyleOf(node, "border") == "0") box.border = kClear;
            // Greyed only while it has the default fill; a page that colours its buttons keeps its
            // text colour too.
            if (node.Has("disabled") && box.background == kButton) box.color = kPlaceholder;
            return;
        }
        box.kind = PageBox::Kind::Input;
        box.border = StyleOf(node, "border") == "none" || StyleOf(node, "border") == "0" ? kClear : kFieldBorder;
        if (!Background(node)) box.background = kWhite;
        const std::string* value = node.Attribute("value");
        // An empty value counts as none, so the placeholder shows again once a field is cleared.
        if (value && !value->empty()) {
            box.text = *value;
        } else if (const std::string* placeholder = node.Attribute("placeholder")) {
            box.text = *placeholder;
            // Tells Paint to draw the text in grey and to keep the caret at its start.
            box.isPlaceholder = true;
        }
    }

    // The width an element asks for when its style sets none, padding included. Fields and
    // elements sized by their text are capped at `within`; other elements take all of it.
    float _naturalWidth(int index, const Inherited& own, float within) const {
        const HtmlNode& node = _document[index];
        std::array<float, 4> padding = Sides(node, "padding", within, own.fontSize, _defaultPadding(node, own));
        if (node.tag == "img") return node.Attribute("width") ? ParseFloat(*node.Attribute("width")).value_or(0) : 160;
        if (node.tag == "input" || node.tag == "textarea" || node.tag == "select") {
            std::string type = node.Attribute("type") ? ToLower(*node.Attribute("type")) : "";
            if (type == "submit" || type == "button")
                return TextWidth(node.Attribute("value") ? *node.Attribute("value") : "Submit", own.fontSize,
                                 own.weight) +
                       padding[1] + padding[3];
            // A field in a font of 16 with the default padding asks for 200 + 4 = 204.
            return std::min(within, own.fontSize * 12.5f + padding[1] + padding[3]);
        }
        // The extra pixel keeps text that just fits from being wrapped by rounding.
        if (node.tag == "button" || node.tag == "a" || node.tag == "span")
            return std::min(within,
                            TextWidth(_document.TextOf(index), own.fontSize, own.weight) + padding[1] + padding[3] + 1);
        return within;
    }

    // Without padding, unlike `_naturalWidth`: `_box` adds it.
    float _naturalHeight(int index, const Inherited& own) const {
        const HtmlNode& node = _document[index];
        if (node.tag == "img")
            return node.Attribute("height") ? ParseFloat(*node.Attribute("height")).value_or(0) : 120;
        if (node.tag == "textarea") return own.fontSize * 2.4f;
        return own.fontSize * 1.2f;
    }

    // In the order top, right, bottom, left. Uses the element's own font, so an h1 at 32 has 21.44
    // above and below.
    static std::array<float, 4> _defaultMargin(const HtmlNode& node, const Inherited& own) {
        if (node.tag == "p" || node.tag == "ul" || node.tag == "ol" || node.tag == "form")
            return {node.tag == "form" ? 0 : own.fontSize, 0, node.tag == "form" ? 0 : own.fontSize, 0};
        if (node.tag == "h1" || node.tag == "h2" || node.tag == "h3")
            return {own.fontSize * 0.67f, 0, own.fontSize * 0.67f, 0};
        // The indent of a list sits on its items, not on the list.
        if (node.tag == "li") return {0, 0, 0, 40};
        return {0, 0, 0, 0};
    }

    static std::array<float, 4> _defaultPadding(const HtmlNode& node, const Inherited&) {
        if (node.tag == "input" || node.tag == "textarea") return {2, 2, 2, 2};
        if (node.tag == "button") return {1, 6, 1, 6};
        return {0, 0, 0, 0};
    }

    // The same tags that `_box` gives no children; the two lists have to stay in step.
    static bool _isWidget(const HtmlNode& node) {
        return node.tag == "input" || node.tag == "button" || node.tag == "img" || node.tag == "textarea" ||
               node.tag == "select";
    }

    void _addText(int index, std::string text, Rect area, const Inherited& own) {
        _layout.boxes.push_back({.kind = PageBox::Kind::Text,
                                 .node = index,
                                 .area = area,
                                 .isFixed = _isFixed,
                                 .color = own.color,
                                 .fontSize = own.fontSize,
                                 .weight = own.weight,
                                 .align = own.align,
                                 .isUnderlined = own.isUnderlined,
                                 .text = std::move(text)});
        _grow(_layout.boxes.back());
    }

    void _grow(const PageBox& box) {
        // Fixed boxes do not scroll with the page, so they must not make it longer.
        if (!box.isFixed) _layout.contentHeight = std::max(_layout.contentHeight, box.area.y + box.area.height);
    }

    // A blank is added only after something else, so leading blanks vanish and inner ones become
    // one; Trim takes the one that may be left at the end. " a \n b " gives "a b".
    static std::string _fold(std::string_view text) {
        std::string folded;
        for (char character : text) {
            bool isSpace = character == ' ' || character == '\n' || character == '\t' || character == '\r';
            if (isSpace) {
                if (!folded.empty() && folded.back() != ' ') folded += ' ';
            } else {
                folded += character;
            }
        }
        return Trim(folded);
    }

    const HtmlDocument& _document;
    float _width, _height;
    PageLayout _layout;
    // The area that absolute boxes are placed in at this point of the walk.
    Rect _positioned;
    bool _isFixed = false;
};

// Painting, into rows from the top; the picture is turned over at the end.

class Canvas {
public:
    // Holds one packed pixel each, row 0 at the top; Finish gives the rows out in the opposite
    // order.
    Canvas(int width, int height, Color clear)
        : _width(width), _height(height), _pixels(size_t(width) * size_t(height), Pack(clear)) {}

    void Fill(Rect area, Color color) {
        if (color.a <= 0) return;
        // Rounded outwards and cut to the canvas: a line at 10.5 with a height of 1 covers rows 10
        // and 11 in full. Blend does not check its coordinates, so this cut is what keeps it
        // inside the pixels.
        int x0 = std::max(0, int(std::floor(area.x))), x1 = std::min(_width, int(std::ceil(area.x + area.width)));
        int y0 = std::max(0, int(std::floor(area.y))), y1 = std::min(_height, int(std::ceil(area.y + area.height)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) Blend(x, y, color, 1);
        }
    }

    // The four edges lie inside the area, one pixel thick, so a border adds nothing to the size of
    // a box.
    void Frame(Rect area, Color color) {
        if (color.a <= 0) return;
        Fill({area.x, area.y, area.width, 1}, color);
        Fill({area.x, area.y + area.height - 1, area.width, 1}, color);
        Fill({area.x, area.y, 1, area.height}, color);
        Fill({area.x + area.width - 1, area.y, 1, area.height}, color);
    }

    void Picture(Rect area, const graphics::Image& picture) {
        // Both sizes are divided by or indexed with below, so an empty picture or area is left
        // out.
        if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return;
        int x0 = std::max(0, int(area.x)), x1 = std::min(_width, int(area.x + area.width));
        int y0 = std::max(0, int(area.y)), y1 = std::min(_height, int(area.y + area.height));
        for (int y = y0; y < y1; ++y) {
            // The picture's row 0 is its bottom.
            int row = picture.height - 1 - int(float(y - area.y) / area.height * float(picture.height));
            for (int x = x0; x < x1; ++x) {
                int column = int(float(x - area.x) / area.width * float(picture.width));
                Blend(x, y, picture.At(column, row), 1);
            }
        }
    }

    /// Text in a box from its top left, wrapped at its width and cut at its bottom. Gives where its last line ends.
    Vec2 Text(const std::string& text, Rect area, const PageBox& look, Rect clip) {
        graphics::TextStyle style{.size = look.fontSize,
                                  .weight = look.weight,
                                  .align = look.align,
                                  .verticalAlign = graphics::VerticalAlign::Top,
                                  .box = {std::max(area.width, 1.f), 0},
                                  .pivot = {0, 1},
                                  .richText = false};
        graphics::TextLayout layout = graphics::TextLayout::Of(text, style);
        const graphics::Texture& atlas = *graphics::fonts::Atlas();
        // How steeply an edge goes from empty to full. It grows with the font, because a step in
        // the distance field then spans more pixels on the screen.
        const float sharpness = look.fontSize / 4;
        Vec2 end{area.x, area.y};
        for (const graphics::TextLayout::Glyph& glyph : layout.glyphs) {
            if (glyph.size <= 0) continue;
            // The atlas may grow as a glyph is added, and is read only after.
            auto [shape, texels] = graphics::fonts::Rasterize(glyph.font, glyph.id);
            ByteView field = atlas.Pixels();
            float left = area.x + glyph.position.x + shape.x * glyph.size;
            // Glyph positions grow upwards and rows downwards, so heights are subtracted from the
            // top of the box.
            float bottom = area.y - (glyph.position.y + shape.y * glyph.size);
            float width = shape.width * glyph.size, height = shape.height * glyph.size;
            // Moved on before empty shapes are skipped, so a glyph that draws nothing still counts
            // with its advance.
            end = {std::max(end.x, area.x + glyph.position.x + glyph.advance), area.y - glyph.position.y};
            if (width <= 0 || height <= 0) continue;
            int x0 = std::max({0, int(std::floor(left)), int(clip.x)});
            int x1 = std::min({_width, int(std::ceil(left + width)), int(clip.x + clip.width)});
            int y0 = std::max({0, int(std::floor(bottom - height)), int(clip.y)});
            int y1 = std::min({_height, int(std::ceil(bottom)), int(clip.y + clip.height)});
            for (int y = y0; y < y1; ++y) {
                // Takes the middle of the pixel, hence the half. The atlas has a glyph's lower
                // edge first, so `v` grows from the bottom up.
                float v = texels.y + (bottom - (float(y) + 0.5f)) / height * texels.height;
                for (int x = x0; x < x1; ++x) {
                    float u = texels.x + (float(x) + 0.5f - left) / width * texels.width;
                    float distance = Sample(field, atlas.Width(), atlas.Height(), u, v);
                    // A distance of 0.5 is the outline and gives half coverage. At a font size of
                    // 16 the sharpness is 4, so 0.375 and below is empty and 0.625 and above is
                    // full.
                    float coverage = std::clamp((distance - 0.5f) * sharpness + 0.5f, 0.f, 1.f);
                    if (coverage > 0) Blend(x, y, look.color, coverage);
                }
            }
        }
        if (look.isUnderlined && !layout.glyphs.empty()) {
            for (const graphics::TextLayout::Line& line : layout.lines) {
                // A line without glyphs has no first or last one to measure from.
                if (line.glyphCount == 0) continue;
                const auto& first = layout.glyphs[size_t(line.firstGlyph)];
                const auto& last = layout.glyphs[size_t(line.firstGlyph + line.glyphCount - 1)];
                float baseline = area.y - first.position.y + look.fontSize * 0.12f;
                float right = last.position.x + last.advance;
                // Fill cuts at the canvas only, so the line is cut to the clip here, like the
                // glyphs.
                Fill(Intersect({area.x + first.position.x, baseline, right - first.position.x, 1}, clip), look.color);
            }
        }
        return end;
    }

    graphics::Image Finish() {
        graphics::Image image{.width = _width, .height = _height};
        image.pixels.resize(_pixels.size() * 4);
        for (int y = 0; y < _height; ++y) {
            // Turns the picture over: the last row of the canvas becomes row 0 of the image.
            const uint32_t* row = &_pixels[size_t(_height - 1 - y) * size_t(_width)];
            std::memcpy(&image.pixels[size_t(y) * size_t(_width) * 4], row, size_t(_width) * 4);
        }
        return image;
    }

    static Rect Intersect(Rect a, Rect b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        // Areas that do not overlap give a size of 0, never a negative one.
        return {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
    }

private:
    static uint32_t Pack(Color color) {
        auto channel = [](float value) { return uint32_t(std::lround(std::clamp(value, 0.f, 1.f) * 255)); };
        // Red is in the lowest byte and alpha in the highest: opaque red is 0xFF0000FF. Blend
        // unpacks in the same order, and Finish copies these bytes as they lie in memory.
        return channel(color.r) | channel(color.g) << 8 | channel(color.b) << 16 | channel(color.a) << 24;
    }

    static float Sample(ByteView field, int width, int height, float u, float v) {
        // Texel centres lie at halves, so half is taken off: `u` of 3.5 reads column 3 alone, and
        // 4 mixes columns 3 and 4 equally. The clamp keeps reads at the rim inside the atlas.
        float x = std::clamp(u - 0.5f, 0.f, float(width - 1)), y = std::clamp(v - 0.5f, 0.f, float(height - 1));
        int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        float fx = x - float(x0), fy = y - float(y0);
        auto at = [&](int column, int row) { return float(field[size_t(row) * size_t(width) + size_t(column)]) / 255; };
        return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    }

    // Lays a colour over the pixel, with alpha kept apart from the colours and not multiplied in.
    // Half-covered black over opaque white gives an alpha of 1 and channels of 128. The caller has
    // to keep `x` and `y` inside the canvas.
    void Blend(int x, int y, Color color, float coverage) {
        uint32_t& pixel = _pixels[size_t(y) * size_t(_width) + size_t(x)];
        float alpha = color.a * coverage;
        if (alpha >= 1) {
            pixel = Pack(color);
            return;
        }
        Color under{float(pixel & 255) / 255, float(pixel >> 8 & 255) / 255, float(pixel >> 16 & 255) / 255,
                    float(pixel >> 24) / 255};
        float outAlpha = alpha + under.a * (1 - alpha);
        // Nothing over nothing stays clear, and the division below never sees a zero.
        if (outAlpha <= 0) return;
        auto mix = [&](float top, float bottom) { return (top * alpha + bottom * under.a * (1 - alpha)) / outAlpha; };
        pixel = Pack({mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), outAlpha});
    }

    int _width, _height;
    std::vector<uint32_t> _pixels;
};

}  // namespace

PageLayout PageLayout::Of(const HtmlDocument& document, int width, int height) {
    // Sizes of zero or less count as one pixel.
    return Builder(document, std::max(width, 1), std::max(height, 1)).Build();
}

// The point is in the view, the boxes are in the page: at a scroll of 200, a point at 50 hits what
// lies at 250, while fixed boxes are tested at 50 itself. The result points into `boxes` and is
// valid only as long as they do not change; null when nothing is there.
const PageBox* PageLayout::At(Vec2 point, float scrollY) const {
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        Vec2 inPage = box->isFixed ? point : point + Vec2(0, scrollY);
        if (box->area.Contains(inPage)) return &*box;
    }
    return nullptr;
}

// The first box made for that node, or null when it has none, as for hidden elements and blank
// text.
const PageBox* PageLayout::Of(int node) const {
    for (const PageBox& box : boxes) {
        if (box.node == node) return &box;
    }
    return nullptr;
}

graphics::Image Paint(const PageLayout& layout, const PaintState& state) {
    // The page's background is blended over this base, so a page without one is white, or
    // see-through if that is asked for.
    Color base = state.isTransparent ? kClear : kWhite;
    Canvas canvas(std::max(state.width, 1), std::max(state.height, 1), base);
    canvas.Fill({0, 0, float(state.width), float(state.height)}, layout.background);
    Rect view{0, 0, float(state.width), float(state.height)};
    for (const PageBox& box : layout.boxes) {
        Rect area = box.area;
        if (!box.isFixed) area.y -= state.scrollY;
        // Boxes wholly above or below the view are passed over before any text is laid out for
        // them.
        if (area.y > view.height || area.y + area.height < 0) continue;
        canvas.Fill(area, box.background);
        canvas.Frame(area, box.border);
        switch (box.kind) {
            case PageBox::Kind::Block: break;
            case PageBox::Kind::Text: canvas.Text(box.text, area, box, view); break;
            case PageBox::Kind::Button: {
                // Centres one line in the height: in a button of 30 with a font of 16, the text
                // starts (30 - 19.2) / 2 = 5.4 down. The clip is the button's own area, so a
                // longer label is cut at its edge.
                Rect label{area.x, area.y + (area.height - box.fontSize * 1.2f) / 2, area.width, area.height};
                canvas.Text(box.text, label, box, Canvas::Intersect(area, view));
                break;
            }
            case PageBox::Kind::Input: {
                // A copy, so that grey reaches the placeholder's text only; the caret below keeps
                // the box's own colour.
                PageBox look = box;
                if (box.isPlaceholder) look.color = kPlaceholder;
                Rect inside{area.x + box.inset, area.y + (area.height - box.fontSize * 1.2f) / 2,
                            std::max(area.width - 2 * box.inset, 1.f), area.height};
                Vec2 end = canvas.Text(box.text, inside, look, Canvas::Intersect(area, view));
                if (state.focused == box.node) {
                    // A placeholder is not typed text, so the caret stands before it, and
                    // otherwise just after the end of the value.
                    float caret = box.isPlaceholder || box.text.empty() ? inside.x : end.x + 1;
                    canvas.Fill({caret, inside.y, 2, box.fontSize * 1.2f}, box.color);
                }
                break;
            }
            case PageBox::Kind::Image: {
                std::string address = state.pictureOf ? state.pictureOf(box.node) : "";
                // Without a map the iterator is an empty one, which the test below never looks at,
                // as it asks for the map first.
                auto found = state.pictures ? state.pictures->find(address) : decltype(state.pictures->end()){};
                if (state.pictures && found != state.pictures->end() && found->second) {
                    canvas.Picture(area, *found->second);
                } else {
                    // A picture that is absent from the map, or null in it, is shown as a frame
                    // with its alternative text.
                    canvas.Frame(area, kFieldBorder);
                    canvas.Text(box.text, {area.x + 4, area.y + 4, area.width - 8, area.height}, box,
                                Canvas::Intersect(area, view));
                }
                break;
            }
        }
    }
    return canvas.Finish();
}

// Gives none for what it cannot read, and a clear colour for "none" and "transparent".
std::optional<Color> ParseCssColor(std::string_view text) {
    std::string value = ToLower(Trim(text));
    if (value == "transparent" || value == "none") return kClear;
    bool hasAlpha = value.starts_with("rgba(");
    if ((value.starts_with("rgb(") || hasAlpha) && value.ends_with(")")) {
        // Cuts off the name with its bracket, and the closing bracket: 4 + 1 characters for
        // "rgb(", 5 + 1 for "rgba(".
        std::string inside = value.substr(hasAlpha ? 5 : 4, value.size() - (hasAlpha ? 6 : 5));
        // Blanks become commas, so both ways of writing work: "rgb(255 0 0 / 50%)" is split into
        // 255, 0, 0, "/" and 50%, and without the slash four channels are left.
        std::vector<std::string> parts = Split(Replace(inside, " ", ","), ",");
        std::erase_if(parts, [](const std::string& part) { return Trim(part).empty() || part == "/"; });
        if (parts.size() < 3) return std::nullopt;
        Color color;
        for (size_t channel = 0; channel < std::min<size_t>(parts.size(), 4); ++channel) {
            std::string part = Trim(parts[channel]);
            bool isShare = part.ends_with('%');
            std::optional<float> number = ParseFloat(isShare ? part.substr(0, part.size() - 1) : part);
            if (!number) return std::nullopt;
            // Colours count to 255 and alpha to 1, while a percentage is a share of the whole for
            // either: 50% gives 0.5 in each channel.
            float unit = isShare ? *number / 100 : channel == 3 ? *number : *number / 255;
            (&color.r)[channel] = std::clamp(unit, 0.f, 1.f);
        }
        return color;
    }
    return Color::Parse(value);
}

}  // namespace atrium::browser::detail
