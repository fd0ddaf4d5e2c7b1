#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/browser/detail/Html.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/text/TextLayout.h"

// How the stand-in browser lays out and paints a page: plain boxes stacked from the top, rows of a flex box, and what
// has a position of its own in pixels or percent. Our own pages place what matters that way, so that both browsers
// draw it in the same place.
namespace atrium::browser::detail {

struct PageBox {
    enum class Kind { Block, Text, Input, Button, Image };

    Kind kind = Kind::Block;
    /// The element, or the run of text.
    int node = -1;
    /// In the page's pixels from the top left of the document.
    Rect area;
    /// Not moved by scrolling.
    bool isFixed = false;
    /// Clear when it has none.
    Color background = kClear;
    Color border = kClear;
    Color color = kBlack;
    float fontSize = 16;
    graphics::FontWeight weight = graphics::FontWeight::Regular;
    graphics::Align align = graphics::Align::Left;
    bool isUnderlined = false;
    /// What it shows: a run's text, a button's label, a field's value.
    std::string text;
    /// A field's text when it is empty, in grey.
    bool isPlaceholder = false;
    /// Of a field's text from its left side, in pixels.
    float inset = 4;
};

struct PageLayout {
    /// The body's; clear when it has none.
    Color background = kClear;
    float contentHeight = 0;
    std::vector<PageBox> boxes;

    /// Fonts are measured: main thread only.
    static PageLayout Of(const HtmlDocument& document, int width, int height);

    /// The box that is drawn on top at a point of the view, or null.
    const PageBox* At(Vec2 point, float scrollY) const;
    /// The box of an element, or null.
    const PageBox* Of(int node) const;
};

struct PaintState {
    int width = 0;
    int height = 0;
    float scrollY = 0;
    /// The page shows through where it draws nothing.
    bool isTransparent = false;
    /// The field with the caret, or -1.
    int focused = -1;
    /// By address, once loaded.
    const std::map<std::string, std::shared_ptr<const graphics::Image>>* pictures = nullptr;
    /// Where an element's picture comes from: its address resolved, or "".
    std::function<std::string(int node)> pictureOf;
};

/// The bottom row first, like every texture.
graphics::Image Paint(const PageLayout& layout, const PaintState& state);

/// A colour of CSS: "#abc", "#aabbcc", a common name, "rgb(1, 2, 3)" or "rgba(1, 2, 3, 0.5)".
std::optional<Color> ParseCssColor(std::string_view text);

}  // namespace atrium::browser::detail
