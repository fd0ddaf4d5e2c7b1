#include "world/widgets/carousel/FlowListUiOVRScaler.h"

namespace atrium::widgets {

void FlowListUiScalerHandle::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag == triggerTag) OnContactBegin(other, *this);
}

void FlowListUiScalerHandle::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag == triggerTag) OnContactEnd(other, *this);
}

void FlowListUiOVRScaler::OnEnable() {
    _list = GetNode().GetInParents<core::FlowList>();
    _list->OnOutLeftChanged().Add(this, &FlowListUiOVRScaler::_updatePositions);
    _list->OnOutRightChanged().Add(this, &FlowListUiOVRScaler::_updatePositions);
    _updatePositions();
}

void FlowListUiOVRScaler::OnStart() {
    outLeftHandle->triggerTag = outRightHandle->triggerTag = triggerTag;
    _updatePositions();
}

void FlowListUiOVRScaler::OnDisable() {
    if (!_list) return;
    _list->OnOutLeftChanged().RemoveAll(this);
    _list->OnOutRightChanged().RemoveAll(this);
}

void FlowListUiOVRScaler::_updatePositions() {
    auto place = [](scene::Node& handle, float x) {
        handle.SetLocalPosition({x, handle.LocalPosition().y, handle.LocalPosition().z});
    };
    place(outLeftHandle->GetNode(), _list->OutLeft());
    place(outRightHandle->GetNode(), _list->OutRight());
}

}  // namespace atrium::widgets
