/*
 * Parses marked-up text, shapes it into pieces, breaks these into rows, shrinks or cuts what the
 * box cannot hold, and places the glyphs. Up to the placing, widths and baselines are in ems, so a
 * change of size needs new rows but no new shaping. Rows are index ranges into one shared vector
 * of pieces, which cutting and placing overwrite, so rows must not be broken again after either.
 * The caret, character and link queries read only the finished layout.
 */
#include "platform/graphics/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text/Fonts.h"
#include "platform/graphics/text/RichText.h"

namespace atrium::graphics {
namespace {

/// A box that was measured to fit the text must still hold it after rounding.
constexpr float kSlack = 1.001f;
// Shrinking goes on while the size is above the minimum, so it can end a little below it: 23 steps
// of 0.93 give 0.188 of the style's size.
constexpr float kShrinkStep = 0.93f, kMinShrink = 0.2f;
constexpr float kTabWidth = 2;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// A shaped glyph, or a line break. Like all measures before the final placing, its own are in the style's ems.
struct Piece {
    uint16_t font = 0;
    uint32_t id = 0;
    float advance = 0;
    Vec2 offset;
    /// Into the rich text.
    size_t index = 0;
    char32_t character = 0;
    bool isRightToLeft = false;

    bool IsBlank() const { return character == ' ' || character == '\t' || character == '\n' || character == 0x200B; }
};

struct Row {
    size_t begin = 0, end = 0;
    /// Without the blanks at its end.
    float width = 0;
    float scale = 1;
    /// Down from the top of the text.
    float baseline = 0;

    float Bottom() const { return baseline + fonts::kDescent * scale; }
};

std::vector<Piece> Shape(const RichText& text) {
    std::vector<Piece> pieces;
    pieces.reserve(text.characters.size());
    auto fontAt = [&](size_t i) {
        return fonts::FontFor(text.characters[i], text.looks[i].weight, text.looks[i].italic);
    };
    for (size_t begin = 0, end = 0; begin < text.characters.size(); begin = end) {
        end = begin + 1;
        float scale = text.looks[begin].scale;
        if (char32_t control = text.characters[begin]; control < ' ') {
            bool prints = control == '\n' || control == '\t';
            if (prints)
                pieces.push_back(
                    {.advance = control == '\t' ? kTabWidth * scale : 0, .index = begin, .character = control});
            continue;
        }
        uint16_t font = fontAt(begin);
        // A run is shaped with one font and multiplied by one scale, so it ends where either
        // changes. A new colour or link alone does not end it. A character that follows its
        // neighbour stays, even if fontAt would choose another font.
        while (end < text.characters.size() && text.characters[end] >= ' ' && text.looks[end].scale == scale &&
               (fontAt(end) == font || fonts::FollowsItsNeighbour(text.characters[end], font))) {
            ++end;
        }
        fonts::ShapedRun run = fonts::Shape(font, std::u32string_view(text.characters).substr(begin, end - begin));
        for (const fonts::ShapedGlyph& glyph : run.glyphs) {
            size_t index = begin + glyph.character;
            pieces.push_back({font, glyph.id, glyph.advance * scale, glyph.offset * scale, index,
                              text.characters[index], run.isRightToLeft});
        }
    }
    return pieces;
}

class Typesetter {
public:
    Typesetter(std::string_view source, const TextStyle& style)
        : _style(style), _text(RichText::Parse(source, style)), _pieces(Shape(_text)), _size(style.size) {}

    TextLayout Run() {
        TextLayout layout;
        _breakRows();
        layout.preferredSize = _extent() * _size;
        // A smaller size makes the box larger in ems, so each step breaks the rows anew. The
        // preferred size is taken before this, at the style's full size.
        while (_style.overflow == Overflow::Shrink && !_fits() && _size > _style.size * kMinShrink) {
            _size *= kShrinkStep;
            _breakRows();
        }
        // Settled before the cut, since a text that has been cut may well fit.
        layout.overflows = !_fits();
        if (layout.overflows && (_style.overflow == Overflow::Truncate || _style.overflow == Overflow::Ellipsis))
            _cut();
        _place(layout);
        layout.links = std::move(_text.links);
        return layout;
    }

private:
    // The box in ems of the present size: a side of 1 gives 10.01 at size 0.1 and 20.02 at size
    // 0.05.
    float _limit(int axis) const { return _style.box[axis] > 0 ? _style.box[axis] / _size * kSlack : kUnlimited; }
    bool _fits() const { return _extent().x <= _limit(0) && _extent().y <= _limit(1); }
    Vec2 _extent() const { return {std::ranges::max(_rows, {}, &Row::width).width, _rows.back().Bottom()}; }

