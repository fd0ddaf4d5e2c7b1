#include "foundation/core/flow_list/FlowListBase.h"

#include <algorithm>

namespace atrium::core {

namespace {
/// Stands in for a length of 0, which nothing can be divided by.
constexpr float kSingleElementLength = 0.1f;
}  // namespace

void FlowListBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(direction, left, right, linkOut, linkOutDistance, linkOutMultiplier, linkOutRotation,
                  linkZMultiplier);
}

float FlowListBase::GetNormalizedValueForIndex(int index) const {
    if (index < 0) return 0;
    return index < Count() ? _elements[index].coordinate / _positionMax : 1;
}

void FlowListBase::_setBound(FlowListZone& zone, float FlowListZone::* field, float value, bool linked) {
    zone.*field = value;
    _onBoundChanged(zone);
    if (linked) _setBound(&zone == &left ? right : left, field, -value, false);
}

void FlowListBase::_setLook(FlowListZone& zone, float FlowListZone::* field, float value, bool linked) {
    zone.*field = value;
    if (linked) left.*field = right.*field = value;
    _onLookChanged(field);
}

void FlowListBase::_append(Vec3 size, Vec3 scale, Vec3 rotation, float sizeShare, float gap) {
    int axis = int(direction);
    Vec3 position;
    if (!_elements.empty()) {
        float step = (_elements.back().size[axis] + size[axis]) * sizeShare + gap;
        position[axis] = _elements.back().coordinate + (direction == FlowListDirection::X ? step : -step);
    }
    _elements.push_back({position[axis], size, scale, rotation});
    _positions.push_back(position);
    _scales.push_back(scale);
    _rotations.push_back(rotation);
    _positionMax = position[axis] == 0 ? kSingleElementLength : position[axis];
}

void FlowListBase::_clearElements() {
    _elements.clear();
    _positions.clear();
    _scales.clear();
    _rotations.clear();
    _visible = _lastVisible = {};
}

bool FlowListBase::_layOut(float value) {
    _value = value;
    if (_elements.empty()) return false;
    _lastVisible = std::exchange(_visible, {0, Count() - 1});
    for (int i = 0; i < Count(); ++i) _place(i);
    OnValueChanged(value);
    return true;
}

void FlowListBase::_place(int index) {
    const Element& element = _elements[index];
    bool horizontal = direction == FlowListDirection::X;
    float coordinate = element.coordinate - _positionMax * _value;
    float inLeft = _enterLeftZone(coordinate);
    float inRight = _enterRightZone(coordinate);
    float turn = inRight * right.rotation - inLeft * left.rotation;
    float depth = inLeft * left.depth + inRight * right.depth;

    // A vertical list counts downwards, and keeps the first hidden element at each end in its range.
    bool pastLeft = coordinate<left.FarEnd(), pastRight = coordinate> right.FarEnd();
    int margin = horizontal ? 1 : 0;
    if (horizontal ? pastLeft : pastRight) _visible.min = std::max(_visible.min, index + margin);
    if (horizontal ? pastRight : pastLeft) _visible.max = std::min(_visible.max, index - margin);

    _positions[index] = horizontal ? Vec3(coordinate, 0, depth) : Vec3(0, coordinate, depth);
    _scales[index] = pastLeft || pastRight ? Vec3() : element.scale * (1 - inLeft) * (1 - inRight);
    _rotations[index] = element.rotation + (horizontal ? Vec3(0, turn, 0) : Vec3(-turn, 0, 0));
}

int FlowListBase::_nearestIndex(float value) const {
    auto normalized = [&](const Element& element) { return element.coordinate / _positionMax; };
    int after = int(std::ranges::lower_bound(_elements, value, {}, normalized) - _elements.begin());
    if (after == 0) return 0;
    if (after == Count()) return after - 1;
    return value - normalized(_elements[after - 1]) < normalized(_elements[after]) - value ? after - 1 : after;
}

}  // namespace atrium::core
