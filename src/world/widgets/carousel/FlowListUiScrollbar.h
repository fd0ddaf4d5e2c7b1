#pragma once

#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

/// Maps the finger's place along the bar straight to the list's value, which a knob shows.
class FlowListUiScrollbar : public FlowListUiScrollAbstract {
public:
    /// The knob: a child, one unit wide, whose scale along x is its width in the list's units.
    Ref<scene::Node> _bar;

    void Dispose() override;
    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;

    void _addListeners() override;
    void _removeListeners() override;
    void _updateValue() override;
    /// Also keeps the knob its size in the room, and shortens the pointer's range by half the knob at either end.
    void _updateScale(bool refreshValue) override;
    bool _isMove(float distance) const override { return distance >= Tolerance; }
    void _handleTriggerExit() override;
    Vec3 _gripPoint() const override { return _bar->Position(); }

private:
    /// Puts the knob where the list's value is.
    void _placeKnob(float value);

    /// The knob's local place, its scale at creation, its scale now, and its local x.
    Vec3 _barPosition, _barOriginalScale{1}, _scale{1};
    float _pos = 0;
    /// Half the knob's free travel, in the bar's units.
    float _barMinPos = 0;
};

}  // namespace atrium::widgets
