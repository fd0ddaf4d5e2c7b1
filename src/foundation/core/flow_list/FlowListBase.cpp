/*
 * Keeps a row of elements as resting places and works out, for a scroll value, where each stands,
 * how it looks and which are visible. `_append` stacks the elements, `_normalize` then maps them
 * to values from 0 to 1, and `_layOut` calls `_place` for each; derived classes keep to that
 * order. Zone setters refresh the far ends before they notify the derived class, whose pass
 * depends on them.
 */
#include "foundation/core/flow_list/FlowListBase.h"

#include <algorithm>

namespace atrium::core {

namespace {
/// Stands in for a length of 0, which nothing can be divided by.
constexpr float kSingleElementLength = 0.1f;
}  // namespace

// The aim is changed in place, so repeated calls bring it back to the end without crossing it. An
// aim of 1.3 with an overflow of 0.1 becomes 1.2; at a multiplier of 0.5, a value of 1 then goes
// to 1.1.
float EaseTowards(float value, float& aim, float easeMultiplier, float overflowValue) {
    if (aim < 0) {
        aim = std::min(aim + overflowValue, 0.f);
    } else if (aim > 1) {
        aim = std::max(aim - overflowValue, 1.f);
    }
    return value - (value - aim) * easeMultiplier;
}

void FlowListBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(_direction, _outLeft, _outRight, _linkOut, _outLeftDistance, _outRightDistance, _linkOutDistance,
                  _outLeftMultiplier, _outRightMultiplier, _linkOutMultiplier, _outRotationLeft, _outRotationRight,
                  _linkOutRotation, _zMultiplierLeft, _zMultiplierRight, _linkZMultiplier);
}

float FlowListBase::GetNormalizedValueForIndex(int index) const {
    if (index < 0) return 0;
    // In an empty list even index 0 gives 1.
    return index < Count() ? _orgPositionsNormalized[size_t(index)] : 1;
}

void FlowListBase::SetOutLeft(float value) {
    _outLeft = value;
    _updateOutLeft();
    _zoneChanged(true);
    if (!_linkOut) return;
    _outRight = -value;
    _updateOutRight();
    _zoneChanged(false);
}

void FlowListBase::SetOutRight(float value) {
    _outRight = value;
    _updateOutRight();
    _zoneChanged(false);
    if (!_linkOut) return;
    _outLeft = -value;
    _updateOutLeft();
    _zoneChanged(true);
}

void FlowListBase::SetOutLeftDistance(float value) {
    _outLeftDistance = value;
    _updateOutLeft();
    _zoneChanged(true);
    if (!_linkOutDistance) return;
    _outRightDistance = -value;
    _updateOutRight();
    _zoneChanged(false);
}

void FlowListBase::SetOutRightDistance(float value) {
    _outRightDistance = value;
    _updateOutRight();
    _zoneChanged(false);
    if (!_linkOutDistance) return;
    _outLeftDistance = -value;
    _updateOutLeft();
    _zoneChanged(true);
}

void FlowListBase::_setLook(float& field, float& other, float value, bool linked, bool isPush) {
    field = value;
    // Copied without a change of sign, unlike starts and widths: the pass itself pushes and turns
    // the two sides opposite ways.
    if (linked) other = value;
    _lookChanged(isPush);
}

void FlowListBase::_updateOutLeft() {
    _outPosLeftB = _outLeft + _outLeftDistance;
    _outLeftDist = _outPosLeftB - _outLeft;
}

void FlowListBase::_updateOutRight() {
    _outPosRightB = _outRight + _outRightDistance;
    _outRightDist = _outPosRightB - _outRight;
}

void FlowListBase::_append(Vec3 size, Vec3 scale, Vec3 rotation, float sizeShare, float gap) {
    const int axis = int(_direction);
    Vec3 position;
    if (!_orgPositions.empty()) {
        // Two elements of size 1, with a share of 0.5 and a gap of 0.1, rest 1.1 apart.
        const float step = (_sizes.back()[axis] + size[axis]) * sizeShare + gap;
        position[axis] = _orgPositions.back()[axis] + (_direction == FlowListDirection::X ? step : -step);
    }
    _sizes.push_back(size);
    _orgScales.push_back(scale);
    _orgRotations.push_back(rotation);
    _orgPositions.push_back(position);
    _positions.push_back(position);
    _scales.push_back(scale);
    _rotations.push_back(rotation);
    // The latest element sets the length, so `_normalize` belongs after the last append.
    _positionMax = position[axis] == 0 ? kSingleElementLength : position[axis];
}

