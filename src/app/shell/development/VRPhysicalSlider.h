#pragma once

#include "platform/base/Event.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::shell {

/// A slider whose knob is moved by hand: it keeps the knob on its rail, and reads the value from where it is.
class VRPhysicalSlider : public scene::Component {
public:
    Ref<scene::Node> knob;
    float minX = 0, maxX = 5;
    /// From 0 to 1.
    float value = 0;
    Ref<graphics::TextRenderer> valueText, labelText;
    std::string label;
    Event<float> OnValueChanged;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(knob, minX, maxX, value, valueText, labelText, label); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void _show();

    Vec3 _knobStartLocalPos;
};

}  // namespace atrium::shell
