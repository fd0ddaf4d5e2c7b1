#pragma once

#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::rendering {

/// Resizes its node's rectangle to a size in its parent's units.
class RectTransformFrame : public scene::Component {
public:
    /// Zero until the first resize.
    Vec2 OriginalSize;

    virtual float GetAspectRatio() const { return 1; }
    /// Keeps the height.
    virtual void SetAspectRatio(float ratio);
    virtual void SetSize(float width, float height);
};

/// The same for a text, whose type may grow with its height.
class TextMeshProFrame : public RectTransformFrame {
public:
    bool adjustFontSize = false;

    void SetSize(float width, float height) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(adjustFontSize); }

private:
    float _originalFontSize = 0;
    Ref<graphics::TextRenderer> _textMeshPro;
};

/// Keeps what a layout element asks for equal to another rectangle's size.
class LayoutElementMatchSize : public scene::Component {
public:
    /// By default the one on this node.
    Ref<canvas::LayoutElement> layoutElement;
    Ref<canvas::RectTransform> source;
    bool matchHeight = true, matchWidth = false;
    /// A source without children counts as having no size.
    bool skipEmpty = false;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(layoutElement, source, matchHeight, matchWidth, skipEmpty);
    }

private:
    void OnEnable() override;
    void OnDisable() override { CancelCalls(); }
    void _match();
};

}  // namespace atrium::rendering
