/*
 * Gives the user's own hands a touch trigger on the index fingertip, and makes a controller's
 * grabs attach to the avatar hand's body. Both components do their setup under a local or editor
 * avatar alone, in a routine that enabling starts afresh. AvatarHandCollider builds its trigger at
 * the end of the frame and then switches the capsule on and off from update to update.
 * GrabAttachPointProvider polls for the controller's grabber, swaps its attach body when a grab
 * begins and puts the former body back on being disabled.
 */
#include "people/avatar/body/AvatarHandCollider.h"

#include "people/avatar/body/HandHaptics.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "platform/base/Wait.h"
#include "platform/physics/Body.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/IHeadset.h"
#include "world/interaction/proximity/Proximity.h"

namespace atrium::avatar {

using interaction::XRInput;

namespace {

constexpr int kLeftProximityPoint = 3, kRightProximityPoint = 2;

/// The user's own avatars: the one in the room and the editor's.
bool IsOwnAvatar(const scene::Node& node) {
    const auto entity = node.GetInParents<AvatarEntity>(scene::Search::All);
    return entity && (entity->AvatarType == AvatarTypeEnum::Local || entity->AvatarType == AvatarTypeEnum::Editor);
}

}  // namespace

void AvatarHandCollider::OnEnable() {
    // Enabling again could otherwise leave an earlier _init waiting beside the new one. Under any
    // other kind of avatar nothing is built, and OnUpdate returns for want of a collider.
    StopRoutines();
    if (IsOwnAvatar(GetNode())) Run(_init());
}

Task<> AvatarHandCollider::_init() {
    co_await EndOfFrame();
    if (fingers) _addFingerCollider();
    _playarea = toolkit::Rig::PlayArea();
    if (_playarea) _teleport = _playarea->Get<toolkit::Teleporter>();
    if (_teleport) {
        // Disabling leaves the subscription in place and OnDestroy ends it, so removing before
        // adding keeps a re-enabled hand at one subscription.
        _teleport->OnTeleported.Remove(this, &AvatarHandCollider::OnTeleported);
        _teleport->OnTeleported.Add(this, &AvatarHandCollider::OnTeleported);
    }
}

void AvatarHandCollider::_addFingerCollider() {
    // The hand's side, not the mask's kind, decides which fingertip, centre and controller are meant.
    const bool left = isLeftHand();
    if (!fingerTipJoint)
        fingerTipJoint = GetNode().FindDeep(left ? "hands:b_l_index_ignore" : "hands:b_r_index_ignore");
    // The trigger's capsule goes on a child, so this asks about a capsule on the joint itself. A
    // re-enabled hand gets past it, and the next line destroys its earlier trigger so that the
    // finger does not carry two.
    if (!fingerTipJoint || fingerTipJoint->Get<physics::CapsuleCollider>()) return;
    if (_fingerTransform) _fingerTransform->Destroy();

    scene::Node& trigger = fingerTipJoint->AddChild(triggerName);
    trigger.SetLocalScale(Vec3(1));
    trigger.tag = triggerTag;
    trigger.SetLayer(scene::LayerByName(triggerLayer));
    auto& capsule = trigger.Add<physics::CapsuleCollider>();
    capsule.SetTrigger();
    capsule.SetDirection(physics::Axis::Z);
    Vec3 centre = _defaultTriggerPosition;
    // Mirrors the offset for the right hand: x goes from 0.001 to -0.001, while y and z stay.
    if (!left) centre.x = -centre.x;
    capsule.SetCenter(centre);
    trigger.SetLocalRotation(Euler(_triggerRotation()));
    trigger.SetLocalPosition({});
    capsule.SetRadius(colliderRadius);
    capsule.SetHeight(0.04f);
    _fingerTransform = trigger;
    _fingerCollider = capsule;
    physics::AddKinematicBody(trigger);
    if (doHaptics) trigger.Add<OculusHandHaptics>();
    // The point sits on the joint, which outlives a rebuilt trigger, so a later enable finds it
    // and adds no second one.
    if (!fingerTipJoint->Get<interaction::ProximityPoint>())
        fingerTipJoint->Add<interaction::ProximityPoint>().pointIndex =
            left ? kLeftProximityPoint : kRightProximityPoint;
}

void AvatarHandCollider::OnTeleported(const toolkit::Destination&) {
    // A hand with `fingers` off, or without a fingertip joint, has no trigger to put back.
    if (!_fingerTransform) return;
    _fingerTransform->SetLocalPosition({});
    _fingerTransform->SetLocalRotation(Euler(_triggerRotation()));
}

void AvatarHandCollider::OnUpdate() {
    if (!_fingerCollider) return;
    const auto mask = isLeftHand() ? XRInput::Controller::LController : XRInput::Controller::RController;
    const bool pulled = XRInput::Get(XRInput::Button::IndexTrigger, mask);
    // At the desktop the hand presses what a click pokes, by its own fingertip, and nothing else: the avatar's fingers
    // follow the hand wherever it rests and passes, and would press what they lie in, such as the watch's menu
    // beside the wrist, without a click.
    const auto* headset = FindPort<xr::IHeadset>();
    const bool atDesktop = headset && headset->Facts().isDesktop;
    // Away from the desktop, a pressed trigger turns the finger off only from DisableThreshold
    // upwards: pressed at 0.1 it stays on, pressed at 0.5 it goes off. Without a headset port the
    // hand counts as away from the desktop.
    const bool enabled =
        !atDesktop && (!pulled || XRInput::Get(XRInput::Axis1D::IndexTrigger, mask) < DisableThreshold);
    if (_fingerCollider->IsEnabled() != enabled) _fingerCollider->SetEnabled(enabled);
}

void AvatarHandCollider::OnDestroy() {
    if (_teleport) _teleport->OnTeleported.Remove(this, &AvatarHandCollider::OnTeleported);
}

void GrabAttachPointProvider::OnCreate() {
    _avatar = GetNode().GetInParents<AvatarEntity>(scene::Search::All);
    _rigidbody = Get<physics::Body>();
}

void GrabAttachPointProvider::OnEnable() {
    if (!_avatar || !IsOwnAvatar(GetNode())) return;
    StopRoutines();
    Run(SubscribeWhenReady());
}

Task<> GrabAttachPointProvider::SubscribeWhenReady() {
    float waited = 0;
    // Looks for the grabber every half second, since the controller may turn up after the avatar.
    // `waited` grows by 0.5 a pass, so the twentieth pass reaches 10 and ends the routine.
    while (!_interactGrab) {
        const auto controller = toolkit::Rig::Hand(hand == Handedness::Left ? xr::Side::Left : xr::Side::Right);
        if (controller) _interactGrab = controller->GetInChildren<toolkit::Grabber>(scene::Search::All);
        waited += RetryInterval;
        co_await Seconds(RetryInterval);
        if (waited >= MaxWaitTime) co_return;
    }
    _interactGrab->OnGrabbing.Remove(this, &GrabAttachPointProvider::HandleGrabStart);
    _interactGrab->OnGrabbing.Add(this, &GrabAttachPointProvider::HandleGrabStart);
}

void GrabAttachPointProvider::HandleGrabStart(const toolkit::Interaction&) {
    if (!_avatar || !_avatar->GetNode().IsActive() || !_interactGrab) return;
    // On a second grab the avatar's body may already be in place; saving that one would lose the
    // controller's body, which OnDisable has to restore.
    if (_interactGrab->attachBody != _rigidbody) _controllersOwn = _interactGrab->attachBody;
    _interactGrab->attachBody = _rigidbody;
}

// Stops a search still under way, then undoes the swap only while the avatar's body is still
// attached; a body that other code has set since then stays.
void GrabAttachPointProvider::OnDisable() {
    StopRoutines();
    if (!_interactGrab) return;
    _interactGrab->OnGrabbing.Remove(this, &GrabAttachPointProvider::HandleGrabStart);
    // Back to the controller's own attach point.
    if (_interactGrab->attachBody == _rigidbody) _interactGrab->attachBody = _controllersOwn;
}

}  // namespace atrium::avatar
