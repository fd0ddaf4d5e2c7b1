/*
 * Keeps track of the hands that touch, grab and use a thing, and has it follow them. The order of
 * the grabbers matters: the first carries the thing through its Hold, the second helps through a
 * SecondGrip, and takes over as carrier when the first lets go. The thing's parent, kinematic
 * state and grabbability are recorded at the first grab and put back when the last hand lets go.
 * Updates and physics steps switch themselves off while no hand holds it.
 */
#include "platform/toolkit/grab/Interactable.h"

#include <algorithm>

#include "platform/physics/Body.h"
#include "platform/scene/World.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/toolkit/grab/Toucher.h"

namespace atrium::toolkit {

Ref<Interactable> Interactable::Of(const physics::Collider& collider) {
    return Of(collider, collider.GetNode().GetInParents<Interactable>());
}

Ref<Interactable> Interactable::Of(const physics::Collider& collider, Ref<Interactable> owner) {
    if (!owner || !owner->IsActiveAndEnabled()) return {};
    bool isIgnored = std::ranges::any_of(owner->ignoredColliders, [&](const auto& each) { return each == &collider; });
    return isIgnored ? nullptr : owner;
}

bool Interactable::IsGrabbedBy(const Node& hand) const {
    return GrabbingHand() == &hand || SecondHand() == &hand;
}

Ref<Node> Interactable::GrabbingHand() const {
    return IsGrabbed() ? &_grabbers[0]->GetNode() : nullptr;
}

Ref<Node> Interactable::SecondHand() const {
    return _grabbers.size() > 1 ? &_grabbers[1]->GetNode() : nullptr;
}

Hold& Interactable::GetHold() {
    // A hold that is already set wins, then one found on the node; failing both, a ChildHold is
    // added.
    if (!hold) hold = Get<Hold>();
    if (!hold) hold = GetNode().Add<ChildHold>();
    return *hold;
}

bool Interactable::IsKinematic() const {
    Ref<physics::Body> body = Get<physics::Body>();
    // A thing without a body counts as kinematic, so a body that its hold adds during a grab is
    // made kinematic when the state of rest is put back.
    return !body || body->IsKinematic();
}

void Interactable::SetKinematic(bool kinematic) {
    if (Ref<physics::Body> body = Get<physics::Body>()) body->SetKinematic(kinematic);
}

void Interactable::ForceRelease() {
    // The helping hand goes first, or it would take over.
    const std::vector grabbers(_grabbers.rbegin(), _grabbers.rend());
    // Runs over a copy, because each release erases from the list, and asks each hand again, since
    // an event may already have made it let go.
    for (const Ref<Grabber>& grabber : grabbers) {
        if (grabber && grabber->Grabbed() == this) grabber->ForceRelease();
    }
}

void Interactable::ForceStopInteracting() {
    if (IsUsed()) StopUsing();
    ForceRelease();
    for (const Ref<Node>& hand : std::vector(_touching)) {
        Ref<Toucher> toucher = hand ? hand->Get<Toucher>() : nullptr;
        if (toucher && toucher->Touched() == this) toucher->ForceStopTouching();
    }
}

void Interactable::StartUsing(Node& hand) {
    if (IsUsed()) StopUsing();
    _user = hand;
    OnUsed(_by(hand));
}

void Interactable::StopUsing() {
    // The user is cleared before the event, so that subscribers find the thing unused, while the
    // event still names the hand.
    if (IsUsed()) OnUnused(_by(std::exchange(_user, {})));
}

void Interactable::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isGrabbable, holdToGrab, isUsable, holdToUse, useOnlyWhenGrabbed, ignoredColliders, hold, secondGrip);
}

void Interactable::OnUpdate() {
    // As in the steps: what no hand holds waits for a grab, which asks for the updates again.
    if (!IsGrabbed()) return WantUpdates(false);
    if (hold && hold->IsHolding()) hold->Follow();
    if (SecondHand() && secondGrip) secondGrip->Follow();
}

void Interactable::OnFixedUpdate() {
    // What lies still waits for a grab, which asks for the steps again.
    if (!IsGrabbed()) return scene::World::Current().SetHookWanted(*this, scene::World::kFixedUpdate, false);
    if (hold && hold->IsHolding()) hold->FollowInPhysics();
}

Interaction Interactable::_by(Ref<Node> hand) const {
    return {Rig::SideOf(hand).value_or(Side::Right), hand, GetNode()};
}

void Interactable::_touch(Node& hand) {
    _touching.emplace_back(hand);
    OnTouched(_by(hand));
}

void Interactable::_untouch(Node& hand) {
    std::erase(_touching, &hand);
    if (_user == &hand && holdToUse) StopUsing();
    OnUntouched(_by(hand));
}

// A free thing has room. A held one takes a second hand only with a SecondGrip, and never a third.
// If the grip takes over, the first hand lets go here, and the newcomer then grabs as the first.
bool Interactable::_makeRoomForHand() {
    if (!IsGrabbed()) return true;
    if (!secondGrip) secondGrip = Get<SecondGrip>();
    if (!secondGrip || SecondHand()) return false;
    if (secondGrip->TakesOver()) ForceRelease();
    return true;
}

bool Interactable::_grab(Grabber& grabber) {
    Node& hand = grabber.GetNode();
    if (IsGrabbed()) {
        secondGrip->Begin(GetNode(), hand);
    } else {
        // Recorded before the hold begins, which may change both the parent and the kinematic
        // state.
        _rest = {GetNode().Parent(), IsKinematic(), isGrabbable};
        if (!GetHold().Begin(hand, GetNode(), grabber.attachBody)) return false;
    }
    _grabbers.emplace_back(grabber);
    WantUpdates(true);
    scene::World::Current().SetHookWanted(*this, scene::World::kFixedUpdate, true);
    OnGrabbed(_by(hand));
    return true;
}

void Interactable::_release(Grabber& grabber, bool withVelocity) {
    // Kept as a Ref because the events below may do away with the hand, which the throw checks
    // for.
    Ref<Node> hand = grabber.GetNode();
    if (!IsGrabbedBy(*hand)) return;
    // The two-handed grip ends whichever hand leaves, while both are still in the list.
    if (SecondHand() && secondGrip) secondGrip->End();
    bool carried = GrabbingHand() == hand;
    std::erase(_grabbers, &grabber);

    // Ended without velocity, since the throw has to wait until no hand holds the thing and its
    // kinematic state is back.
    if (carried && hold) hold->End(false);
    // With hands A and B, A letting go leaves B first, and the hold begins afresh in B. When B
    // lets go instead, A's hold goes on undisturbed.
    if (carried && IsGrabbed()) GetHold().Begin(*GrabbingHand(), GetNode(), _grabbers[0]->attachBody);
    if (!IsGrabbed()) _restore();
    if (_user == hand && useOnlyWhenGrabbed) StopUsing();

    // It is thrown as soon as it is free, which a subscriber may be the one to bring about.
    auto tryToThrow = [&] {
        if (!withVelocity || !hand || !hold || IsGrabbed() || IsKinematic()) return;
        hold->Throw(*hand, GetNode());
        withVelocity = false;
    };
    tryToThrow();
    OnReleased(_by(hand));
    // A thing that is kinematic at rest is not thrown by the first try, but is by this one if a
    // subscriber has freed it. A throw clears withVelocity, so it happens once at most.
    tryToThrow();
}

void Interactable::_restore() {
    if (GetNode().Parent() != _rest.parent) GetNode().SetParent(_rest.parent);
    SetKinematic(_rest.isKinematic);
    isGrabbable = _rest.isGrabbable;
}

}  // namespace atrium::toolkit
