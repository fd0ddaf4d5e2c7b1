#pragma once

#include "foundation/core/flow_list/FlowList.h"
#include "platform/physics/Listeners.h"

namespace atrium::widgets {

enum class FlowListUiScalerHandleSide { Left, Right };

/// Marks one end of a list, and reports what touches it.
class FlowListUiScalerHandle : public scene::Component, public physics::ITriggerListener {
public:
    std::string triggerTag = "VRController";
    FlowListUiScalerHandleSide side = FlowListUiScalerHandleSide::Left;
    Event<physics::Collider&, FlowListUiScalerHandle&> OnContactBegin, OnContactEnd;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag, side); }
};

/// Keeps two handles at the zone starts of the list above it.
class FlowListUiOVRScaler : public scene::Component {
public:
    /// Handed on to the handles.
    std::string triggerTag = "Player";
    Ref<FlowListUiScalerHandle> outLeftHandle, outRightHandle;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag, outLeftHandle, outRightHandle); }

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void _updatePositions();

    Ref<core::FlowList> _list;
};

}  // namespace atrium::widgets
