/*
 * Turns the pointer's movement along x into the list's value. `_updateValue` adds the last move at
 * once; on release `_handleTriggerExit` makes that move an aim, and `_idle` eases the value
 * towards it frame by frame until it is within `UpdateTolerance` or another scroll takes over.
 */
#include "world/widgets/carousel/FlowListUiTouchBar.h"

namespace atrium::widgets {

void FlowListUiTouchBar::ListFields(Fields& fields) {
    FlowListUiScrollAbstract::ListFields(fields);
    ATRIUM_FIELDS(_snap, _touchTolerance, _throwTolerance, _aimMultiplier, _easeMultiplier, _overflowValue);
}

void FlowListUiTouchBar::OnDisable() {
    FlowListUiScrollAbstract::OnDisable();
    const bool isDrivenElsewhere = FlowListUiAbstract && FlowListUiAbstract->HasActiveScroll();
    if (std::exchange(_updating, false) && FlowListViewAbstract && !isDrivenElsewhere)
        FlowListViewAbstract->SetInteractable(true);
}

// Old place minus new, so the value falls as the pointer goes towards +x. With a `PositionMax` of
// 4, going from x = 1.0 to 0.8 gives 0.2 / 4 = 0.05; a list without range gives 0 instead of a
// division by zero.
float FlowListUiTouchBar::_valueOfMove() const {
    const float movement = LastPlayerPosition.x - PlayerPosition.x;
    return FlowList->PositionMax() == 0 ? 0 : movement / FlowList->PositionMax();
}

void FlowListUiTouchBar::_updateValue() {
    FlowList->SetValue(FlowList->GetValue() + _valueOfMove());
}

void FlowListUiTouchBar::_handleTriggerExit() {
    FlowListUiScrollAbstract::_handleTriggerExit();
    _distance = LastPlayerPosition.x - PlayerPosition.x;
    _normalized = _valueOfMove();
    // By default a move of 0.04 in a list of range 2 is a throw and aims 0.02 * 20 = 0.4 further;
    // a move of 0.02 aims just 0.01 further.
    if (std::abs(_distance) > _throwTolerance) _normalized *= _aimMultiplier;
    _value = FlowList->GetValue();
    _aim = _value + _normalized;
    if (_snap) _aim = FlowList->GetSnapValue(_aim);
    _updating = true;
}

void FlowListUiTouchBar::_idle() {
    if (FlowListUiAbstract && FlowListUiAbstract->HasActiveScroll()) _updating = false;
    if (!_updating) return;
    _value = core::EaseTowards(_value, _aim, _easeMultiplier, _overflowValue);
    _distance = std::abs(_value - _aim);
    if (_distance < UpdateTolerance) {
        _value = _aim;
        _updating = false;
        FlowListViewAbstract->SetInteractable(true);
    }
    FlowList->SetValue(_value);
}

Vec3 FlowListUiTouchBar::_gripPoint() const {
    return GetNode().PointToWorld({Scale.x > 0 ? PlayerPosition.x / Scale.x : 0, 0, 0});
}

}  // namespace atrium::widgets
