/*
 * Drives the shared layout with a glide and a snap: a position set while dragging is laid out at
 * once, and otherwise becomes an aim that `_ease` approaches by one step a call. `StopDrag` throws
 * the row onwards from the last drag step. The `Init` forms all end in `_start`, which rebuilds
 * the lists, and a pass that changes the visible range raises `OnIndexesChanged`.
 */
#include "foundation/core/flow_list/FlowListOld.h"

#include <algorithm>

namespace atrium::core {

namespace {
constexpr float kThrowFactor = 20;
}

FlowListOld::FlowListOld() {
    _outLeft = -2, _outRight = 2;
    _outLeftDistance = -2, _outRightDistance = 2;
    _outLeftMultiplier = _outRightMultiplier = -0.22f;
    _rangeOnlyOnChange = true;
    // The base's constructor derived the zones from its own defaults, so they are derived again
    // from these settings.
    _updateOutLeft();
    _updateOutRight();
}

void FlowListOld::ListFields(Fields& fields) {
    FlowListBase::ListFields(fields);
    ATRIUM_FIELDS(_gap, _snap, _easeMultiplier, _overflowValue);
}

void FlowListOld::Init(const std::vector<Ref<scene::Node>>& elements, const std::vector<Vec3>& sizes) {
    std::vector<Vec3> scales, rotations;
    for (const Ref<scene::Node>& element : elements) {
        scales.push_back(element->LocalScale());
        rotations.push_back(ToEuler(element->Rotation()));
    }
    // Surplus sizes are cut off; too few make `_start` throw before it clears anything.
    _start({sizes.begin(), sizes.begin() + ptrdiff_t(std::min(sizes.size(), elements.size()))}, scales, rotations,
           false);
}

void FlowListOld::Init(const std::vector<Vec3>& scales) {
    _rescale(scales, false);
}

void FlowListOld::Init(Vec3 scale, int count) {
    _rescale(std::vector<Vec3>(size_t(std::max(count, 0)), scale), true);
}

void FlowListOld::_rescale(const std::vector<Vec3>& scales, bool fixedWidth) {
    if (scales.size() > _sizes.size()) throw std::out_of_range("The earlier list has fewer elements than scales");
    const auto first = [&](const std::vector<Vec3>& list) {
        return std::vector<Vec3>(list.begin(), list.begin() + ptrdiff_t(scales.size()));
    };
    // Passes copies, as `_start` clears the very lists they are taken from.
    _start(first(_sizes), scales, first(_orgRotations), fixedWidth);
}

void FlowListOld::_start(const std::vector<Vec3>& sizes, const std::vector<Vec3>& scales,
                         const std::vector<Vec3>& rotations, bool fixedWidth) {
    if (sizes.size() < scales.size()) throw std::out_of_range("The earlier list needs a size for each element");
    _elementsHaveFixedWidth = fixedWidth;
    _clearElements();
    for (size_t i = 0; i < scales.size(); ++i) _append(sizes[i], scales[i], rotations[i], 1, _gap);
    _normalize();
    _ease();
    _onInit();
}

void FlowListOld::SetPosition(float value) {
    // Taken before the value moves, since `StopDrag` needs the size of the last step.
    _lastValue = _value;
    _distance = value - _lastValue;
    _scrollDirection = _distance < 0 ? -1 : 1;
    if (_isDragging) {
        SetValueNormalized(value);
    } else {
        _isUpdating = true;
        _aimAt(value);
    }
}

void FlowListOld::StopDrag() {
    _isUpdating = true;
    _isDragging = false;
    // A last step of 0.01 that ended at 0.5 aims at 0.7.
    _aimAt(_value + _distance * kThrowFactor);
}

void FlowListOld::SetValueNormalized(float value) {
    // Compares with the range that `_layOut` saved before its pass; an empty list raises nothing.
    if (_layOut(value) && (_indexMin != _lastIndexMin || _indexMax != _lastIndexMax)) {
        OnIndexesChanged(IndexMin(), IndexMax(), LastIndexMin(), LastIndexMax());
    }
}

void FlowListOld::SetIndex(int index) {
    // `std::clamp` would not do here, as its bounds cross for an empty list.
    SetPosition(GetNormalizedValueForIndex(std::max(0, std::min(index, Count() - 1))));
}

void FlowListOld::_ease() {
    const float value = EaseTowards(_value, _aim, _easeMultiplier, _overflowValue);
    // Measured after the step, which may have pulled `_aim` back.
    _aimDistance = _aim - value;
    _aimDistanceAbs = std::abs(_aimDistance);
    SetValueNormalized(value);
}

void FlowListOld::_aimAt(float aim) {
    _aim = aim;
    // With 4 elements, an aim of 0.3 gives 1.2 and so index 1.
    _aimIndex = std::max(0, std::min(FloorToInt(aim * float(Count())), Count() - 1));
    // An aim at or beyond an end is not snapped, so an overshoot is left for `EaseTowards` to pull
    // back, while listeners get it clamped.
    if (_snap && aim > 0 && aim < 1) {
        if (!_elementsHaveFixedWidth) _aimIndex = _nearestIndex(aim);
        _aim = GetNormalizedValueForIndex(_aimIndex);
    }
    OnAimChanged(Clamp01(_aim), _aimIndex);
}

void FlowListOld::_lookChanged(bool isPush) {
    // A new turn or depth shows only from the next pass on.
    if (isPush) SetValueNormalized(_value);
}

float FlowListOld::_enterLeftZone(float& coordinate) const {
    if (coordinate > _outLeft || _outLeftDist == 0) return 0;
    // A negative multiplier pulls inwards: with start -2, width -2 and multiplier -0.22, a
    // coordinate of -3 moves to -2.89. The share is then taken from the moved coordinate, as 0.445
    // instead of 0.5.
    coordinate -= (coordinate - _outLeft) / _outLeftDist * _outLeftMultiplier;
    return std::min((coordinate - _outLeft) / _outLeftDist, 1.f);
}

float FlowListOld::_enterRightZone(float& coordinate) const {
    if (coordinate < _outRight || coordinate > _outPosRightB || _outRightDist == 0) return 0;
    coordinate += (coordinate - _outRight) * _outRightMultiplier;
    return (coordinate - _outRight) / _outRightDist;
}

}  // namespace atrium::core
