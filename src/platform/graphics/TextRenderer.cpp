/*
 * Lays text out and builds a quad for each visible glyph, both on demand. The layout is kept until
 * the text or style differs from what was laid out, and the mesh until the colour differs or the
 * layout is renewed.
 */
#include "platform/graphics/TextRenderer.h"

#include "platform/graphics/text/Fonts.h"

namespace atrium::graphics {
namespace {

struct DefaultTextMaterial {
    Material material{shader::kText};
};

void AddGlyph(Mesh& mesh, const TextLayout::Glyph& glyph, Color textColor) {
    if (glyph.size == 0) return;
    auto [area, texels] = fonts::Rasterize(glyph.font, glyph.id);
    if (area.width == 0) return;
    Color color = glyph.color.value_or(textColor.WithAlpha(1));
    // The text's alpha scales the glyph's own: 0.5 of 0.5 gives 0.25. A glyph without a colour
    // starts from alpha 1 above, or the text's alpha would count twice.
    color.a = glyph.alpha.value_or(color.a) * textColor.a;
    auto first = uint32_t(mesh.VertexCount());
    for (Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        Vec2 position = glyph.position + (area.Min() + area.Size() * corner) * glyph.size;
        mesh.AddVertex({position, 0}, -kForward, texels.Min() + texels.Size() * corner);
        mesh.colors.push_back(color);
    }
    mesh.AddQuad(first, first + 1, first + 2, first + 3);
}

}  // namespace

const TextLayout& TextRenderer::Layout() const {
    if (!_layout || text != _laidOutText || style != _laidOutStyle) {
        _layout = TextLayout::Of(text, style);
        _laidOutText = text;
        _laidOutStyle = style;
        // Forces `MeshToDraw` to rebuild, even in the same colour.
        _meshColor.reset();
    }
    return *_layout;
}

float TextRenderer::PreferredWidth() const {
    if (!style.wrap || style.box.x <= 0) return Layout().preferredSize.x;
    // Laid out on the side at each call, so the kept layout stays valid for drawing.
    TextStyle unbounded = style;
    unbounded.box = {};
    return TextLayout::Of(text, unbounded).preferredSize.x;
}

Bounds TextRenderer::LocalBounds() const {
    const Rect& area = Layout().area;
    return {{area.Center(), 0}, {area.Size(), 0}};
}

void TextRenderer::ListFields(Fields& fields) {
    Renderer::ListFields(fields);
    ATRIUM_FIELDS(text, color, style);
}

const Mesh* TextRenderer::MeshToDraw(Vec3 eye) {
    // Must come before the colour check, as a new layout resets `_meshColor`.
    const TextLayout& layout = Layout();
    if (_meshColor != color) {
        _meshColor = color;
        _mesh.Clear();
        for (const TextLayout::Glyph& glyph : layout.glyphs) AddGlyph(_mesh, glyph, color);
    }
    return &_mesh;
}

const Material* TextRenderer::DefaultMaterial() const {
    return &Slot<DefaultTextMaterial>().material;
}

}  // namespace atrium::graphics
