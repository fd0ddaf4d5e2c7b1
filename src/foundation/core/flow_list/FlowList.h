/*
 * Joins the shared layout of `FlowListBase` to the `IFlowList` interface, and adds the gaps, the
 * zone events and the rules for building a list. Setters of a zone or a look reach `_zoneChanged`
 * or `_lookChanged` through the base, and these run a full pass at once with the current value.
 * Direction, gaps and link flags run none. The results of a pass are ready to be read when
 * `OnValueChanged` is raised.
 */
#pragma once

#include "foundation/core/flow_list/FlowListBase.h"

namespace atrium::core {

/// The layout behind every carousel. A `FlowListViewAbstract` gives it the elements and applies its passes; scroll
/// controls drive its value.
class FlowList : public FlowListBase, public IFlowList {
public:
    /// From `GapMin` to `GapMax`: between neighbours of a horizontal list, and of a vertical one.
    float _gapX = FlowListDefaults::GapDefault, _gapY = FlowListDefaults::GapDefault;

    /// Replaces the elements (the rest of the system calls `Clear` first anyway). It raises `OnValueChanged` and
    /// then `OnInit`; a listener that calls it again is not heard. Throws when there are fewer sizes than elements.
    FlowList& Init(const Elements& elements, const Sizes& sizes) override;

    // The base's functions are not virtual, so they cannot implement the interface's by
    // themselves. These forwards do that, and also settle which of the two bases a call by such a
    // name means.
    int IndexMin() const override { return FlowListBase::IndexMin(); }
    int IndexMax() const override { return FlowListBase::IndexMax(); }
    int LastIndexMin() const override { return FlowListBase::LastIndexMin(); }
    int LastIndexMax() const override { return FlowListBase::LastIndexMax(); }
    int IndexRangeMin() const override { return FlowListBase::IndexRangeMin(); }
    int IndexRangeMax() const override { return FlowListBase::IndexRangeMax(); }
    int Count() const override { return FlowListBase::Count(); }
    // Negative for a vertical list, whose elements stack downwards. It is 0.1 instead of 0 when
    // the last element rests at the origin, as a lone one does.
    float PositionMax() const override { return FlowListBase::PositionMax(); }

    float GetValue() const override { return FlowListBase::GetValue(); }
    /// Not clamped: beyond 0 and 1 the whole row moves past the origin. A change within a millionth does nothing.
    void SetValue(float value) override;
    FlowListDirection Direction() const override { return FlowListBase::Direction(); }
    // Belongs before `Init`: resting places are stacked along the axis chosen at that time, while
    // each pass reads them along the axis of the moment.
    void SetDirection(FlowListDirection direction) override { FlowListBase::SetDirection(direction); }

