#include "world/interaction/grab/GrabHelpers.h"

#include "platform/physics/Body.h"

namespace atrium::interaction {

void ToggleControllerOnGrab::OnStart() {
    Require<toolkit::Grabber>()->OnGrabbed.Add(this, &ToggleControllerOnGrab::_hide);
    Require<toolkit::Grabber>()->OnReleased.Add(this, &ToggleControllerOnGrab::_show);
}

void ToggleControllerOnGrab::_hide() {
    Ref<scene::Node> model = Require<toolkit::Controller>()->model;
    if (!model || !model->IsActiveSelf()) return;
    model->SetActive(false);
    _hidden = model;
}

void ToggleControllerOnGrab::_show() {
    if (Ref<scene::Node> model = std::exchange(_hidden, {})) model->SetActive(true);
}

void VRTK_FixAttachPoint::OnStart() {
    Ref<toolkit::Grabber> grabber = Get<toolkit::Grabber>();
    if (!grabber || !grabber->attachBody) return;
    _attachPoint = grabber->attachBody->GetNode();
    _originalAttachPointPose = _attachPoint->LocalPose();
    grabber->OnGrabbing.Add(this, &VRTK_FixAttachPoint::_onGrabChanged);
    grabber->OnReleasing.Add(this, &VRTK_FixAttachPoint::_onGrabChanged);
}

void VRTK_FixAttachPoint::_onGrabChanged() {
    if (_attachPoint && IsActiveAndEnabled()) _attachPoint->SetLocalPose(_originalAttachPointPose);
}

void TriggerPointer::StartUsing(scene::Node& hand) {
    Interactable::StartUsing(hand);
    onUsing();
}

void TriggerPointer::StopUsing() {
    bool wasUsed = IsUsed();
    Interactable::StopUsing();
    if (wasUsed) onStopUsing();
}

}  // namespace atrium::interaction
