#pragma once

#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

/// Maps the finger's place along the bar straight to the list's value, which a knob shows.
class FlowListUiScrollbar : public FlowListUiScrollAbstract {
public:
    /// The knob: a child, one unit wide, whose scale along x is its width in the list's units.
    Ref<scene::Node> bar;

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _updateScale() override;
    void _updateValue() override;
    bool _isMove(float distance) const override { return distance >= Tolerance; }
    void _handleTriggerExit() override;
    Vec3 _gripPoint() const override { return bar->Position(); }

private:
    void _placeKnob();

    Vec3 _knobScale;
};

}  // namespace atrium::widgets
