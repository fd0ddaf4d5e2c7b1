#pragma once

#include "platform/graphics/Texture.h"
#include "platform/graphics/text/TextLayout.h"

// The installed fonts, by number. Faces and glyphs are loaded at their first use and kept for the process; main
// thread only. All measures are in ems.
namespace atrium::graphics::fonts {

/// Of the main font; the others are set on its lines.
inline constexpr float kAscent = 0.97f, kDescent = 0.24f;

struct ShapedGlyph {
    uint32_t id = 0;
    /// Into the run.
    uint32_t character = 0;
    float advance = 0;
    Vec2 offset;
};

struct ShapedRun {
    /// In reading order.
    std::vector<ShapedGlyph> glyphs;
    bool isRightToLeft = false;
};

struct AtlasGlyph {
    /// From the pen; empty for a glyph that draws nothing.
    Rect area;
    Rect texels;
};

/// The first font that has the character.
uint16_t FontFor(char32_t character, FontWeight weight, bool italic);
/// Spaces, joiners and marks, which stay in the font of what precedes them.
bool FollowsItsNeighbour(char32_t character, uint16_t neighboursFont);
ShapedRun Shape(uint16_t font, std::u32string_view run);

const AtlasGlyph& Rasterize(uint16_t font, uint32_t glyph);
/// Distance fields, with the edge at 0.5. It grows in height, so it is addressed in texels.
const std::shared_ptr<Texture>& Atlas();

}  // namespace atrium::graphics::fonts
