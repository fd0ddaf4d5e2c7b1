#pragma once

#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Fields.h"
#include "platform/base/Geometry.h"

namespace atrium::graphics {

enum class Align { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
enum class FontWeight { Regular, Medium, Bold };
/// What happens to text that its box cannot hold.
enum class Overflow { Spill, Truncate, Ellipsis, Shrink };

struct TextStyle {
    /// The height of an em, in the node's units.
    float size = 0.02f;
    FontWeight weight = FontWeight::Regular;
    bool italic = false;
    Align align = Align::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    /// A side of 0 sets no limit, and the text is aligned to the origin along it.
    Vec2 box;
    /// Where in the box the origin lies, from (0, 0) at its lower left to (1, 1).
    Vec2 pivot{0.5f, 0.5f};
    bool wrap = true;
    Overflow overflow = Overflow::Spill;
    /// Times the font's own.
    float lineSpacing = 1;
    /// Reads the tags b, i, br, color, alpha, size, line-height, link and style. What is no tag prints as it is.
    bool richText = true;
    /// What the plain number in `<size=18>` is measured against: the number that stands for `size`.
    float nominalSize = 36;

    bool operator==(const TextStyle&) const = default;
    ATRIUM_RECORD(size, weight, italic, align, verticalAlign, box, pivot, wrap, overflow, lineSpacing, richText,
                  nominalSize)
};

/// Text that is shaped, broken into lines and placed. It needs no GPU.
struct TextLayout {
    struct Glyph {
        uint16_t font = 0;
        uint32_t id = 0;
        /// On the baseline.
        Vec2 position;
        float advance = 0;
        float size = 0;
        /// Set by tags; without them, the renderer's colour holds.
        std::optional<Color> color;
        std::optional<float> alpha;
        /// The place in the source text, in characters.
        int character = 0;
        /// Into `links`, or -1.
        int link = -1;
    };
    struct Line {
        int firstGlyph = 0, glyphCount = 0;
        int firstCharacter = 0, endCharacter = 0;
        Rect area;
    };

    std::vector<Glyph> glyphs;
    /// At least one.
    std::vector<Line> lines;
    std::vector<std::string> links;
    /// Around the lines that are shown.
    Rect area;
    /// What the whole text needs at the box's width.
    Vec2 preferredSize;
    bool overflows = false;

    static TextLayout Of(std::string_view text, const TextStyle& style);

    /// A rectangle without width, before that character.
    Rect CaretAt(int character) const;
    /// The caret position nearest to a point.
    int CharacterAt(Vec2 point) const;
    /// The id of the link under a point.
    std::optional<std::string> LinkAt(Vec2 point) const;
};

/// The character of a Material Design icon, such as "close" or "arrow-left", for use in any text.
/// An unknown name logs a warning and gives a question mark. The font is version 1.6; its names are listed in
/// /usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css.
std::string Icon(std::string_view name);
bool HasIcon(std::string_view name);

}  // namespace atrium::graphics
