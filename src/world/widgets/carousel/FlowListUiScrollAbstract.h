#pragma once

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "platform/physics/Listeners.h"

namespace atrium::widgets {

class FlowListUiScrollAbstract;

/// Lets only one hand control at a time drive a list. It stands at or above the list's controls.
class FlowListUi : public scene::Component {
public:
    Ref<FlowListUiScrollAbstract> currentActiveScroll;

    bool HasActiveScroll() const { return bool(currentActiveScroll); }
};

/// A trigger, one unit wide, that stretches itself between the zones of the list above it, and lets whatever touches
/// it drive that list.
class FlowListUiScrollAbstract : public scene::Component, public physics::ITriggerListener {
public:
    using FlowListUiEvent = Event<>;
    /// The least move of a pointer that a scroll bar applies.
    static constexpr float Tolerance = 1e-9f;

    /// What a collider must be tagged with to count.
    std::string triggerTag = "Player";
    FlowListUiEvent OnTouchStart, OnTouchEnd, OnTouchMove;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override { _updateScale(); }
    void OnUpdate() override;
    void OnDisable() override;

    virtual void _updateScale();
    /// Applies the pointer's place to the list.
    virtual void _updateValue() = 0;
    virtual bool _isMove(float distance) const = 0;
    virtual void _handleTriggerEnter();
    virtual void _handleTriggerExit();
    /// The end of a frame in which nothing drives this control.
    virtual void _idle() {}
    /// The point on the control, in the world, at which the pointer takes hold.
    virtual Vec3 _gripPoint() const = 0;

    /// A collider that is switched off or destroyed leaves without saying so.
    bool _hasPointer() const { return _pointer && _pointer->IsActiveAndEnabled(); }
    void _readPointer();
    void _followPointer();

    Ref<core::FlowList> _list;
    Ref<core::FlowListViewAbstract> _view;
    Ref<FlowListUi> _arbiter;
    Ref<physics::Collider> _pointer;
    /// In the list's units from the control's middle: now, and at the last move that was applied.
    float _pointerX = 0, _lastPointerX = 0;
    float _width = 1;
    bool _isDriving = false;

private:
    void _onZoneChanged();
    void _letGo();
};

}  // namespace atrium::widgets