void FlowListBase::_normalize() {
    const int axis = int(_direction);
    _orgPositionsNormalized.resize(_orgPositions.size());
    // In a vertical list both numbers are negative, so the quotients still rise from 0 to 1.
    for (size_t i = 0; i < _orgPositions.size(); ++i)
        _orgPositionsNormalized[i] = _orgPositions[i][axis] / _positionMax;
}

void FlowListBase::_clearElements() {
    for (auto* list : {&_sizes, &_orgScales, &_orgRotations, &_orgPositions, &_positions, &_scales, &_rotations})
        list->clear();
    _orgPositionsNormalized.clear();
    // The value is left alone, so a rebuilt list can keep its scroll position.
    _indexMin = _indexMax = _lastIndexMin = _lastIndexMax = _indexRangeMin = _indexRangeMax = 0;
}

bool FlowListBase::_layOut(float value) {
    _value = value;
    if (_orgPositions.empty()) return false;
    // The settings may have been written as fields since a setter last ran.
    _updateOutLeft();
    _updateOutRight();
    _lastIndexMin = _indexMin;
    _lastIndexMax = _indexMax;
    // Starting just outside the list means that nothing is hidden at either end; the clamps below
    // turn that into 0 and the last index.
    _indexMin = -1;
    _indexMax = Count();
    for (int i = 0; i < Count(); ++i) _place(i);
    // When a horizontal list of three lies wholly past the left end, the range comes out as 3 to
    // 2, which is empty.
    _indexMin = std::max(_indexMin, 0);
    _indexMax = std::min(_indexMax, Count() - 1);
    if (!_rangeOnlyOnChange || _indexMin != _lastIndexMin || _indexMax != _lastIndexMax) {
        // Going from 0 to 2 over to 1 to 3 gives 0 to 3, which still covers the element that has
        // just left.
        _indexRangeMin = std::min(_indexMin, _lastIndexMin);
        _indexRangeMax = std::max(_indexMax, _lastIndexMax);
    }
    _onValueChanged(value);
    return true;
}

void FlowListBase::_place(int index) {
    const size_t i = size_t(index);
    const bool horizontal = _direction == FlowListDirection::X;
    const Vec3 rest = _orgPositions[i];
    // Value 0 puts the first element at the origin. In a row at 0, 1.1 and 2.2, a value of 0.5
    // takes the middle one there.
    float coordinate = rest[int(_direction)] - _positionMax * _value;
    const float inLeft = _enterLeftZone(coordinate);
    const float inRight = _enterRightZone(coordinate);
    const float turn = inRight * _outRotationRight - inLeft * _outRotationLeft;
    const float depth = rest.z + inLeft * _zMultiplierLeft + inRight * _zMultiplierRight;

    // A vertical list counts downwards, and keeps the first hidden element at each end in its range.
    const bool pastLeft = coordinate<_outPosLeftB, pastRight = coordinate> _outPosRightB;
    const int margin = horizontal ? 1 : 0;
    // If only element 0 is beyond the leading end, a horizontal range starts at 1 and a vertical
    // one at 0.
    if (horizontal ? pastLeft : pastRight) _indexMin = std::max(_indexMin, index + margin);
    if (horizontal ? pastRight : pastLeft) _indexMax = std::min(_indexMax, index - margin);

    _positions[i] = horizontal ? Vec3(coordinate, rest.y, depth) : Vec3(rest.x, coordinate, depth);
    // A zone may report 0 beyond its far end, so without this test an element could return there
    // at full size.
    _scales[i] = pastLeft || pastRight ? Vec3() : _orgScales[i] * (1 - inLeft) * (1 - inRight);
    _rotations[i] = _orgRotations[i] + (horizontal ? Vec3(0, turn, 0) : Vec3(-turn, 0, 0));
}

int FlowListBase::_nearestIndex(float value) const {
    const auto& normalized = _orgPositionsNormalized;
    // Relies on ascending places. With 0, 0.5 and 1, a value of 0.2 finds index 1 first and then
    // goes back to 0, as 0.2 is less than 0.3.
    const int after = int(std::ranges::lower_bound(normalized, value) - normalized.begin());
    if (after == 0) return 0;
    if (after == Count()) return after - 1;
    return value - normalized[size_t(after - 1)] < normalized[size_t(after)] - value ? after - 1 : after;
}

}  // namespace atrium::core
