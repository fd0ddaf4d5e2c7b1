#pragma once

#include "platform/canvas/Layout.h"
#include "platform/canvas/PointerEvents.h"

namespace atrium::canvas {

/// Moves a content that is larger than its parent, by dragging and by the wheel.
class ScrollView final : public scene::Component, public IDragHandler, public IScrollHandler, public IArranger {
public:
    Event<Vec2> OnValueChanged;
    /// Pinned to its parent's upper left corner, or across its top.
    Ref<RectTransform> content;
    /// Optional: shows the vertical position along its own parent.
    Ref<RectTransform> thumb;
    bool horizontal = false;
    bool vertical = true;
    /// Units for each notch of the wheel.
    float scrollSensitivity = 40;

    /// (0, 1) shows the content's upper left corner, and (0, 0) its lower left.
    Vec2 NormalizedPosition() const;
    /// Lays the content out first.
    void SetNormalizedPosition(Vec2 position);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    void Arrange() override;
    void ListFields(Fields& fields) override;

private:
    Vec2 _range() const;
    void _moveTo(Vec2 position);

    Vec2 _grip;
};

}  // namespace atrium::canvas
