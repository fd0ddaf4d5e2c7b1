#pragma once

#include "platform/toolkit/grab/Interactable.h"

namespace atrium::toolkit {

/// A way for a hand to carry an interactable. `Begin` and `End` may also be called in the middle of a grab, to free
/// the thing for a while and to take it up again; neither raises an event. The plain kinds are in "Holds.h".
class Hold : public scene::Component {
public:
    /// The thing stays as it lay in the hand. Otherwise its handle, or else its origin, jumps to the attach point.
    bool precisionGrab = true;
    /// Nodes below the thing. Either serves both hands when the other is missing.
    Ref<Node> leftHandle, rightHandle;
    float throwMultiplier = 1;
    /// The point of a tool that works by touching, such as a pen's nib, looking along its z. The desktop's hand
    /// presses it to what is under the cursor while the left button is down.
    Ref<Node> tip;
    /// A thing that is set on surfaces, such as a box: the desktop's hand sets it down on what is under the cursor
    /// while the left button is down.
    bool setsDown = false;

    /// Without an `attachBody` the hand's own node is the attach point. False when it cannot hold that thing.
    virtual bool Begin(Node& hand, Node& thing, Ref<physics::Body> attachBody);
    virtual void End(bool withVelocity);
    /// Forgets the hold under way, and leaves the thing as it is.
    void Reset();
    bool IsHolding() const { return bool(_thing); }

    // The interactable calls these while it is grabbed.
    virtual void Follow() {}
    virtual void FollowInPhysics() {}
    /// The play area has moved by `step`, a change of world poses, and the thing should come along at once.
    virtual void Carry(const Pose& step);

    /// Where the tip belongs now, in the world, as the hold keeps the thing in the hand; none without a tip or a
    /// grab. A body that physics brings to the hand trails behind it while the hand moves: this is where its tip is
    /// headed.
    std::optional<Vec3> TipGoal() const;
    /// The same for any point of the thing, given where it is in the world now.
    std::optional<Vec3> GoalOf(Vec3 point) const;

    /// Gives a thing that is not kinematic the hand's velocity.
    void Throw(Node& hand, Node& thing) const;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(precisionGrab, leftHandle, rightHandle, throwMultiplier, tip, setsDown);
    }

protected:
    /// Where the thing belongs now, in the world.
    Pose TargetPose() const;
    /// Ends the whole grab, events and all.
    void LoseGrip();

    // Set from `Begin` to `End`.
    Ref<Node> _hand;
    Ref<Node> _thing;
    Ref<physics::Body> _body;
    Ref<Node> _attachPoint;
    /// The handle for this hand, if any; a precision grab has none.
    Ref<Node> _handle;

private:
    /// The thing's pose as seen from the attach point, for a precision grab.
    std::optional<Pose> _offset;
};

}  // namespace atrium::toolkit
