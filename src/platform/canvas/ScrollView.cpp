/*
 * Scrolls by moving the content's anchored position, x from minus the range to 0 and y from 0 to
 * the range. Dragging, the wheel and `SetNormalizedPosition` all go through `_moveTo`, which
 * clamps and reports. `Arrange` fits the thumb to the position and clamps again, as sizes may have
 * changed.
 */
#include "platform/canvas/ScrollView.h"

#include "platform/canvas/Canvas.h"

namespace atrium::canvas {
namespace {

/// The least share of its track that the thumb takes.
constexpr float kShortestThumb = 0.1f;

}  // namespace

/// How far the content can move: left, and up.
Vec2 ScrollView::_range() const {
    Vec2 view = content->GetNode().Parent()->GetOrAdd<RectTransform>().Size();
    // An axis that is switched off gets a range of 0, which pins it in `_moveTo`.
    return glm::max(content->Size() - view, 0.f) * Vec2(horizontal, vertical);
}

Vec2 ScrollView::NormalizedPosition() const {
    Vec2 range = _range(), position = content->AnchoredPosition();
    // y is turned round, as the content moves up to show what is lower: 125 out of a range of 500
    // gives 0.75.
    return {InverseLerp(0, range.x, -position.x), 1 - InverseLerp(0, range.y, position.y)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    ForceLayout();
    _moveTo(Vec2(-position.x, 1 - position.y) * _range());
}

void ScrollView::_moveTo(Vec2 position) {
    Vec2 range = _range();
    position = {Clamp(position.x, -range.x, 0), Clamp(position.y, 0, range.y)};
    // `OnValueChanged` thus tells of real moves only, not of each layout.
    if (position == content->AnchoredPosition()) return;
    content->SetAnchoredPosition(position);
    OnValueChanged(NormalizedPosition());
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    // Measured in this node's space, which stays put while the content moves.
    _grip = content->AnchoredPosition() - Vec2(GetNode().PointToLocal(event.worldPosition));
}

void ScrollView::OnDrag(const PointerEvent& event) {
    _moveTo(_grip + Vec2(GetNode().PointToLocal(event.worldPosition)));
}

void ScrollView::OnScroll(const PointerEvent& event) {
    // A view that only scrolls sideways takes the usual wheel too: a notch down moves on to the
    // right.
    Vec2 notches = vertical ? -event.scrollDelta : Vec2(event.scrollDelta.y - event.scrollDelta.x, 0);
    _moveTo(content->AnchoredPosition() + notches * scrollSensitivity);
}

void ScrollView::Arrange() {
    if (!content) return;
    if (thumb) {
        // Content of 900 in a view of 400 hides 500, or 0.56 of it, so the thumb takes the other
        // 0.44 of its track.
        float hidden = _range().y > 0 ? std::min(_range().y / content->Size().y, 1 - kShortestThumb) : 0;
        Place place = thumb->GetPlace();
        place.anchorMin.y = NormalizedPosition().y * hidden;
        place.anchorMax.y = place.anchorMin.y + 1 - hidden;
        thumb->SetPlace(place);
        thumb->GetNode().SetActive(hidden > 0);
    }
    _moveTo(content->AnchoredPosition());
}

void ScrollView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(content, thumb, horizontal, vertical, scrollSensitivity);
}

}  // namespace atrium::canvas
