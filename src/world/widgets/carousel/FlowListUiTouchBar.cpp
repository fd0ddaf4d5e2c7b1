#include "world/widgets/carousel/FlowListUiTouchBar.h"

namespace atrium::widgets {

void FlowListUiTouchBar::ListFields(Fields& fields) {
    FlowListUiScrollAbstract::ListFields(fields);
    ATRIUM_FIELDS(snap, touchTolerance, throwTolerance, aimMultiplier, _easeMultiplier, _overflowValue);
}

void FlowListUiTouchBar::OnDisable() {
    FlowListUiScrollAbstract::OnDisable();
    bool isDrivenElsewhere = _arbiter && _arbiter->HasActiveScroll();
    if (std::exchange(_isGliding, false) && _view && !isDrivenElsewhere) _view->SetInteractable(true);
}

float FlowListUiTouchBar::_valueOfMove() const {
    return _list->PositionMax() == 0 ? 0 : (_lastPointerX - _pointerX) / _list->PositionMax();
}

void FlowListUiTouchBar::_updateValue() {
    _list->SetValue(_list->GetValue() + _valueOfMove());
}

void FlowListUiTouchBar::_handleTriggerExit() {
    FlowListUiScrollAbstract::_handleTriggerExit();
    bool isThrow = std::abs(_lastPointerX - _pointerX) > throwTolerance;
    _value = _list->GetValue();
    _aim = _value + _valueOfMove() * (isThrow ? aimMultiplier : 1);
    if (snap) _aim = _list->GetSnapValue(_aim);
    _isGliding = true;
}

void FlowListUiTouchBar::_idle() {
    if (_arbiter && _arbiter->HasActiveScroll()) _isGliding = false;
    if (!_isGliding) return;
    _value = core::EaseTowards(_value, _aim, _easeMultiplier, _overflowValue);
    if (std::abs(_value - _aim) < UpdateTolerance) {
        _value = _aim;
        _isGliding = false;
        _view->SetInteractable(true);
    }
    _list->SetValue(_value);
}

Vec3 FlowListUiTouchBar::_gripPoint() const {
    return GetNode().PointToWorld({_width > 0 ? _pointerX / _width : 0, 0, 0});
}

}  // namespace atrium::widgets
