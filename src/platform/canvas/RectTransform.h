#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {

/// Where a rectangle lies in its parent's. Anchors and the pivot run from (0, 0) at the lower left to (1, 1).
struct Place {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f};
    Vec2 pivot{0.5f};
    /// Of the pivot, from its place between the anchors.
    Vec2 position;
    /// How much larger it is than the span of its anchors: its size, where they coincide.
    Vec2 sizeDelta{100};

    /// Around a point, measured from the parent's middle.
    static Place At(Vec2 position, Vec2 size) { return Pinned(Vec2(0.5f), position, size); }
    /// For the child of a layout, which decides the position.
    static Place Sized(Vec2 size) { return At({}, size); }
    /// Its corner or edge at the same one of the parent.
    static Place Pinned(Vec2 anchor, Vec2 offset, Vec2 size) { return {anchor, anchor, anchor, offset, size}; }
    /// As on a page: from the parent's upper left corner, with y downwards.
    static Place TopLeft(float x, float y, Vec2 size) { return Pinned({0, 1}, {x, -y}, size); }
    /// Across the parent, `y` below its top.
    static Place Top(float y, float height, float inset = 0);
    static Place Fill(float inset = 0) { return Fill(inset, inset, inset, inset); }
    static Place Fill(float left, float top, float right, float bottom);

    bool operator==(const Place&) const = default;
    ATRIUM_RECORD(anchorMin, anchorMax, pivot, position, sizeDelta)
};

/// A rectangle in its node's xy plane, with its pivot at the origin. It sets the node's local x and y; moving the
/// node by hand shifts its `position`. Changes reach the rectangles below it at once.
class RectTransform final : public scene::Component {
public:
    Place GetPlace() const;
    void SetPlace(const Place& place);
    Vec2 AnchoredPosition() const { return GetPlace().position; }
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return _place.sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);

    /// Its true size, whatever the anchors.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    /// In its node's space.
    Rect LocalRect() const;
    /// Where a point of the world lies in it, from (0, 0) to (1, 1) and beyond.
    Vec2 Normalize(Vec3 worldPoint) const;
    Vec3 WorldCenter() const;

    /// Puts its node, and those below, where the anchors say.
    void Apply();
    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { OnEnable(); }
    void OnChildrenChanged() override { OnDisable(); }
    Rect _parentRect() const;

    Place _place;
    /// The local position that it last gave its node.
    Vec2 _written;
};

}  // namespace atrium::canvas
