#pragma once

#include "platform/canvas/RectTransform.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::canvas {

/// Text whose box is its node's rectangle. It is a `TextRenderer`, so code that only writes `text` serves both.
class Text final : public graphics::TextRenderer {
public:
    bool raycastTarget = false;

    /// Like writing `text`, but the layouts around it follow even while nobody looks.
    void SetText(std::string newText);
    /// At the rectangle's present width.
    float PreferredHeight();
    /// The id of the link at a pointer event's `worldPosition`.
    std::optional<std::string> LinkAt(Vec3 worldPoint);

    RectTransform& GetRect() const { return GetNode().GetOrAdd<RectTransform>(); }
    /// Copies the rectangle into the style. The canvas does it before each picture.
    void FitBox();
    void ListFields(Fields& fields) override;
};

}  // namespace atrium::canvas
