/*
 * Keeps a text's box equal to its node's rectangle; measuring and finding links fit the box first,
 * so they work with the present size.
 */
#include "platform/canvas/Text.h"

#include "platform/canvas/Canvas.h"

namespace atrium::canvas {

void Text::SetText(std::string newText) {
    if (newText == text) return;
    text = std::move(newText);
    RequestLayout(GetNode());
}

float Text::PreferredHeight() {
    FitBox();
    return TextRenderer::PreferredHeight();
}

std::optional<std::string> Text::LinkAt(Vec3 worldPoint) {
    FitBox();
    return Layout().LinkAt(GetNode().PointToLocal(worldPoint));
}

void Text::FitBox() {
    const RectTransform& rect = GetRect();
    // Insets wider than the parent make the size negative, so it stops at 0.
    style.box = glm::max(rect.Size(), 0.f);
    style.pivot = rect.GetPlace().pivot;
}

void Text::ListFields(Fields& fields) {
    TextRenderer::ListFields(fields);
    ATRIUM_FIELDS(raycastTarget);
}

}  // namespace atrium::canvas