    float _widthOf(size_t begin, size_t end) const {
        while (end > begin && _pieces[end - 1].IsBlank()) --end;
        float width = 0;
        for (size_t i = begin; i < end; ++i) width += _pieces[i].advance;
        return width;
    }

    /// After a line break, else after the last space or hyphen that fits, else inside the word.
    size_t _rowEnd(size_t begin) const {
        float width = 0, limit = _style.wrap ? _limit(0) : kUnlimited;
        size_t lastChance = begin;
        for (size_t i = begin; i < _pieces.size(); ++i) {
            const Piece& piece = _pieces[i];
            if (piece.character == '\n') return i + 1;
            width += piece.advance;
            // Blanks may hang over the limit, as they do not count at a row's end. A row takes at
            // least one piece, however wide, or _breakRows would never move on. With a limit of 5
            // and advances of 1, "ab cde" overflows at the e and breaks after the blank, at index
            // 3.
            if (width > limit && !piece.IsBlank() && i > begin) return lastChance > begin ? lastChance : i;
            if (piece.IsBlank() || piece.character == '-') lastChance = i + 1;
        }
        return _pieces.size();
    }

    void _breakRows() {
        _rows.clear();
        size_t begin = 0;
        do {
            size_t end = _rowEnd(begin);
            _addRow(begin, end);
            begin = end;
        } while (begin < _pieces.size());
        // The loop ends once the pieces are used up, so a line break at the very end still needs
        // the empty row that it opens.
        if (!_pieces.empty() && _pieces.back().character == '\n') _addRow(begin, begin);
    }

    void _addRow(size_t begin, size_t end) {
        // An empty row has no piece to take a scale from and gets 1. Others start from 0, so that
        // a row of small text stays low.
        Row row{begin, end, _widthOf(begin, end), begin == end ? 1.f : 0.f};
        for (size_t i = begin; i < end; ++i) row.scale = std::max(row.scale, _text.looks[_pieces[i].index].scale);
        row.baseline = fonts::kAscent * row.scale;
        if (!_rows.empty()) {
            // The descent of the row above plus this row's ascent, times the line spacing. A line
            // height set on the last piece of the row above replaces all of it, spacing included.
            // That piece exists, because only the last row can be empty.
            float natural = (fonts::kDescent * _rows.back().scale + row.baseline) * _style.lineSpacing;
            row.baseline = _rows.back().baseline + _text.looks[_pieces[begin - 1].index].lineHeight.value_or(natural);
        }
        _rows.push_back(row);
    }

    void _cut() {
        bool lostRows = false;
        // The first row stays even if it is too tall. Rows are dropped before any is shortened, as
        // the dots may overwrite the first piece of a dropped row.
        for (; _rows.size() > 1 && _rows.back().Bottom() > _limit(1); lostRows = true) _rows.pop_back();
        for (Row& row : _rows) {
            // The last row kept after a loss is shortened even if it fits, so that an ellipsis can
            // show that text is missing.
            if (row.width > _limit(0) || (lostRows && &row == &_rows.back())) _shorten(row);
        }
    }

    void _shorten(Row& row) {
        if (row.begin == row.end) return;
        Piece dots = _pieces[row.end - 1];
        const RichText::Look& look = _text.looks[dots.index];
        dots = {.font = fonts::FontFor(U'…', look.weight, look.italic), .index = dots.index, .character = U'…'};
        bool showsDots = _style.overflow == Overflow::Ellipsis;
        if (showsDots) {
            fonts::ShapedGlyph glyph = fonts::Shape(dots.font, U"…").glyphs.at(0);
            dots.id = glyph.id;
            dots.advance = glyph.advance * look.scale;
        }
        size_t end = row.begin;
        // The dots' advance, 0 when truncating, is counted first. With a limit of 4 and advances
        // of 1, "ab cde" keeps three pieces beside the dots, and dropping the blank leaves "ab…".
        for (float width = dots.advance; end < row.end && (width += _pieces[end].advance) <= _limit(0);) ++end;
        while (end > row.begin && _pieces[end - 1].IsBlank()) --end;
        if (showsDots) {
            // Its place may be the next row's first piece only when this row is the last.
            if (end == _pieces.size()) _pieces.emplace_back();
            _pieces[end++] = dots;
        }
        row.end = end;
        row.width = _widthOf(row.begin, row.end);
    }

    int _sourcePlace(size_t piece) const {
        return piece < _pieces.size() ? _text.places[_pieces[piece].index] : _text.sourceLength;
    }

