#pragma once

#include "platform/toolkit/rig/Controller.h"

namespace atrium::physics {
class Body;
class Collider;
}  // namespace atrium::physics

namespace atrium::toolkit {

class Grabber;
class Hold;
class SecondGrip;

/// Marks a component that reacts to a hand's grip by itself, so that the desktop's hand reaches for it too.
class IGraspable {
public:
    virtual ~IGraspable() = default;
};

/// A thing that hands can touch, grab and use, by any collider at or below its node.
/// A hand touches it before it grabs it; each hand's grab and release raises its own event.
class Interactable : public scene::Component {
public:
    /// What it was before the first hand took it, and becomes again when the last lets go.
    struct RestState {
        Ref<Node> parent;
        bool isKinematic = false;
        bool isGrabbable = true;
    };

    bool isGrabbable = true;
    /// False: one press grabs it and the next lets it go.
    bool holdToGrab = true;
    bool isUsable = false;
    /// False: one press starts the use and the next ends it.
    bool holdToUse = true;
    bool useOnlyWhenGrabbed = false;
    /// What its use does, in a word or two, for the desktop's bar of controls: "Draw". Empty: it is pressed onto what
    /// is under the cursor, or set down there as its hold says.
    std::string useCaption;
    /// Hands do not notice these.
    std::vector<Ref<physics::Collider>> ignoredColliders;
    /// How it is held. When empty: the one on its node, or else a new `ChildHold`.
    Ref<Hold> hold;
    /// What a second hand does. When empty: the one on its node, or else nothing.
    Ref<SecondGrip> secondGrip;

    InteractionEvent OnTouched, OnUntouched;
    /// By the time of the last `OnReleased`, it is no longer grabbed and has its rest state back.
    InteractionEvent OnGrabbed, OnReleased;
    InteractionEvent OnUsed, OnUnused;

    /// The enabled interactable that a collider belongs to, unless that ignores it.
    static Ref<Interactable> Of(const physics::Collider& collider);
    /// The same, given what stands at or above the collider's node, as found before by one who keeps it.
    static Ref<Interactable> Of(const physics::Collider& collider, Ref<Interactable> above);

    bool IsTouched() const { return !_touching.empty(); }
    bool IsGrabbed() const { return !_grabbers.empty(); }
    bool IsGrabbedBy(const Node& hand) const;
    bool IsUsed() const { return bool(_user); }
    const std::vector<Ref<Node>>& TouchingHands() const { return _touching; }
    /// The hand that carries it, and the one that helps.
    Ref<Node> GrabbingHand() const;
    Ref<Node> SecondHand() const;
    Ref<Node> UsingHand() const { return _user; }
    Hold& GetHold();

    // Of the body on its node; without one it counts as kinematic.
    bool IsKinematic() const;
    void SetKinematic(bool kinematic);

    const RestState& GetRestState() const { return _rest; }
    /// Changes what the grab under way will restore.
    void OverrideRestState(RestState state) { _rest = std::move(state); }

    /// Makes all hands let go, without a throw.
    void ForceRelease();
    /// Also ends its use and its touches.
    void ForceStopInteracting();

    virtual void StartUsing(Node& hand);
    virtual void StopUsing();

    void ListFields(Fields& fields) override;

protected:
    void OnDisable() override { ForceStopInteracting(); }
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    friend class Grabber;
    friend class Toucher;

    Interaction _by(Ref<Node> hand) const;
    void _touch(Node& hand);
    void _untouch(Node& hand);
    bool _makeRoomForHand();
    bool _grab(Grabber& grabber);
    void _release(Grabber& grabber, bool withVelocity);
    void _restore();

    std::vector<Ref<Node>> _touching;
    std::vector<Ref<Grabber>> _grabbers;
    Ref<Node> _user;
    RestState _rest;
};

}  // namespace atrium::toolkit
