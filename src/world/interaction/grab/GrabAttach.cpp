/*
 * Holds a grabbed thing rigidly at the hand and sets up what surrounds a grab: layers, hand poses,
 * handles and permissions. `StartGrab` makes a track point and `_follow` moves the thing to it
 * until `StopGrab` drops the point and ends the hold. The layer switcher reacts to grab and
 * release events, while the small components at the end write their settings to an interactable
 * once, on creation.
 */
#include "world/interaction/grab/GrabAttach.h"

#include <bit>
#include <cfenv>
#include <cmath>

#include "foundation/core/colliders/LayerModifier.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

bool VRTK_FollowObjectGrabAttach::StartGrab(scene::Node& hand, scene::Node& thing, Ref<physics::Body> attachBody) {
    // Ends the former hold without velocity, so that its track point does not stay behind on the
    // old hand.
    if (IsHolding()) End(false);
    // The qualified name is needed: this class's own `Begin` calls `StartGrab` and would recurse
    // without end.
    if (!Hold::Begin(hand, thing, attachBody)) return false;
    _rig = toolkit::Rig::PlayArea();
    _trackPoint = CreateTrackPoint(hand, thing);
    if (_body) {
        if (kinematic) _body->SetKinematic(true);
        _body->maxAngularVelocity = std::numeric_limits<float>::max();
    }
    // Places the thing at once instead of leaving it at its old pose until the next follow.
    _follow();
    return true;
}

void VRTK_FollowObjectGrabAttach::Initialise() {
    tracked = true;
    kinematic = true;
}

void VRTK_FollowObjectGrabAttach::StopGrab(bool applyGrabbingObjectVelocity) {
    // Our base's end is the release: a hold that is not releasable keeps its thing where it is, and lets go of it.
    _dropTrackPoint();
    if (isReleasable) {
        ReleaseObject(applyGrabbingObjectVelocity);
    } else {
        Reset();
    }
}

void VRTK_FollowObjectGrabAttach::ReleaseObject(bool applyGrabbingObjectVelocity) {
    // Named through the base because this class's `End` leads to `StopGrab` and back here.
    Hold::End(applyGrabbingObjectVelocity);
}

Ref<scene::Node> VRTK_FollowObjectGrabAttach::CreateTrackPoint(scene::Node& hand, scene::Node& grabbed) {
    // Remembers whether the point is a node made here. `_dropTrackPoint` destroys only such a
    // node, never the shared attach point.
    _customTrackPoint = precisionGrab;
    if (!precisionGrab) return _attachPoint;
    scene::Node& point = hand.AddChild(fmt::format("[{}]_TrackObject_PrecisionSnap_AttachPoint", grabbed.name));
    SetTrackPointOrientation(point, grabbed);
    return point;
}

void VRTK_FollowObjectGrabAttach::SetTrackPointOrientation(scene::Node& trackPoint, scene::Node& grabbed) {
    trackPoint.SetWorldPose(grabbed.WorldPose());
}

void VRTK_FollowObjectGrabAttach::_follow() {
    if (!tracked || !_trackPoint || !_thing) return;
    Quat offsetRotation;
    Vec3 offsetPosition;
    if (!precisionGrab && _handle) {
        // The handle's turn as seen from the thing. Its inverse below turns the thing so that the
        // handle, not the thing's origin, lines up with the track point.
        offsetRotation = glm::inverse(_thing->Rotation()) * _handle->Rotation();
        // With the rotation unchanged, a thing at height 0 whose handle is at 0.1 goes to 0.9 for
        // a track point at 1, which brings the handle to 1.
        offsetPosition = _handle->Position() - _thing->Position();
    }
    Pose target{_trackPoint->Position() - offsetPosition, _trackPoint->Rotation() * glm::inverse(offsetRotation)};
    _thing->SetWorldPose(target);
    // The body gets the same pose as the node, so that physics and scene agree.
    if (_body) {
        _body->SetPosition(target.position);
        _body->SetRotation(target.rotation);
    }
}

void VRTK_FollowObjectGrabAttach::_dropTrackPoint() {
    if (_customTrackPoint && _trackPoint) _trackPoint->Destroy();
    _trackPoint = {};
    _customTrackPoint = false;
}

