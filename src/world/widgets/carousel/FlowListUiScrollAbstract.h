#pragma once

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "platform/physics/Listeners.h"

namespace atrium::widgets {

class FlowListUiScrollAbstract;

/// What lets only one control at a time drive a list.
class IFlowListUiAbstract {
public:
    virtual ~IFlowListUiAbstract() = default;
    /// The control that drives the list; none while none does.
    virtual Ref<FlowListUiScrollAbstract> CurrentActiveScroll() const = 0;
    virtual void SetCurrentActiveScroll(Ref<FlowListUiScrollAbstract> scroll) = 0;
    /// A control drives the list, and still exists.
    virtual bool HasActiveScroll() const = 0;
};

class FlowListUiAbstract : public scene::Component, public IFlowListUiAbstract {
public:
    Ref<FlowListUiScrollAbstract> CurrentActiveScroll() const override { return _currentActiveScroll; }
    void SetCurrentActiveScroll(Ref<FlowListUiScrollAbstract> scroll) override { _currentActiveScroll = scroll; }
    bool HasActiveScroll() const override { return bool(_currentActiveScroll); }
    /// Releases nothing.
    virtual void Dispose() {}

private:
    Ref<FlowListUiScrollAbstract> _currentActiveScroll;
};

/// The arbiter of a list's controls. It stands at or above them.
class FlowListUi : public FlowListUiAbstract {};

/// A trigger, one unit wide, that stretches itself between the zones of the list above it, and lets whatever touches
/// it drive that list.
class FlowListUiScrollAbstract : public scene::Component, public physics::ITriggerListener {
public:
    using FlowListUiEvent = Event<>;
    /// The least move of a pointer that a scroll bar applies.
    static constexpr float Tolerance = 1e-9f;

    /// What a collider must be tagged with to count.
    std::string TriggerTag = "Player";

    FlowListUiEvent& OnTouchStart() { return _onTouchStart; }
    FlowListUiEvent& OnTouchEnd() { return _onTouchEnd; }
    FlowListUiEvent& OnTouchMove() { return _onTouchMove; }

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    /// Leaves the list's events, and lets go of the list and the pointer.
    virtual void Dispose();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(TriggerTag); }

protected:
    void OnDestroy() override { Dispose(); }
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    virtual void _addListeners();
    virtual void _removeListeners();
    virtual void _onOutLeftChanged(float outLeft);
    virtual void _onOutRightChanged(float outRight);
    virtual void _handleTriggerEnter();
    virtual void _handleTriggerExit();
    /// Reads the pointer into `PlayerPosition`: its place in the control, along x in the list's units.
    virtual void _getPlayerPosition();
    /// Applies the pointer's place to the list.
    virtual void _updateValue() = 0;
    /// Stretches the control between the zones; with `refreshValue`, a pointer that drives it moves the list anew.
    virtual void _updateScale(bool refreshValue);

    virtual bool _isMove(float distance) const = 0;
    /// The end of a frame in which nothing drives this control.
    virtual void _idle() {}
    /// The point on the control, in the world, at which the pointer takes hold.
    virtual Vec3 _gripPoint() const = 0;

    /// A collider that is switched off or destroyed leaves without saying so.
    bool _hasPointer() const { return PlayerEntered && PlayerCollider && PlayerCollider->IsActiveAndEnabled(); }
    void _engage(physics::Collider& collider);
    void _disengage();
    void _followPointer();

    Ref<physics::Collider> PlayerCollider;
    Ref<scene::Node> PlayerTransform;
    /// Now, and at the last move that was applied.
    Vec3 PlayerPosition, LastPlayerPosition;
    Ref<scene::Node> MyTransform;
    /// The control's local scale and place as last set.
    Vec3 Scale{1}, Position;
    /// The scroll bar's last value.
    float ValueNormalized = 0;
    /// The pointer's places that stand for the values 0 and 1.
    float Min = -0.5f, Max = 0.5f;
    /// The zone starts as last seen, and the distance between them.
    float OutLeftX = 0, OutRightX = 0, OutDist = 1;
    bool PlayerEntered = false;
    Ref<core::IFlowList> FlowList;
    Ref<core::IFlowListViewAbstract> FlowListViewAbstract;
    Ref<IFlowListUiAbstract> FlowListUiAbstract;
    /// A pointer drives the list through this control.
    bool _isDriving = false;

private:
    void _letGo();

    FlowListUiEvent _onTouchStart, _onTouchEnd, _onTouchMove;
};

}  // namespace atrium::widgets
