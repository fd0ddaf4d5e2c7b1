/*
 * Builds a scrollable row from elements and sizes, and runs the base's pass again when the value
 * or a zone changes. The pass calls back into `_enterLeftZone` and `_enterRightZone` for the push
 * and the share of each coordinate. `Init` must come first, since `Add` is ignored until then.
 */
#include "foundation/core/flow_list/FlowList.h"

#include <algorithm>

namespace atrium::core {

namespace {

constexpr float kValueTolerance = 0.000001f;

/// How far into a zone a coordinate lies, from its start (0) to its far end (1); pushes it outwards by that share of
/// the zone's push. 0 outside the zone, and for a zone of no width.
float EnterZone(float start, float farEnd, float width, float push, float& coordinate) {
    if (width == 0 || coordinate < std::min(start, farEnd) || coordinate > std::max(start, farEnd)) return 0;
    const float share = (coordinate - start) / width;
    // A negative width flips the sign, so a positive push moves outwards on both sides. With start
    // -1, width -0.5 and push 0.2, a coordinate of -1.25 has a share of 0.5 and moves to -1.35.
    coordinate += (width < 0 ? -share : share) * push;
    return std::min(share, 1.f);
}

}  // namespace

void FlowList::ListFields(Fields& fields) {
    FlowListBase::ListFields(fields);
    ATRIUM_FIELDS(_gapX, _gapY);
}

FlowList& FlowList::Init(const Elements& elements, const Sizes& sizes) {
    if (_isInitializing) return *this;
    // Checked before the flag is set and the list is cleared, so a throw keeps the old elements
    // and leaves a later `Init` possible.
    if (sizes.size() < elements.size()) throw std::invalid_argument("A flow list needs a size for each element");
    _isInitializing = true;
    _clearElements();
    _wasInitialized = true;
    for (size_t i = 0; i < elements.size(); ++i) {
        _append(sizes[i], elements[i]->LocalScale(), ToEuler(elements[i]->LocalRotation()),
                FlowListDefaults::ScaleMultiplier, _gap());
    }
    _normalize();
    // Lays out at the value from before. An empty list raises no `OnValueChanged` here, yet
    // `OnInit` still follows.
    _layOut(_value);
    _onInit();
    _isInitializing = false;
    return *this;
}

FlowList& FlowList::Add(const scene::Node& element, Vec3 size) {
    if (!_wasInitialized) return *this;
    _append(size, element.LocalScale(), ToEuler(element.LocalRotation()), FlowListDefaults::ScaleMultiplier, _gap());
    // A longer row changes the normalized values of the earlier elements, while the visible range
    // waits for the next pass.
    _normalize();
    return *this;
}

FlowList& FlowList::Clear() {
    _clearElements();
    _value = 0;
    return *this;
}

void FlowList::SetValue(float value) {
    // A NaN or an infinity would spread to every coordinate.
    if (!std::isfinite(value)) return;
    if (std::abs(value - std::exchange(_value, value)) > kValueTolerance) _layOut(value);
}

FlowList& FlowList::SetIndex(int index) {
    if (Count() > 0) _layOut(GetNormalizedValueForIndex(std::clamp(index, 0, Count() - 1)));
    return *this;
}

float FlowList::GetSnapValue(float value) const {
    if (value <= 0 || Count() <= 1) return 0;
    // With elements at 0, 0.5 and 1, a value of 0.7 snaps to 0.5, and 0.75, which is a tie, to 1.
    return value >= 1 ? 1 : GetNormalizedValueForIndex(_nearestIndex(value));
}

void FlowList::Dispose() {
    _onInit.Clear();
    _onValueChanged.Clear();
    _onOutLeftChanged.Clear();
    _onOutRightChanged.Clear();
    Clear();
}

float FlowList::_enterLeftZone(float& coordinate) const {
    // A width of the wrong sign leaves the zone empty.
    if (_outLeftDist >= 0) return 0;
    return EnterZone(_outLeft, _outPosLeftB, _outLeftDist, _outLeftMultiplier, coordinate);
}

float FlowList::_enterRightZone(float& coordinate) const {
    if (_outRightDist <= 0) return 0;
    return EnterZone(_outRight, _outPosRightB, _outRightDist, _outRightMultiplier, coordinate);
}

void FlowList::_zoneChanged(bool isLeft) {
    // A changed width arrives here too; listeners then get the zone's start, not its width.
    _layOut(_value);
    if (isLeft) {
        _onOutLeftChanged(_outLeft);
    } else {
        _onOutRightChanged(_outRight);
    }
}

}  // namespace atrium::core
