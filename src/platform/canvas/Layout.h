#pragma once

#include "platform/canvas/RectTransform.h"

namespace atrium::canvas {

/// A component that sizes or places rectangles. The canvas calls it while it is enabled, parents before children.
class IArranger {
public:
    virtual ~IArranger() = default;
    virtual void Arrange() = 0;
};

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;

    static Padding All(float each) { return {each, each, each, each}; }
    Vec2 Total() const { return {left + right, top + bottom}; }
    ATRIUM_RECORD(left, top, right, bottom)
};

/// What a node asks of its parent's layout. Without one, a text or a layout asks for what it needs, and anything
/// else for the size that it has.
class LayoutElement final : public scene::Component {
public:
    /// A negative side asks for nothing special.
    Vec2 preferredSize{-1};
    /// Above 0, its share of the room that the others leave in a row or a column.
    float flexible = 0;
    bool ignoreLayout = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(preferredSize, flexible, ignoreLayout); }
};

/// Places the rectangles of its node's active children.
class LayoutGroup : public scene::Component, public IArranger {
public:
    Padding padding;

    /// What its content needs along x (0) or y (1).
    virtual float PreferredExtent(int axis) = 0;

protected:
    std::vector<RectTransform*> Items() const;
    /// `corner` is measured from the upper left corner inside the padding, with y downwards.
    void Put(RectTransform& item, Vec2 corner, Vec2 size) const;
    Vec2 InnerSize() const;
};

enum class Direction { Row, Column };

class StackLayout final : public LayoutGroup {
public:
    Direction direction = Direction::Column;
    float spacing = 0;
    /// Whether the children take the whole width of a column, or the whole height of a row.
    bool stretch = true;
    /// Where the content goes when room is left, from (0, 0) at the lower left to (1, 1).
    Vec2 alignment{0, 1};

    void Arrange() override;
    float PreferredExtent(int axis) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(padding, direction, spacing, stretch, alignment); }

private:
    int _axis() const { return direction == Direction::Row ? 0 : 1; }
    Vec2 _sizeOf(RectTransform& item) const;
};

/// Equal cells, row by row from the upper left.
class GridLayout final : public LayoutGroup {
public:
    Vec2 cellSize{100};
    Vec2 spacing;
    /// 0 for as many as fit.
    int columns = 0;

    void Arrange() override;
    float PreferredExtent(int axis) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(padding, cellSize, spacing, columns); }

private:
    int _columnCount() const;
};

/// Gives its node the size that its text or its layout needs.
class SizeFitter final : public scene::Component, public IArranger {
public:
    bool fitWidth = false;
    bool fitHeight = true;

    void Arrange() override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(fitWidth, fitHeight); }
};

enum class AspectMode { WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectFitter final : public scene::Component, public IArranger {
public:
    AspectMode mode = AspectMode::FitInParent;
    /// Width over height.
    float ratio = 1;

    void Arrange() override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(mode, ratio); }
};

}  // namespace atrium::canvas
