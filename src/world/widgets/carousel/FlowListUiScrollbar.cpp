#include "world/widgets/carousel/FlowListUiScrollbar.h"

namespace atrium::widgets {

void FlowListUiScrollbar::ListFields(Fields& fields) {
    FlowListUiScrollAbstract::ListFields(fields);
    ATRIUM_FIELDS(bar);
}

void FlowListUiScrollbar::OnCreate() {
    FlowListUiScrollAbstract::OnCreate();
    _knobScale = bar->LocalScale();
}

void FlowListUiScrollbar::OnEnable() {
    FlowListUiScrollAbstract::OnEnable();
    _list->OnValueChanged().Add(this, &FlowListUiScrollbar::_placeKnob);
}

void FlowListUiScrollbar::OnDisable() {
    FlowListUiScrollAbstract::OnDisable();
    if (_list) _list->OnValueChanged().RemoveAll(this);
}

void FlowListUiScrollbar::_updateScale() {
    FlowListUiScrollAbstract::_updateScale();
    if (_width > 0) bar->SetLocalScale(_knobScale / Vec3(_width, 1, 1));
    _placeKnob();
}

void FlowListUiScrollbar::_updateValue() {
    float travel = _width - _knobScale.x;
    if (travel > 0) _list->SetValue(Clamp01(_pointerX / travel + 0.5f));
}

void FlowListUiScrollbar::_handleTriggerExit() {
    FlowListUiScrollAbstract::_handleTriggerExit();
    _view->SetInteractable(true);
}

void FlowListUiScrollbar::_placeKnob() {
    Vec3 position = bar->LocalPosition();
    position.x = (Clamp01(_list->GetValue()) - 0.5f) * (1 - bar->LocalScale().x);
    bar->SetLocalPosition(position);
}

}  // namespace atrium::widgets
