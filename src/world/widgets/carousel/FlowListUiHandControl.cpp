/*
 * Makes a scroll control answer to a press of the touching hand instead of to the touch alone.
 * OnTriggerEnter only notes the hand, unless it comes in pressing; OnUpdate then compares this
 * frame's press with the last one's, takes control when a press begins, follows the pointer while
 * it lasts and gives control up when it ends. A hand or a press is passed over while the list's
 * arbiter already has an active control.
 */
#include "world/widgets/carousel/FlowListUiHandControl.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Tracking.h"

namespace atrium::widgets {

namespace {
constexpr float kPinchThreshold = 0.8f;
}  // namespace

template <class Control>
void FlowListUiHandControl<Control>::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(_lineRendererTemplate, _useLineRenderer);
}

template <class Control>
void FlowListUiHandControl<Control>::OnStart() {
    Control::OnStart();
    if (!_useLineRenderer || !_lineRendererTemplate) return;
    scene::Node& line = scene::Instantiate(_lineRendererTemplate, {this->GetNode()});
    _lineRenderer = line.Get<graphics::LineRenderer>();
    _updateLine();
}

template <class Control>
void FlowListUiHandControl<Control>::OnDisable() {
    // The base ends the driving first; only then does _updateLine switch the line off.
    Control::OnDisable();
    _updateLine();
}

template <class Control>
void FlowListUiHandControl<Control>::Dispose() {
    Control::Dispose();
    if (_lineRenderer) _lineRenderer->GetNode().Destroy();
    _lineRenderer = nullptr;
}

template <class Control>
void FlowListUiHandControl<Control>::OnTriggerEnter(physics::Collider& other) {
    if (!this->IsEnabled() || other.GetNode().tag != this->TriggerTag || this->FlowListUiAbstract->HasActiveScroll())
        return;
    this->_engage(other);
    _playerColliderHand = other.GetNode().GetInParents<interaction::IHandSide>();
    // An avatar's hand tells its own side; for other colliders the rig is asked. With no side
    // _isHand is false, so _readIndexPressed reports no press and the collider can't drive the
    // list.
    std::optional<xr::Side> side = _playerColliderHand
                                       ? (_playerColliderHand->IsLeftHand() ? xr::Side::Left : xr::Side::Right)
                                       : toolkit::Rig::SideOf(other.GetNode());
    _isHand = side.has_value();
    _isLeftHand = side == xr::Side::Left;
    // Both are set, so that the next OnUpdate doesn't take a hand that came in pressing for a new
    // press.
    _wasIndexPressed = _isIndexPressed = _readIndexPressed();
    this->_getPlayerPosition();
    if (!_isIndexPressed) return;
    // A hand that comes in pressing drives the list at once, and asks for it as a press inside does: a shared list
    // that it drove without asking would move for this user alone, and go back where its owner has it.
    _takeControl();
    _updateLine();
    this->FlowListViewAbstract->SetLastInteractionTime(Time::Now());
    this->OnTouchStart()();
}

template <class Control>
void FlowListUiHandControl<Control>::OnTriggerExit(physics::Collider& other) {
    // A hand that drives may leave the trigger and keep its hold; _giveUpControl later finds out
    // whether it is still inside.
    if (this->_isDriving || !this->PlayerEntered || this->PlayerCollider != &other) return;
    this->_disengage();
    this->FlowListViewAbstract->SetLastInteractionTime(Time::Now());
}

template <class Control>
void FlowListUiHandControl<Control>::OnUpdate() {
    _isIndexPressed = _readIndexPressed();
    // Only the start of a press counts. One that begins while another control is active is used up
    // here, and the hand must let go and press again to take over.
    const bool wasPressed = std::exchange(_wasIndexPressed, _isIndexPressed);
    if (_isIndexPressed && !wasPressed && !this->FlowListUiAbstract->HasActiveScroll()) {
        if constexpr (std::is_same_v<Control, FlowListUiScrollbar>) {
            if (App::Current().Options().isDebugBuild) {
                Log::Info("**** SCrollBar INDEX PRESSED: {}", FormatBool(this->FlowListUiAbstract->HasActiveScroll()));
            }
        }
        _takeControl();
    }
    // Also reached when the hand's collider is switched off, as _readIndexPressed then returns
    // false.
    if (!_isIndexPressed && this->_isDriving) _giveUpControl();

    if (this->_isDriving) {
        this->_followPointer();
    } else {
        this->_idle();
    }
    _updateLine();
}

template <class Control>
bool FlowListUiHandControl<Control>::_readIndexPressed() const {
    if (!this->_hasPointer() || !_isHand) return false;
    const xr::Side side = _isLeftHand ? xr::Side::Left : xr::Side::Right;
    const xr::Tracking& tracking = xr::Tracking::Current();
    const xr::HandState& hand = tracking.Hand(side);
    return (tracking.Controller(side).isTracked && tracking.IsPressed(side, xr::Button::Trigger)) ||
           (hand.isTracked && hand.Pinch(xr::Finger::Index) >= kPinchThreshold);
}

template <class Control>
void FlowListUiHandControl<Control>::_takeControl() {
    // Comes before _handleTriggerEnter, which already applies the pointer's place to the list.
    this->FlowListViewAbstract->StartControl();
    this->_handleTriggerEnter();
    this->FlowListUiAbstract->SetCurrentActiveScroll(this);
}

template <class Control>
void FlowListUiHandControl<Control>::_giveUpControl() {
    // A hand that is still inside may press again without leaving first.
    const Ref<physics::Collider> hand = this->PlayerCollider;
    auto trigger = this->template Get<physics::Collider>();
    // Worked out before _handleTriggerExit lets the pointer go. A hand that left while driving
    // must not be engaged again: its exit has already been passed over, and would not release it
    // later.
    const bool isInside = this->_hasPointer() && trigger && trigger->WorldBounds().Intersects(hand->WorldBounds());

    this->FlowListUiAbstract->SetCurrentActiveScroll(nullptr);
    this->_handleTriggerExit();
    if (isInside) this->_engage(*hand);
}

template <class Control>
void FlowListUiHandControl<Control>::_updateLine() {
    if (!_lineRenderer) return;
    // Set before the return, so that the line goes out when driving ends. The rest needs
    // PlayerTransform, which is empty once the pointer is let go.
    _lineRenderer->SetEnabled(this->_isDriving);
    if (!this->_isDriving) return;
    _lrPosition = this->_gripPoint();
    _lineRenderer->points = {this->PlayerTransform->Position(), _lrPosition};
}

// The member bodies are in this file, and the header declares these two as extern, so a further
// control type needs its own line here to link.
template class FlowListUiHandControl<FlowListUiScrollbar>;
template class FlowListUiHandControl<FlowListUiTouchBar>;

}  // namespace atrium::widgets
