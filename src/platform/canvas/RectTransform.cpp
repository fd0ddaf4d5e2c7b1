/*
 * Turns anchors, pivot and offsets into the local positions of nodes. `SetPlace` is where the
 * other setters end: it stores the place, and `Apply` then writes the position and goes down
 * through the children. `_written` remembers the position last given, so that whatever the node
 * has moved since counts as a shift of its place.
 */
#include "platform/canvas/RectTransform.h"

#include "platform/canvas/Canvas.h"

namespace atrium::canvas {

Place Place::Top(float y, float height, float inset) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {-2 * inset, height}};
}

Place Place::Fill(float left, float top, float right, float bottom) {
    // The uneven part of the insets moves the middle, their sum shrinks the size. With 10 at the
    // left and 30 at the right, a parent 200 wide gives x -10 and width 160: from -90 to 70.
    return {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(left - right, bottom - top) / 2.f, -Vec2(left + right, top + bottom)};
}

Place RectTransform::GetPlace() const {
    Place place = _place;
    place.position += Vec2(GetNode().LocalPosition()) - _written;
    return place;
}

void RectTransform::SetPlace(const Place& place) {
    // An arranger that sets the same place again thus requests no further layout.
    if (place == GetPlace()) return;
    _place = place;
    // Makes the node's present position the reference, or `Apply` would add an earlier shift to
    // the new place.
    _written = GetNode().LocalPosition();
    Apply();
    RequestLayout(GetNode());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Place place = _place;
    place.position = position;
    SetPlace(place);
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    Place place = GetPlace();
    place.sizeDelta = sizeDelta;
    SetPlace(place);
}

Vec2 RectTransform::Size() const {
    if (_place.anchorMin == _place.anchorMax) return _place.sizeDelta;
    return _place.sizeDelta + _parentRect().Size() * (_place.anchorMax - _place.anchorMin);
}

void RectTransform::SetSize(Vec2 size) {
    // The inverse of `Size`: 160 wide across the whole of a parent of 200 becomes a delta of -40.
    if (size != Size()) SetSizeDelta(size - _parentRect().Size() * (_place.anchorMax - _place.anchorMin));
}

Rect RectTransform::LocalRect() const {
    Vec2 size = Size();
    return {-size.x * _place.pivot.x, -size.y * _place.pivot.y, size.x, size.y};
}

Vec2 RectTransform::Normalize(Vec3 worldPoint) const {
    Rect rect = LocalRect();
    // The lower bound avoids a division by zero in an empty rectangle.
    return (Vec2(GetNode().PointToLocal(worldPoint)) - rect.Min()) / glm::max(rect.Size(), 1e-6f);
}

Vec3 RectTransform::WorldCenter() const {
    return GetNode().PointToWorld({LocalRect().Center(), 0});
}

void RectTransform::Apply() {
    scene::Node& node = GetNode();
    Rect parent = _parentRect();
    // Must come before `_written` changes, as it takes in what the node was moved by hand.
    _place = GetPlace();
    _written =
        parent.Min() + parent.Size() * glm::mix(_place.anchorMin, _place.anchorMax, _place.pivot) + _place.position;
    if (_written != Vec2(node.LocalPosition())) node.SetLocalPosition({_written, node.LocalPosition().z});
    for (const Ref<scene::Node>& child : node.Children()) {
        // A child without a rectangle ends the walk, just as `_parentRect` looks no further than
        // the direct parent.
        if (Ref<RectTransform> rect = child->Get<RectTransform>()) rect->Apply();
    }
}

void RectTransform::ListFields(Fields& fields) {
    fields("place", _place);
    // Stored along with the place; otherwise a loaded node's whole position would look like a
    // shift.
    fields("placedAt", _written);
}

void RectTransform::OnEnable() {
    Apply();
    RequestLayout(GetNode());
}

void RectTransform::OnDisable() {
    RequestLayout(GetNode());
}

Rect RectTransform::_parentRect() const {
    Ref<scene::Node> parent = GetNode().Parent();
    Ref<RectTransform> rect = parent ? parent->Get<RectTransform>() : nullptr;
    return rect ? rect->LocalRect() : Rect();
}

}  // namespace atrium::canvas
