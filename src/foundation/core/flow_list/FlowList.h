#pragma once

#include "foundation/core/flow_list/FlowListBase.h"

namespace atrium::core {

/// The layout behind every carousel. A `FlowListViewAbstract` gives it the elements and applies its passes; scroll
/// controls drive its value.
class FlowList : public FlowListBase {
public:
    /// From `GapMin` to `GapMax`.
    float gapX = FlowListDefaults::GapDefault, gapY = FlowListDefaults::GapDefault;
    /// With the zone's start, after the pass that a change of its start or width caused.
    FlowListValueEvent OnOutLeftChanged, OnOutRightChanged;

    /// Replaces the elements, whose present scales and rotations become their resting ones. It raises
    /// `OnValueChanged` and then `OnInit`. Throws when there are fewer sizes than elements.
    FlowList& Init(const std::vector<Ref<scene::Node>>& elements, const std::vector<Vec3>& sizes);
    /// After `Init`. It shows with the next pass.
    FlowList& Add(const scene::Node& element, Vec3 size);
    /// Also sets the value to 0.
    FlowList& Clear();

    /// Not clamped: beyond 0 and 1 the whole row moves past the origin.
    void SetValue(float value);
    FlowList& SetIndex(int index);
    /// The value of the nearest element.
    float GetSnapValue(float value) const;

    void ListFields(Fields& fields) override;

private:
    float _enterLeftZone(float& coordinate) const override;
    float _enterRightZone(float& coordinate) const override;
    void _onBoundChanged(const FlowListZone& zone) override;
    void _onLookChanged(float FlowListZone::*) override { _layOut(_value); }

    bool _wasInitialized = false;
    bool _isInitializing = false;
};

}  // namespace atrium::core
