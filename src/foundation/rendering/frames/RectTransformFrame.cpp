/*
 * Fits canvas rectangles, text and layout elements to a wanted size. The text frame resizes its
 * rectangle through the base class first and then scales its type by the new height. The layout
 * matcher instead polls its source on a timer while enabled.
 */
#include "foundation/rendering/frames/RectTransformFrame.h"

#include "platform/canvas/Canvas.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::rendering {
namespace {
constexpr float kMatchSeconds = 0.1f, kMatchTolerance = 0.001f;
}

void RectTransformFrame::SetAspectRatio(float ratio) {
    if (auto rect = Get<canvas::RectTransform>()) rect->SetSizeDelta(Vec2(ratio, 1) * rect->SizeDelta().y);
}

void RectTransformFrame::SetSize(float width, float height) {
    auto rect = Get<canvas::RectTransform>();
    // The size is in the parent's units, so the node's own scale is divided out: a width of 2 at
    // scale 0.5 needs 4. A scale of zero gives no finite result and is refused below.
    Vec2 size = Vec2(width, height) / Vec2(GetNode().LocalScale());
    if (!rect || !IsFinite(Vec3(size, 0))) return;
    if (Near(Vec3(OriginalSize, 0), Vec3(0))) OriginalSize = rect->SizeDelta();
    rect->SetSizeDelta(size);
}

void TextMeshProFrame::SetSize(float width, float height) {
    RectTransformFrame::SetSize(width, height);
    if (!_textMeshPro) _textMeshPro = Get<graphics::TextRenderer>();
    if (!adjustFontSize || OriginalSize.y == 0 || !_textMeshPro) return;
    float& fontSize = _textMeshPro->style.size;
    // The first size is kept as the base, so repeated resizes do not compound: type of 36 at
    // height 100 becomes 54 at 150.
    if (_originalFontSize == 0) _originalFontSize = fontSize;
    fontSize = _originalFontSize * Require<canvas::RectTransform>()->SizeDelta().y / OriginalSize.y;
}

void LayoutElementMatchSize::OnEnable() {
    if (!layoutElement) layoutElement = Get<canvas::LayoutElement>();
    if (!source || !layoutElement) return;
    _match();
    CallEvery("match", kMatchSeconds, kMatchSeconds, {this, &LayoutElementMatchSize::_match});
}

void LayoutElementMatchSize::_match() {
    if (!source || !layoutElement) return;
    Vec2 wanted = skipEmpty && source->GetNode().Children().empty() ? Vec2(0) : source->SizeDelta();
    for (auto [axis, matches] : {std::pair{0, matchWidth}, {1, matchHeight}}) {
        float& size = layoutElement->preferredSize[axis];
        // Small differences are ignored, which spares a new layout on every tick.
        if (!matches || std::abs(size - wanted[axis]) <= kMatchTolerance) continue;
        size = wanted[axis];
        canvas::RequestLayout(layoutElement->GetNode());
    }
}

}  // namespace atrium::rendering