    void _place(TextLayout& layout) {
        // The y axis points up: `corner` is the box's lower left as seen from the origin, and
        // baselines are measured down from `top`. A side without a limit counts as 0, so centred
        // text lies half on each side of the origin.
        Vec2 box = glm::max(_style.box, Vec2()), corner = -box * _style.pivot, extent = _extent() * _size;
        float across = float(_style.align) / 2, down = float(_style.verticalAlign) / 2;
        float top = corner.y + box.y - (box.y - extent.y) * down;
        layout.area = {corner.x + (box.x - extent.x) * across, top - extent.y, extent.x, extent.y};
        layout.glyphs.reserve(_pieces.size());
        for (const Row& row : _rows) {
            Vec2 pen(corner.x + (box.x - row.width * _size) * across, top - row.baseline * _size);
            bool endsInBreak = row.end > row.begin && _pieces[row.end - 1].character == '\n';
            // The places are read before _inVisualOrder turns pieces round, while the row still
            // begins with its first piece in the source. A closing line break gets no glyph, and
            // endCharacter is then its own place.
            TextLayout::Line line{.firstGlyph = int(layout.glyphs.size()),
                                  .firstCharacter = _sourcePlace(row.begin),
                                  .endCharacter = _sourcePlace(row.end - endsInBreak),
                                  .area = {pen.x, top - row.Bottom() * _size, row.width * _size,
                                           (fonts::kAscent + fonts::kDescent) * row.scale * _size}};
            for (const Piece& piece : _inVisualOrder(row.begin, row.end - endsInBreak)) {
                const RichText::Look& look = _text.looks[piece.index];
                // A blank gets size 0 but stays in the list, so that carets and links can count
                // its advance.
                layout.glyphs.push_back({piece.font, piece.id, pen + piece.offset * _size, piece.advance * _size,
                                         piece.IsBlank() ? 0 : look.scale * _size, look.color, look.alpha,
                                         _text.places[piece.index], look.link});
                pen.x += piece.advance * _size;
            }
            line.glyphCount = int(layout.glyphs.size()) - line.firstGlyph;
            layout.lines.push_back(line);
        }
    }

    /// Lines run from left to right; stretches of right-to-left script are turned round within them.
    std::span<Piece> _inVisualOrder(size_t begin, size_t end) {
        auto row = std::span(_pieces).subspan(begin, end - begin);
        for (auto first = row.begin(); first != row.end();) {
            first = std::find_if(first, row.end(), [](const Piece& piece) { return piece.isRightToLeft; });
            auto next = std::find_if(first, row.end(), [](const Piece& piece) { return !piece.isRightToLeft; });
            // Blanks that end a stretch stay behind it: right-to-left A, B and a blank become B, A
            // and the blank.
            auto last = next;
            while (last != first && std::prev(last)->IsBlank()) --last;
            std::reverse(first, last);
            first = next;
        }
        return row;
    }

    const TextStyle& _style;
    // Stands before _pieces, whose initialiser reads it: members are built in the order of their
    // declaration.
    RichText _text;
    std::vector<Piece> _pieces;
    std::vector<Row> _rows;
    float _size;
};

std::span<const TextLayout::Glyph> GlyphsOf(const TextLayout& layout, const TextLayout::Line& line) {
    return std::span(layout.glyphs).subspan(line.firstGlyph, line.glyphCount);
}

const TextLayout::Line& LineAt(const TextLayout& layout, float y) {
    // Lines come from top to bottom and area.y is a line's lower edge, so the first match is the
    // right one. A point above the text gives the first line, and one below it the last.
    auto found = std::ranges::find_if(layout.lines, [&](const TextLayout::Line& line) { return y >= line.area.y; });
    return found == layout.lines.end() ? layout.lines.back() : *found;
}

}  // namespace

TextLayout TextLayout::Of(std::string_view text, const TextStyle& style) {
    return Typesetter(text, style).Run();
}

Rect TextLayout::CaretAt(int character) const {
    const Line* line = &lines.front();
    for (const Line& each : lines) {
        // The last line that starts at or before the character wins, so at a wrapped break the
        // caret goes to the start of the next line.
        if (each.firstCharacter <= character) line = &each;
    }
    float x = line->area.x;
    for (const Glyph& glyph : GlyphsOf(*this, *line)) {
        if (glyph.character < character) x += glyph.advance;
    }
    return {x, line->area.y, 0, line->area.height};
}

int TextLayout::CharacterAt(Vec2 point) const {
    const Line& line = LineAt(*this, point.y);
    for (const Glyph& glyph : GlyphsOf(*this, line)) {
        if (point.x < glyph.position.x + glyph.advance / 2) return glyph.character;
    }
    return line.endCharacter;
}

std::optional<std::string> TextLayout::LinkAt(Vec2 point) const {
    const Line& line = LineAt(*this, point.y);
    for (const Glyph& glyph : GlyphsOf(*this, line)) {
        Rect cell{glyph.position.x, line.area.y, glyph.advance, line.area.height};
        if (glyph.link >= 0 && cell.Contains(point)) return links[glyph.link];
    }
    return {};
}

}  // namespace atrium::graphics
