/*
 * Lets a tagged collider drive a flow list by touch, and leaves it to derived controls how the
 * pointer's place becomes a value. Entering engages the pointer and applies its place at once;
 * OnUpdate then follows it until it leaves or its collider goes inactive. Places are reckoned
 * along x in the list's units, and _updateScale renews their range when a zone moves. A list must
 * stand above the control before it is enabled.
 */
#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

void FlowListUiScrollAbstract::OnCreate() {
    FlowList = GetNode().GetInParents<core::IFlowList>();
    FlowListViewAbstract = GetNode().GetInParents<core::IFlowListViewAbstract>();
    FlowListUiAbstract = GetNode().GetInParents<IFlowListUiAbstract>();
}

void FlowListUiScrollAbstract::OnEnable() {
    MyTransform = GetNode();
    OutLeftX = FlowList->OutLeft();
    OutRightX = FlowList->OutRight();
    _updateScale(false);
    _addListeners();
}

void FlowListUiScrollAbstract::OnStart() {
    OutLeftX = FlowList->OutLeft();
    OutRightX = FlowList->OutRight();
    _updateScale(false);
}

void FlowListUiScrollAbstract::OnDisable() {
    _removeListeners();
    _disengage();
    // Cleared only if this control holds it, so that disabling an idle control doesn't end
    // another's drive.
    if (FlowListUiAbstract && FlowListUiAbstract->CurrentActiveScroll() == this)
        FlowListUiAbstract->SetCurrentActiveScroll(nullptr);
    // _handleTriggerExit isn't run here, so the view is made interactable again directly, and only
    // if this control was driving.
    if (std::exchange(_isDriving, false) && FlowListViewAbstract) FlowListViewAbstract->SetInteractable(true);
}

void FlowListUiScrollAbstract::Dispose() {
    _removeListeners();
    FlowList = nullptr;
    _disengage();
}

void FlowListUiScrollAbstract::_addListeners() {
    FlowList->OnOutLeftChanged().Add(this, &FlowListUiScrollAbstract::_onOutLeftChanged);
    FlowList->OnOutRightChanged().Add(this, &FlowListUiScrollAbstract::_onOutRightChanged);
}

void FlowListUiScrollAbstract::_removeListeners() {
    if (!FlowList) return;
    FlowList->OnOutLeftChanged().RemoveAll(this);
    FlowList->OnOutRightChanged().RemoveAll(this);
}

void FlowListUiScrollAbstract::OnTriggerEnter(physics::Collider& other) {
    if (!IsEnabled() || other.GetNode().tag != TriggerTag) return;
    _engage(other);
    _handleTriggerEnter();
    _onTouchStart();
}

void FlowListUiScrollAbstract::OnTriggerExit(physics::Collider& other) {
    // The latest collider to enter is the pointer, so the exit of an earlier one is passed over.
    if (PlayerEntered && PlayerCollider == &other) _letGo();
}

void FlowListUiScrollAbstract::OnUpdate() {
    if (!_isDriving) return _idle();
    if (!_hasPointer()) return _letGo();
    _followPointer();
}

void FlowListUiScrollAbstract::_letGo() {
    _handleTriggerExit();
    _onTouchEnd();
}

void FlowListUiScrollAbstract::_engage(physics::Collider& collider) {
    PlayerCollider = collider;
    PlayerTransform = collider.GetNode();
    PlayerEntered = true;
}

void FlowListUiScrollAbstract::_disengage() {
    PlayerCollider = nullptr;
    PlayerTransform = nullptr;
    PlayerEntered = false;
}

void FlowListUiScrollAbstract::_handleTriggerEnter() {
    _isDriving = true;
    _getPlayerPosition();
    // The first move is measured from where the pointer took hold.
    LastPlayerPosition = PlayerPosition;
    FlowListViewAbstract->SetInteractable(false);
    _updateValue();
}

void FlowListUiScrollAbstract::_handleTriggerExit() {
    // Read one last time before _disengage, after which there is no pointer to read.
    _getPlayerPosition();
    _disengage();
    _isDriving = false;
}

void FlowListUiScrollAbstract::_getPlayerPosition() {
    // When the zones meet, the control has no width to measure in, and the last place is kept.
    if (!_hasPointer() || OutDist <= 0) return;
    PlayerPosition = GetNode().PointToLocal(PlayerTransform->Position());
    // From shares of the control to the list's units: on a control 2 wide, a pointer halfway from
    // the middle to the right end is at 0.25, and 0.25 * 2 = 0.5.
    PlayerPosition.x *= Scale.x;
}

void FlowListUiScrollAbstract::_followPointer() {
    _getPlayerPosition();
    // Measured from the last place that was applied, not from the last frame's, so moves too small
    // to count add up until they do.
    if (!_isMove(std::abs(PlayerPosition.x - LastPlayerPosition.x))) return;
    _updateValue();
    LastPlayerPosition = PlayerPosition;
    _onTouchMove();
}

void FlowListUiScrollAbstract::_updateScale(bool refreshValue) {
    scene::Node& node = GetNode();
    // With zones at -1 and 3 the control becomes 4 wide with its middle at 3 - 4 / 2 = 1, and Min
    // and Max become -2 and 2.
    OutDist = std::abs(OutLeftX - OutRightX);
    Scale = node.LocalScale(), Position = node.LocalPosition();
    Scale.x = OutDist;
    Position.x = OutRightX - OutDist / 2;
    node.SetLocalScale(Scale);
    node.SetLocalPosition(Position);
    Min = -0.5f * Scale.x;
    Max = 0.5f * Scale.x;
    if (refreshValue && _isDriving) _updateValue();
}

void FlowListUiScrollAbstract::_onOutLeftChanged(float outLeft) {
    OutLeftX = outLeft;
    _updateScale(true);
}

void FlowListUiScrollAbstract::_onOutRightChanged(float outRight) {
    OutRightX = outRight;
    _updateScale(true);
}

}  // namespace atrium::widgets
