/*
 * Measures and places the children of stacks and grids, and fits nodes to their content or to a
 * ratio. Sizes are asked for upwards through `NeededExtent`, which recurses into nested groups,
 * and places are then handed down through `Put`. Some measurements read the current size, such as
 * a text's height at its width, so a result may be right only after another pass.
 */
#include "platform/canvas/Layout.h"

#include "platform/canvas/Text.h"

namespace atrium::canvas {
namespace {

/// Keeps a text that is given exactly its width from wrapping over a rounding error.
constexpr float kWidthSlack = 1.001f;

float NeededExtent(RectTransform& rect, int axis) {
    // A negative preferred size means unset, for each axis on its own. The order is the element's
    // wish, an enabled group, a text, and last the current size.
    if (Ref<LayoutElement> element = rect.Get<LayoutElement>(); element && element->preferredSize[axis] >= 0) {
        return element->preferredSize[axis];
    }
    if (Ref<LayoutGroup> group = rect.Get<LayoutGroup>(); group && group->IsEnabled()) {
        return group->PreferredExtent(axis);
    }
    if (Ref<Text> text = rect.Get<Text>()) return axis ? text->PreferredHeight() : text->PreferredWidth() * kWidthSlack;
    return rect.Size()[axis];
}

float FlexibilityOf(const RectTransform& rect) {
    Ref<LayoutElement> element = rect.Get<LayoutElement>();
    return element ? std::max(element->flexible, 0.f) : 0;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::Items() const {
    std::vector<RectTransform*> items;
    for (const Ref<scene::Node>& child : GetNode().Children()) {
        Ref<RectTransform> rect = child->Get<RectTransform>();
        Ref<LayoutElement> element = child->Get<LayoutElement>();
        if (rect && child->IsActiveSelf() && !(element && element->ignoreLayout)) items.push_back(rect.Get());
    }
    return items;
}

void LayoutGroup::Put(RectTransform& item, Vec2 corner, Vec2 size) const {
    Place place = Place::TopLeft(padding.left + corner.x, padding.top + corner.y, size);
    Vec2 pivot = item.GetPlace().pivot;
    // Keeps the item's own pivot without moving its rectangle: for a size of 100 by 40, a pivot
    // that differs by (0.5, -0.5) shifts the position by (50, -20).
    place.position += (pivot - place.pivot) * size;
    place.pivot = pivot;
    item.SetPlace(place);
}

Vec2 LayoutGroup::InnerSize() const {
    return glm::max(GetNode().GetOrAdd<RectTransform>().Size() - padding.Total(), 0.f);
}

/// Before the flexible ones get their shares.
Vec2 StackLayout::_sizeOf(RectTransform& item) const {
    Vec2 size{NeededExtent(item, 0), NeededExtent(item, 1)};
    // A flexible item starts from its preferred size or 0. Its current size already holds the
    // share from an earlier pass and would be counted again.
    if (FlexibilityOf(item) > 0) size[_axis()] = std::max(0.f, item.Require<LayoutElement>()->preferredSize[_axis()]);
    return size;
}

float StackLayout::PreferredExtent(int axis) {
    std::vector<RectTransform*> items = Items();
    float extent = axis == _axis() && !items.empty() ? spacing * float(items.size() - 1) : 0;
    for (RectTransform* item : items) {
        extent = axis == _axis() ? extent + _sizeOf(*item)[axis] : std::max(extent, NeededExtent(*item, axis));
    }
    return extent + padding.Total()[axis];
}

void StackLayout::Arrange() {
    const int along = _axis(), across = 1 - along;
    const Vec2 room = InnerSize(), lean{alignment.x, 1 - alignment.y};
    std::vector<RectTransform*> items = Items();
    // `PreferredExtent` includes the padding and `room` does not, so it is added back. Items that
    // need more than the room leave no spare, start at the edge and run over.
    float spare = room[along] + padding.Total()[along] - PreferredExtent(along), flexibility = 0;
    for (RectTransform* item : items) flexibility += FlexibilityOf(*item);
    spare = std::max(spare, 0.f);

    Vec2 corner;
    corner[along] = flexibility > 0 ? 0 : spare * lean[along];
    for (RectTransform* item : items) {
        Vec2 size = _sizeOf(*item);
        // With 60 to spare and flexibilities of 1 and 2, the items grow by 20 and 40.
        if (flexibility > 0) size[along] += spare * FlexibilityOf(*item) / flexibility;
        // In a vertical stack, a text wider than the room is narrowed to it so that it wraps;
        // other items keep their width unless `stretch` is set.
        if (stretch || (item->Get<Text>() && across == 0 && size.x > room.x)) size[across] = room[across];
        corner[across] = (room[across] - size[across]) * lean[across];
        Put(*item, corner, size);
        corner[along] += size[along] + spacing;
    }
}

int GridLayout::_columnCount() const {
    if (columns > 0) return columns;
    // The last column needs no spacing after it, so one is added to the width: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps an exact fit from being
    // rounded down to 2.
    return std::max(1, FloorToInt((InnerSize().x + spacing.x) / (cellSize.x + spacing.x) + 1e-3f));
}

float GridLayout::PreferredExtent(int axis) {
    int count = int(Items().size()), perRow = _columnCount();
    // Rows are rounded up: 7 items at 3 per row give 6 / 3 + 1 = 3.
    int cells = axis == 0 ? std::min(count, perRow) : (count - 1) / perRow + (count > 0);
    return padding.Total()[axis] + std::max(0.f, float(cells) * (cellSize + spacing)[axis] - spacing[axis]);
}

void GridLayout::Arrange() {
    int perRow = _columnCount();
    for (int index = 0; RectTransform * item : Items()) {
        Put(*item, Vec2(index % perRow, index / perRow) * (cellSize + spacing), cellSize);
        ++index;
    }
}

void SizeFitter::Arrange() {
    auto& rect = GetNode().GetOrAdd<RectTransform>();
    // Width goes first, because the height of a text depends on it.
    if (fitWidth) rect.SetSize({NeededExtent(rect, 0), rect.Size().y});
    if (fitHeight) rect.SetSize({rect.Size().x, NeededExtent(rect, 1)});
}

void AspectFitter::Arrange() {
    if (!(ratio > 0)) return;
    auto& rect = GetNode().GetOrAdd<RectTransform>();
    if (mode == AspectMode::WidthControlsHeight) return rect.SetSize({rect.Size().x, rect.Size().x / ratio});
    if (mode == AspectMode::HeightControlsWidth) return rect.SetSize({rect.Size().y * ratio, rect.Size().y});

    Ref<RectTransform> parent = GetNode().Parent() ? GetNode().Parent()->Get<RectTransform>() : nullptr;
    if (!parent) return;
    // Both are heights. A parent of 400 by 300 and a ratio of 2 give 200 and 300, so the node
    // becomes 400 by 200 to fit inside or 600 by 300 to cover it.
    auto [fitting, enveloping] = std::minmax({parent->Size().y, parent->Size().x / ratio});
    float height = mode == AspectMode::FitInParent ? fitting : enveloping;
    rect.SetPlace(Place::Sized({height * ratio, height}));
}

}  // namespace atrium::canvas