void VRTK_FollowObjectGrabAttach::ListFields(Fields& fields) {
    Hold::ListFields(fields);
    ATRIUM_FIELDS(detachDistance, velocityLimit, angularVelocityLimit, maxDistanceDelta);
}

scene::Node& GrabLayerSwitcher::TargetGameObject() const {
    return interactableObject ? interactableObject->GetNode() : GetNode();
}

int GrabLayerSwitcher::LayerOf(scene::LayerMask mask) {
    // The logarithm of zero is minus infinity, which has no valid conversion to `int`; -1 stands
    // for no layer.
    if (mask == 0) return -1;
    // The default rounding mode takes halves to the even neighbour.
    return int(std::nearbyint(std::log2(double(mask))));
}

void GrabLayerSwitcher::OnEnable() {
    if (!interactableObject) interactableObject = Get<toolkit::Interactable>();
    if (!interactableObject) return;
    interactableObject->OnGrabbed.Add(this, &GrabLayerSwitcher::_grabbed);
    interactableObject->OnReleased.Add(this, &GrabLayerSwitcher::_ungrabbed);
}

void GrabLayerSwitcher::OnDisable() {
    if (!interactableObject) return;
    interactableObject->OnGrabbed.Remove(this, &GrabLayerSwitcher::_grabbed);
    interactableObject->OnReleased.Remove(this, &GrabLayerSwitcher::_ungrabbed);
}

void GrabLayerSwitcher::_grabbed(const toolkit::Interaction&) {
    if (applyGrabLayer) _apply(grabLayerMask);
}

void GrabLayerSwitcher::_ungrabbed(const toolkit::Interaction&) {
    if (applySpecificUngrabLayer) {
        _apply(ungrabLayerMask);
    } else {
        // Runs even when `applyGrabLayer` is off.
        core::LayerModifier::ResetLayersForObject(TargetGameObject());
    }
}

void GrabLayerSwitcher::_apply(scene::LayerMask mask) {
    int layer = LayerOf(mask);
    // An empty mask therefore leaves the layers as they are.
    if (layer < 0 || layer >= 32) return;
    _apply(TargetGameObject(), layer);
}

void GrabLayerSwitcher::_apply(scene::Node& node, int layer) {
    bool isException = (exceptionLayerMask & scene::MaskOf(node.Layer())) != 0;
    // Nodes without a collider are passed over, but their children are still visited, as are those
    // of an exception.
    if (!isException && node.Get<physics::Collider>()) core::LayerModifier::SetLayer(node, layer);
    // The list is copied so that a change to the children during the walk cannot upset the loop.
    for (const Ref<scene::Node>& child : std::vector(node.Children())) _apply(*child, layer);
}

void GrabLayerSwitcher::ListFields(Fields& fields) {
    ATRIUM_FIELDS(interactableObject, applyGrabLayer, grabLayerMask, applySpecificUngrabLayer, ungrabLayerMask,
                  exceptionLayerMask);
}

void VRTK_OvrGrabPose::OnCreate() {
    Ref<toolkit::Interactable> interactable = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    // The search includes this node, so a pose already beside its interactable stops here. The
    // same holds for the component added below.
    if (!interactable || &interactable->GetNode() == &GetNode()) return;
    VRTK_OvrGrabPose& target = interactable->GetNode().GetOrAdd<VRTK_OvrGrabPose>();
    // The first pose to arrive stays; those of other children do not replace it.
    if (target.overrideGrabPose) return;
    target.overrideGrabPose = overrideGrabPose;
    target.dynamicPose = dynamicPose;
}

void VRTK_AnchorHandler::OnCreate() {
    _interactable = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    if (!_interactable) return;
    _baseJointGrab = &_interactable->GetHold();
    _baseJointGrab->rightHandle = anchorRight;
    // The follow hold above ignores its handle during a precision grab, so the anchors need this
    // off.
    _baseJointGrab->precisionGrab = false;
    _baseJointGrab->leftHandle = anchorLeft;
    _interactable->holdToGrab = false;
}

void VRTK_ConfigureInteractable::OnCreate() {
    _io = Get<toolkit::Interactable>();
    if (!_io) _io = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    if (!_io) _io = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (!_io) return;
    // Copied once, at creation: changing these fields later does not reach the interactable.
    _io->isGrabbable = isGrabbable;
    _io->isUsable = isUsable;
}

}  // namespace atrium::interaction
