#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

void FlowListUiScrollAbstract::OnCreate() {
    _list = GetNode().GetInParents<core::FlowList>();
    _view = GetNode().GetInParents<core::FlowListViewAbstract>();
    _arbiter = GetNode().GetInParents<FlowListUi>();
}

void FlowListUiScrollAbstract::OnEnable() {
    _updateScale();
    _list->OnOutLeftChanged().Add(this, &FlowListUiScrollAbstract::_onZoneChanged);
    _list->OnOutRightChanged().Add(this, &FlowListUiScrollAbstract::_onZoneChanged);
}

void FlowListUiScrollAbstract::OnDisable() {
    if (_list) {
        _list->OnOutLeftChanged().RemoveAll(this);
        _list->OnOutRightChanged().RemoveAll(this);
    }
    _pointer = nullptr;
    if (_arbiter && _arbiter->currentActiveScroll == this) _arbiter->currentActiveScroll = nullptr;
    if (std::exchange(_isDriving, false) && _view) _view->SetInteractable(true);
}

void FlowListUiScrollAbstract::OnTriggerEnter(physics::Collider& other) {
    if (!IsEnabled() || other.GetNode().tag != triggerTag) return;
    _pointer = other;
    _handleTriggerEnter();
    OnTouchStart();
}

void FlowListUiScrollAbstract::OnTriggerExit(physics::Collider& other) {
    if (_pointer == &other) _letGo();
}

void FlowListUiScrollAbstract::OnUpdate() {
    if (!_isDriving) return _idle();
    if (!_hasPointer()) return _letGo();
    _followPointer();
}

void FlowListUiScrollAbstract::_letGo() {
    _handleTriggerExit();
    OnTouchEnd();
}

void FlowListUiScrollAbstract::_handleTriggerEnter() {
    _isDriving = true;
    _readPointer();
    _lastPointerX = _pointerX;
    _view->SetInteractable(false);
    _updateValue();
}

void FlowListUiScrollAbstract::_handleTriggerExit() {
    _readPointer();
    _pointer = nullptr;
    _isDriving = false;
}

void FlowListUiScrollAbstract::_readPointer() {
    if (!_hasPointer() || _width <= 0) return;
    _pointerX = GetNode().PointToLocal(_pointer->GetNode().Position()).x * _width;
}

void FlowListUiScrollAbstract::_followPointer() {
    _readPointer();
    if (!_isMove(std::abs(_pointerX - _lastPointerX))) return;
    _updateValue();
    _lastPointerX = _pointerX;
    OnTouchMove();
}

void FlowListUiScrollAbstract::_updateScale() {
    scene::Node& node = GetNode();
    Vec3 scale = node.LocalScale(), position = node.LocalPosition();
    _width = std::abs(_list->OutLeft() - _list->OutRight());
    node.SetLocalScale({_width, scale.y, scale.z});
    node.SetLocalPosition({_list->OutRight() - _width / 2, position.y, position.z});
}

void FlowListUiScrollAbstract::_onZoneChanged() {
    _updateScale();
    if (_isDriving) _updateValue();
}

}  // namespace atrium::widgets
