/*
 * Places two handles at the list's left and right zone starts, and moves them when the list
 * reports a new one. The list is looked up on creation, and read and listened to on enabling. The
 * handles report tagged colliders through their own events, to which the scaler itself doesn't
 * subscribe.
 */
#include "world/widgets/carousel/FlowListUiOVRScaler.h"

namespace atrium::widgets {

void FlowListUiScalerHandle::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag == TriggerTag) OnContactBegin(other, *this, side);
}

void FlowListUiScalerHandle::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag == TriggerTag) OnContactEnd(other, *this, side);
}

void FlowListUiScalerHandle::Dispose() {
    OnContactBegin.Clear();
    OnContactEnd.Clear();
}

void FlowListUiScalerAbstract::OnCreate() {
    FlowList = GetNode().GetInParents<core::IFlowList>();
    FlowListUiAbstract = GetNode().GetInParents<IFlowListUiAbstract>();
}

void FlowListUiScalerAbstract::OnEnable() {
    // Read anew on each enabling, as changes made while disabled were not heard.
    OutLeftX = FlowList->OutLeft();
    OutRightX = FlowList->OutRight();
    _updatePositions();
    _addListeners();
}

void FlowListUiScalerAbstract::OnStart() {
    // Replaces the handles' own default tag, so that both answer to the colliders that the scaler
    // is set up for.
    outLeftHandle->TriggerTag = outRightHandle->TriggerTag = TriggerTag;
    _updatePositions();
}

void FlowListUiScalerAbstract::OnDisable() {
    _removeListeners();
}

void FlowListUiScalerAbstract::Dispose() {
    // Has to come before FlowList is cleared, as the listeners are removed through it. A second
    // call finds it null and removes nothing.
    _removeListeners();
    FlowList = nullptr;
    FlowListUiAbstract = nullptr;
}

void FlowListUiScalerAbstract::_addListeners() {
    FlowList->OnOutLeftChanged().Add(this, &FlowListUiScalerAbstract::_onOutLeftChanged);
    FlowList->OnOutRightChanged().Add(this, &FlowListUiScalerAbstract::_onOutRightChanged);
}

void FlowListUiScalerAbstract::_removeListeners() {
    if (FlowList) {
        FlowList->OnOutLeftChanged().RemoveAll(this);
        FlowList->OnOutRightChanged().RemoveAll(this);
    }
}

void FlowListUiScalerAbstract::_onOutLeftChanged(float outLeft) {
    OutLeftX = outLeft;
    _updatePositions();
}

void FlowListUiScalerAbstract::_onOutRightChanged(float outRight) {
    OutRightX = outRight;
    _updatePositions();
}

void FlowListUiScalerAbstract::_updatePositions() {
    auto place = [](const Ref<FlowListUiScalerHandle>& handle, float x) {
        // A missing handle is skipped; of a present one only x changes, so its height and depth
        // stay as built.
        if (!handle) return;
        scene::Node& node = handle->GetNode();
        node.SetLocalPosition({x, node.LocalPosition().y, node.LocalPosition().z});
    };
    place(outLeftHandle, OutLeftX);
    place(outRightHandle, OutRightX);
}

}  // namespace atrium::widgets
