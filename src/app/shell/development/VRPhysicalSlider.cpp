/*
 * Turns a knob's position along x into a value each frame and puts the knob back on its rail.
 */
#include "app/shell/development/VRPhysicalSlider.h"

namespace atrium::shell {

void VRPhysicalSlider::OnStart() {
    _knobStartLocalPos = knob->LocalPosition();
    if (labelText) labelText->text = label;
    _show();
}

void VRPhysicalSlider::OnUpdate() {
    // On a rail from 0 to 5, a knob at x = 2 gives 0.4, shown as "40%". The knob decides: a value
    // set from outside is overwritten here.
    float last = std::exchange(value, InverseLerp(minX, maxX, knob->LocalPosition().x));
    _show();
    if (!Near(value, last)) OnValueChanged(value);
}

void VRPhysicalSlider::_show() {
    knob->SetLocalPosition({Lerp(minX, maxX, value), _knobStartLocalPos.y, _knobStartLocalPos.z});
    if (valueText) valueText->text = std::to_string(RoundToInt(value * 100)) + "%";
}

}  // namespace atrium::shell
