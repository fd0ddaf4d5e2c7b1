#pragma once

#include "foundation/core/flow_list/FlowList.h"
#include "platform/physics/Listeners.h"
#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

enum class FlowListUiScalerHandleSide { Left, Right };

/// Marks one end of a list, and reports what touches it.
class FlowListUiScalerHandle : public scene::Component, public physics::ITriggerListener {
public:
    std::string TriggerTag = "VRController";
    FlowListUiScalerHandleSide side = FlowListUiScalerHandleSide::Left;
    /// With the collider, the handle, and its side.
    Event<physics::Collider&, FlowListUiScalerHandle&, FlowListUiScalerHandleSide> OnContactBegin, OnContactEnd;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    /// Drops both callbacks.
    void Dispose();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(TriggerTag, side); }

private:
    void OnDestroy() override { Dispose(); }
};

/// Keeps two handles at the zone starts of the list above it.
class FlowListUiScalerAbstract : public scene::Component {
public:
    /// Handed on to the handles.
    std::string TriggerTag = "Player";
    Ref<FlowListUiScalerHandle> outRightHandle, outLeftHandle;

    /// Leaves the zone events, and lets go of what it holds.
    virtual void Dispose();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(TriggerTag, outLeftHandle, outRightHandle); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Dispose(); }

    virtual void _addListeners();
    virtual void _removeListeners();
    virtual void _onOutLeftChanged(float outLeft);
    virtual void _onOutRightChanged(float outRight);
    virtual void _updatePositions();

    /// The list's zone starts as last seen.
    float OutLeftX = 0, OutRightX = 0;
    Ref<core::IFlowList> FlowList;
    Ref<IFlowListUiAbstract> FlowListUiAbstract;
};

class FlowListUiOVRScaler : public FlowListUiScalerAbstract {};

}  // namespace atrium::widgets