    float OutLeft() const override { return FlowListBase::OutLeft(); }
    // While linked, -2 here also makes the right start 2. Two passes then run and both zone events
    // are raised, the left one before the right start has changed.
    void SetOutLeft(float value) override { FlowListBase::SetOutLeft(value); }
    float OutRight() const override { return FlowListBase::OutRight(); }
    void SetOutRight(float value) override { FlowListBase::SetOutRight(value); }
    bool LinkOut() const override { return FlowListBase::LinkOut(); }
    // Turning the link on aligns nothing by itself; the next setter of either side does.
    void SetLinkOut(bool linked) override { FlowListBase::SetLinkOut(linked); }
    float OutLeftDistance() const override { return FlowListBase::OutLeftDistance(); }
    // Negative for a zone that reaches to the left. At 0 or above the zone is empty, and elements
    // vanish at its far end without shrinking first.
    void SetOutLeftDistance(float value) override { FlowListBase::SetOutLeftDistance(value); }
    float OutRightDistance() const override { return FlowListBase::OutRightDistance(); }
    void SetOutRightDistance(float value) override { FlowListBase::SetOutRightDistance(value); }
    bool LinkOutDistance() const override { return FlowListBase::LinkOutDistance(); }
    void SetLinkOutDistance(bool linked) override { FlowListBase::SetLinkOutDistance(linked); }
    float OutLeftMultiplier() const override { return FlowListBase::OutLeftMultiplier(); }
    // The full value is added at the far end, half of it halfway. An element pushed beyond the far
    // end is hidden.
    void SetOutLeftMultiplier(float value) override { FlowListBase::SetOutLeftMultiplier(value); }
    float OutRightMultiplier() const override { return FlowListBase::OutRightMultiplier(); }
    void SetOutRightMultiplier(float value) override { FlowListBase::SetOutRightMultiplier(value); }
    bool LinkOutMultiplier() const override { return FlowListBase::LinkOutMultiplier(); }
    void SetLinkOutMultiplier(bool linked) override { FlowListBase::SetLinkOutMultiplier(linked); }
    float OutRotationLeft() const override { return FlowListBase::OutRotationLeft(); }
    void SetOutRotationLeft(float value) override { FlowListBase::SetOutRotationLeft(value); }
    float OutRotationRight() const override { return FlowListBase::OutRotationRight(); }
    void SetOutRotationRight(float value) override { FlowListBase::SetOutRotationRight(value); }
    bool LinkOutRotation() const override { return FlowListBase::LinkOutRotation(); }
    void SetLinkOutRotation(bool linked) override { FlowListBase::SetLinkOutRotation(linked); }
    float ZMultiplierLeft() const override { return FlowListBase::ZMultiplierLeft(); }
    void SetZMultiplierLeft(float value) override { FlowListBase::SetZMultiplierLeft(value); }
    float ZMultiplierRight() const override { return FlowListBase::ZMultiplierRight(); }
    void SetZMultiplierRight(float value) override { FlowListBase::SetZMultiplierRight(value); }
    bool LinkZMultiplier() const override { return FlowListBase::LinkZMultiplier(); }
    void SetLinkZMultiplier(bool linked) override { FlowListBase::SetLinkZMultiplier(linked); }

    // These three refer to lists that a pass rewrites in place. `Init`, `Add` and `Clear` change
    // their length, so no reference to an entry may be kept across those calls.
    const std::vector<Vec3>& Positions() const override { return FlowListBase::Positions(); }
    const std::vector<Vec3>& Scales() const override { return FlowListBase::Scales(); }
    const std::vector<Vec3>& Rotations() const override { return FlowListBase::Rotations(); }

    FlowList& SetIndex(int index) override;
    /// Also sets the value to 0.
    FlowList& Clear() override;
    FlowList& Add(const scene::Node& element, Vec3 size) override;
    FlowList& Add(const Elements&, const Sizes&) override { return *this; }
    FlowList& Insert(const scene::Node&, Vec3, int) override { return *this; }
    FlowList& Insert(const Elements&, const Sizes&, int) override { return *this; }
    FlowList& RemoveAt(int) override { return *this; }
    FlowList& RemoveRange(int, int) override { return *this; }

    float GetNormalizedValueForIndex(int index) const override {
        return FlowListBase::GetNormalizedValueForIndex(index);
    }
    float GetSnapValue(float value) const override;

    FlowListEvent& OnInit() override { return _onInit; }
    FlowListValueEvent& OnValueChanged() override { return _onValueChanged; }
    FlowListValueEvent& OnOutLeftChanged() override { return _onOutLeftChanged; }
    FlowListValueEvent& OnOutRightChanged() override { return _onOutRightChanged; }

    /// Drops every listener and every element.
    void Dispose();

    void ListFields(Fields& fields) override;

private:
    void OnDestroy() override { Dispose(); }

    float _enterLeftZone(float& coordinate) const override;
    float _enterRightZone(float& coordinate) const override;
    void _zoneChanged(bool isLeft) override;
    // Turn and depth are part of the results just as a push is, so a change of any of them needs a
    // pass.
    void _lookChanged(bool) override { _layOut(_value); }
    // Read when an element is appended, so a new gap leaves the present places as they are until
    // `Init` builds them again.
    float _gap() const { return _direction == FlowListDirection::X ? _gapX : _gapY; }

    FlowListValueEvent _onOutLeftChanged, _onOutRightChanged;
    // Stays true after `Clear` and `Dispose`, so `Add` still works on the emptied list.
    bool _wasInitialized = false;
    // Set while `Init` raises its events, so a listener's nested `Init` returns at once instead of
    // clearing the lists under the outer one.
    bool _isInitializing = false;
};

}  // namespace atrium::core
