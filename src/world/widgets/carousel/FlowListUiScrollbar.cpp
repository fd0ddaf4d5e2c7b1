/*
 * Ties a knob to the list's value in both directions: a pointer on the bar sets the value, and a
 * reported change of the value moves the knob. Both use the range that the knob's middle can
 * cover, which _updateScale works out anew for each width.
 */
#include "world/widgets/carousel/FlowListUiScrollbar.h"

namespace atrium::widgets {

void FlowListUiScrollbar::ListFields(Fields& fields) {
    FlowListUiScrollAbstract::ListFields(fields);
    ATRIUM_FIELDS(_bar);
}

void FlowListUiScrollbar::OnCreate() {
    FlowListUiScrollAbstract::OnCreate();
    // Kept before _updateScale overwrites the knob's scale; x is the knob's width in the list's
    // units.
    _barOriginalScale = _bar->LocalScale();
}

void FlowListUiScrollbar::Dispose() {
    FlowListUiScrollAbstract::Dispose();
    _bar = nullptr;
}

void FlowListUiScrollbar::_addListeners() {
    FlowListUiScrollAbstract::_addListeners();
    _placeKnob(FlowList->GetValue());
    FlowList->OnValueChanged().Add(this, &FlowListUiScrollbar::_placeKnob);
}

void FlowListUiScrollbar::_removeListeners() {
    FlowListUiScrollAbstract::_removeListeners();
    if (FlowList) FlowList->OnValueChanged().RemoveAll(this);
}

void FlowListUiScrollbar::_updateScale(bool refreshValue) {
    // Passes false, as Min and Max are narrowed by the knob's width only further down, and the
    // value must be taken from that range.
    FlowListUiScrollAbstract::_updateScale(false);
    if (Scale.x > 0) {
        _scale = _bar->LocalScale();
        _scale.x = _barOriginalScale.x / Scale.x;
        _bar->SetLocalScale(_scale);
    }
    _barMinPos = 0.5f - _scale.x * 0.5f;
    // A bar 0.6 wide with a knob of 0.12 gives -0.24 and 0.24, and a _barMinPos of 0.4. A pointer
    // at 0.12 then means (0.12 + 0.24) / 0.48 = 0.75, and _placeKnob returns 0.75 * 0.8 - 0.4 =
    // 0.2 of the bar, which is 0.12 again.
    Min = (_barOriginalScale.x - Scale.x) * 0.5f;
    Max = (Scale.x - _barOriginalScale.x) * 0.5f;
    if (FlowList) _placeKnob(FlowList->GetValue());
    if (refreshValue && _isDriving) _updateValue();
}

void FlowListUiScrollbar::_updateValue() {
    // A knob as wide as the bar leaves nothing to slide along.
    if (Max <= Min) return;
    ValueNormalized = Clamp01((PlayerPosition.x - Min) / (Max - Min));
    FlowList->SetValue(ValueNormalized);
}

void FlowListUiScrollbar::_handleTriggerExit() {
    FlowListUiScrollAbstract::_handleTriggerExit();
    // The base switched this off when driving began, and its own exit doesn't switch it back on.
    FlowListViewAbstract->SetInteractable(true);
}

void FlowListUiScrollbar::_placeKnob(float value) {
    _pos = Clamp01(value) * 2 * _barMinPos - _barMinPos;
    _barPosition = _bar->LocalPosition();
    _barPosition.x = _pos;
    _bar->SetLocalPosition(_barPosition);
}

}  // namespace atrium::widgets
