/*
 * Turns clicks and drags into values and events for buttons, toggles and sliders. Input passes
 * `IsInteractable` first, but setters called from code do not. A toggle and its group work as a
 * pair: the toggle enters itself in the group's list, and the group switches the old one off
 * before the new one goes on.
 */
#include "platform/canvas/Controls.h"

namespace atrium::canvas {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) OnClick();
}

void Button::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(label);
}

void Toggle::SetOn(bool on, Notify notify) {
    if (on == _isOn || (!on && _group && !_group->allowSwitchOff)) return;
    // Switching the other off may run handlers that destroy this toggle, so it is checked again
    // before it is touched.
    Ref<Toggle> self = this;
    if (on && _group) _group->SwitchAllOff(notify);
    if (self) _set(on, notify);
}

void Toggle::_set(bool on, Notify notify) {
    if (on == std::exchange(_isOn, on)) return;
    if (mark) mark->SetActive(on);
    if (notify == Notify::Yes) OnValueChanged(on);
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (_group) std::erase(_group->_toggles, this);
    _group = std::move(group);
    if (!_group) return;
    // Asked before this toggle joins, or it would find itself. A newcomer that is on gives way to
    // the one already on, and raises its event.
    bool isTaken = bool(_group->ActiveToggle());
    _group->_toggles.emplace_back(this);
    if (isTaken) _set(false, Notify::Yes);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetOn(!_isOn);
}

void Toggle::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(mark, label);
    fields("group", _group);
    fields("isOn", _isOn);
}

void Toggle::OnCreate() {
    // A copy has its group, but the group does not know it yet.
    SetGroup(_group);
    // `_set` does nothing for an unchanged value, so the mark is matched to the initial state
    // here.
    if (mark) mark->SetActive(_isOn);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    auto found = std::ranges::find_if(_toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return found == _toggles.end() ? nullptr : *found;
}

void ToggleGroup::SwitchAllOff(Notify notify) {
    std::erase(_toggles, nullptr);
    // Calls `_set` rather than `SetOn`, which would refuse when `allowSwitchOff` is false.
    if (Ref<Toggle> active = ActiveToggle()) active->_set(false, notify);
}

void Slider::SetValue(float value, Notify notify) {
    if (std::isnan(value)) return;
    // Rounds before clamping, and accepts a range whose ends are swapped.
    value = Clamp(wholeNumbers ? Round(value) : value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (value == std::exchange(_value, value)) return;
    Arrange();
    if (notify == Notify::Yes) OnValueChanged(value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!IsInteractable()) return;
    scene::Node& track = handle ? *handle->GetNode().Parent() : GetNode();
    SetValue(Lerp(minValue, maxValue, track.GetOrAdd<RectTransform>().Normalize(event.worldPosition).x));
}

void Slider::Arrange() {
    Control::Arrange();
    for (const Ref<RectTransform>& part : {fill, handle}) {
        if (!part) continue;
        Place place = part->GetPlace();
        place.anchorMax.x = NormalizedValue();
        // At a value of 0.25 the fill ends at a quarter of its parent's width, while the handle
        // has both anchors there and so moves without stretching.
        if (part == handle) place.anchorMin.x = place.anchorMax.x;
        part->SetPlace(place);
    }
}

void Slider::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(minValue, maxValue, wholeNumbers, fill, handle);
    fields("value", _value);
}

}  // namespace atrium::canvas
