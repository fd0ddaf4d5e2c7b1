#include "foundation/core/flow_list/FlowListOld.h"

#include <algorithm>

namespace atrium::core {

namespace {
constexpr float kThrowFactor = 20;
}

FlowListOld::FlowListOld() {
    left = {-2, -2, -0.22f};
    right = {2, 2, -0.22f};
}

void FlowListOld::ListFields(Fields& fields) {
    FlowListBase::ListFields(fields);
    ATRIUM_FIELDS(gap, snap, glide);
}

void FlowListOld::Init(const std::vector<Ref<scene::Node>>& elements, const std::vector<Vec3>& sizes) {
    std::vector<Element> row;
    for (size_t i = 0; i < elements.size(); ++i) {
        row.push_back({0, sizes.at(i), elements[i]->LocalScale(), ToEuler(elements[i]->Rotation())});
    }
    _start(row, false);
}

void FlowListOld::Init(const std::vector<Vec3>& scales) {
    _start(_rescaled(scales), false);
}

void FlowListOld::Init(Vec3 scale, int count) {
    _start(_rescaled(std::vector<Vec3>(count, scale)), true);
}

std::vector<FlowListOld::Element> FlowListOld::_rescaled(const std::vector<Vec3>& scales) const {
    std::vector<Element> row;
    for (size_t i = 0; i < scales.size(); ++i) row.emplace_back(_elements.at(i)).scale = scales[i];
    return row;
}

void FlowListOld::_start(const std::vector<Element>& elements, bool fixedWidth) {
    _elementsHaveFixedWidth = fixedWidth;
    _clearElements();
    for (const Element& element : elements) _append(element.size, element.scale, element.rotation, 1, gap);
    _ease();
    OnInit();
}

void FlowListOld::SetPosition(float value) {
    _lastStep = value - _value;
    if (_isDragging) {
        SetValueNormalized(value);
    } else {
        _aimAt(value);
    }
}

void FlowListOld::StopDrag() {
    _isDragging = false;
    _aimAt(_value + _lastStep * kThrowFactor);
}

void FlowListOld::SetValueNormalized(float value) {
    if (_layOut(value) && _visible != _lastVisible) {
        OnIndexesChanged(IndexMin(), IndexMax(), LastIndexMin(), LastIndexMax());
    }
}

void FlowListOld::SetIndex(int index) {
    SetPosition(GetNormalizedValueForIndex(std::max(0, std::min(index, Count() - 1))));
}

void FlowListOld::_aimAt(float aim) {
    _aim = aim;
    _aimIndex = std::max(0, std::min(FloorToInt(aim * float(Count())), Count() - 1));
    if (snap && aim > 0 && aim < 1) {
        if (!_elementsHaveFixedWidth) _aimIndex = _nearestIndex(aim);
        _aim = GetNormalizedValueForIndex(_aimIndex);
    }
    OnAimChanged(Clamp01(_aim), _aimIndex);
}

void FlowListOld::_onLookChanged(float FlowListZone::* field) {
    if (field == &FlowListZone::multiplier) SetValueNormalized(_value);
}

float FlowListOld::_enterLeftZone(float& coordinate) const {
    if (coordinate > left.start || left.distance == 0) return 0;
    coordinate -= (coordinate - left.start) / left.distance * left.multiplier;
    return std::min((coordinate - left.start) / left.distance, 1.f);
}

float FlowListOld::_enterRightZone(float& coordinate) const {
    if (coordinate < right.start || coordinate > right.FarEnd() || right.distance == 0) return 0;
    coordinate += (coordinate - right.start) * right.multiplier;
    return (coordinate - right.start) / right.distance;
}

}  // namespace atrium::core
