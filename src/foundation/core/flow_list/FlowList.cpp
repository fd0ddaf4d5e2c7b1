#include "foundation/core/flow_list/FlowList.h"

#include <algorithm>

namespace atrium::core {

namespace {

constexpr float kValueTolerance = 0.000001f;

/// `outwards` is -1 for the left zone, and 1 for the right.
float EnterZone(const FlowListZone& zone, float outwards, float& coordinate) {
    if (zone.distance * outwards <= 0) return 0;
    float share = (coordinate - zone.start) / zone.distance;
    if (share < 0 || coordinate * outwards > zone.FarEnd() * outwards) return 0;
    coordinate += outwards * share * zone.multiplier;
    return std::min(share, 1.f);
}

}  // namespace

void FlowList::ListFields(Fields& fields) {
    FlowListBase::ListFields(fields);
    ATRIUM_FIELDS(gapX, gapY);
}

FlowList& FlowList::Init(const std::vector<Ref<scene::Node>>& elements, const std::vector<Vec3>& sizes) {
    if (_isInitializing) return *this;
    if (sizes.size() < elements.size()) throw std::invalid_argument("A flow list needs a size for each element");
    _clearElements();
    _wasInitialized = true;
    for (size_t i = 0; i < elements.size(); ++i) Add(*elements[i], sizes[i]);

    _isInitializing = true;
    _layOut(_value);
    OnInit();
    _isInitializing = false;
    return *this;
}

FlowList& FlowList::Add(const scene::Node& element, Vec3 size) {
    float gap = direction == FlowListDirection::X ? gapX : gapY;
    if (_wasInitialized)
        _append(size, element.LocalScale(), ToEuler(element.LocalRotation()), FlowListDefaults::ScaleMultiplier, gap);
    return *this;
}

FlowList& FlowList::Clear() {
    _clearElements();
    _value = 0;
    return *this;
}

void FlowList::SetValue(float value) {
    if (!std::isfinite(value)) return;
    if (std::abs(value - std::exchange(_value, value)) > kValueTolerance) _layOut(value);
}

FlowList& FlowList::SetIndex(int index) {
    if (Count() > 0) _layOut(GetNormalizedValueForIndex(std::clamp(index, 0, Count() - 1)));
    return *this;
}

float FlowList::GetSnapValue(float value) const {
    if (value <= 0 || Count() <= 1) return 0;
    return value >= 1 ? 1 : GetNormalizedValueForIndex(_nearestIndex(value));
}

float FlowList::_enterLeftZone(float& coordinate) const {
    return EnterZone(left, -1, coordinate);
}

float FlowList::_enterRightZone(float& coordinate) const {
    return EnterZone(right, 1, coordinate);
}

void FlowList::_onBoundChanged(const FlowListZone& zone) {
    _layOut(_value);
    (&zone == &left ? OnOutLeftChanged : OnOutRightChanged)(zone.start);
}

}  // namespace atrium::core
