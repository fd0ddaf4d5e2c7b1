#pragma once

#include "platform/canvas/RectTransform.h"
#include "platform/graphics/Renderer.h"

namespace atrium::canvas {

/// How an image that is partly filled grows: rightwards, upwards, or clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial };

/// Fills its node's rectangle with a colour or a picture (a sprite, a photo, a render texture). Change its fields at
/// will.
class Image final : public graphics::Renderer {
public:
    Image() { castsShadows = false; }

    Color color = kWhite;
    std::shared_ptr<graphics::Texture> texture;
    /// The part of the texture that is shown.
    Rect uvRect{0, 0, 1, 1};
    /// Shrinks it on one side to the texture's proportions.
    bool preserveAspect = false;
    float cornerRadius = 0;
    /// Above 0, only an outline of this width is drawn.
    float borderWidth = 0;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    /// Set by its control while that is hovered, pressed or locked; it replaces `color`.
    std::optional<Color> stateColor;

    RectTransform& GetRect() const { return GetNode().GetOrAdd<RectTransform>(); }
    Bounds LocalBounds() const override;
    void ListFields(Fields& fields) override;

private:
    /// All that the mesh depends on.
    struct Look {
        Rect area, uv;
        Color color;
        float cornerRadius, borderWidth, fillAmount;
        FillMethod fillMethod;
        bool operator==(const Look&) const = default;
    };

    const graphics::Mesh* MeshToDraw(Vec3 eye) override;
    const graphics::Material* DefaultMaterial() const override;
    Rect _area() const;
    void _build(const Look& look);

    std::optional<Look> _built;
    graphics::Mesh _mesh;
};

}  // namespace atrium::canvas
