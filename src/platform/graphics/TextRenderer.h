#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/graphics/text/TextLayout.h"

namespace atrium::graphics {

/// Text in the node's xy plane, read by someone who looks along +z. Change its fields at will: it is laid out when it
/// is next measured or drawn. It needs no material; one of its own must use `shader::kText`.
class TextRenderer : public Renderer {
public:
    TextRenderer() { castsShadows = false; }

    std::string text;
    Color color = kWhite;
    TextStyle style;

    const TextLayout& Layout() const;
    /// At the box's width.
    float PreferredHeight() const { return Layout().preferredSize.y; }
    /// Without wrapping.
    float PreferredWidth() const;

    Bounds LocalBounds() const override;
    void ListFields(Fields& fields) override;

private:
    const Mesh* MeshToDraw(Vec3 eye) override;
    const Material* DefaultMaterial() const override;

    mutable std::optional<TextLayout> _layout;
    mutable std::string _laidOutText;
    mutable TextStyle _laidOutStyle;
    mutable std::optional<Color> _meshColor;
    Mesh _mesh;
};

}  // namespace atrium::graphics
