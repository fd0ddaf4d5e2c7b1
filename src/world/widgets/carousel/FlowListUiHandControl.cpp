#include "world/widgets/carousel/FlowListUiHandControl.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Tracking.h"
#include "world/interaction/IHandSide.h"

namespace atrium::widgets {

namespace {

constexpr float kPinchThreshold = 0.8f;

std::optional<xr::Side> SideOf(scene::Node& node) {
    auto hand = node.GetInParents<interaction::IHandSide>();
    if (!hand) return toolkit::Rig::SideOf(node);
    return hand->IsLeftHand() ? xr::Side::Left : xr::Side::Right;
}

}  // namespace

template <class Control>
void FlowListUiHandControl<Control>::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(lineRendererTemplate, useLineRenderer);
}

template <class Control>
void FlowListUiHandControl<Control>::OnStart() {
    Control::OnStart();
    if (!useLineRenderer || !lineRendererTemplate) return;
    scene::Node& line = scene::Instantiate(lineRendererTemplate, {this->GetNode()});
    _line = line.Get<graphics::LineRenderer>();
    _updateLine();
}

template <class Control>
void FlowListUiHandControl<Control>::OnDisable() {
    Control::OnDisable();
    _updateLine();
}

template <class Control>
void FlowListUiHandControl<Control>::OnTriggerEnter(physics::Collider& other) {
    if (!this->IsEnabled() || other.GetNode().tag != this->triggerTag || this->_arbiter->HasActiveScroll()) return;
    this->_pointer = other;
    _side = SideOf(other.GetNode());
    _wasIndexPressed = _isIndexPressed();
    if (!_wasIndexPressed) return;
    // A hand that comes in pressing drives the list at once, and asks for it as a press inside does: a shared list
    // that it drove without asking would move for this user alone, and go back where its owner has it.
    _takeControl();
    this->_view->SetLastInteractionTime(Time::Now());
    this->OnTouchStart();
}

template <class Control>
void FlowListUiHandControl<Control>::OnTriggerExit(physics::Collider& other) {
    if (this->_isDriving || this->_pointer != &other) return;
    this->_pointer = nullptr;
    this->_view->SetLastInteractionTime(Time::Now());
}

template <class Control>
void FlowListUiHandControl<Control>::OnUpdate() {
    bool isPressed = _isIndexPressed();
    bool wasPressed = std::exchange(_wasIndexPressed, isPressed);
    if (isPressed && !wasPressed && !this->_arbiter->HasActiveScroll()) {
        if constexpr (std::is_same_v<Control, FlowListUiScrollbar>) {
            if (App::Current().Options().isDebugBuild) {
                Log::Info("**** SCrollBar INDEX PRESSED: {}", FormatBool(this->_arbiter->HasActiveScroll()));
            }
        }
        _takeControl();
    }
    if (!isPressed && this->_isDriving) _giveUpControl();

    if (this->_isDriving) {
        this->_followPointer();
    } else {
        this->_idle();
    }
    _updateLine();
}

template <class Control>
bool FlowListUiHandControl<Control>::_isIndexPressed() const {
    if (!this->_hasPointer() || !_side) return false;
    const xr::Tracking& tracking = xr::Tracking::Current();
    const xr::HandState& hand = tracking.Hand(*_side);
    return (tracking.Controller(*_side).isTracked && tracking.IsPressed(*_side, xr::Button::Trigger)) ||
           (hand.isTracked && hand.Pinch(xr::Finger::Index) >= kPinchThreshold);
}

template <class Control>
void FlowListUiHandControl<Control>::_takeControl() {
    this->_view->StartControl();
    this->_handleTriggerEnter();
    this->_arbiter->currentActiveScroll = this;
}

template <class Control>
void FlowListUiHandControl<Control>::_giveUpControl() {
    // A hand that is still inside may press again without leaving first.
    Ref<physics::Collider> hand = this->_pointer;
    auto trigger = this->template Get<physics::Collider>();
    bool isInside = this->_hasPointer() && trigger && trigger->WorldBounds().Intersects(hand->WorldBounds());

    this->_arbiter->currentActiveScroll = nullptr;
    this->_handleTriggerExit();
    if (isInside) this->_pointer = hand;
}

template <class Control>
void FlowListUiHandControl<Control>::_updateLine() {
    if (!_line) return;
    _line->SetEnabled(this->_isDriving);
    if (this->_isDriving) _line->points = {this->_pointer->GetNode().Position(), this->_gripPoint()};
}

template class FlowListUiHandControl<FlowListUiScrollbar>;
template class FlowListUiHandControl<FlowListUiTouchBar>;

}  // namespace atrium::widgets
