#pragma once

#include "platform/toolkit/grab/Interactable.h"

namespace atrium::toolkit {

/// What happens when a second hand grabs a thing that is held already.
class SecondGrip : public scene::Component {
public:
    /// True: the first hand lets go, and the second grabs as the only one.
    virtual bool TakesOver() const { return false; }

    virtual void Begin(Node& thing, Node& secondHand) {}
    /// In every frame in which both hands hold on.
    virtual void Follow() {}
    virtual void End() {}
};

/// Passes the thing from hand to hand.
class SwapHands : public SecondGrip {
public:
    bool TakesOver() const override { return true; }
};

/// The second hand scales the thing by moving towards or away from its origin.
class TwoHandScale : public SecondGrip {
public:
    bool isUniform = true;
    bool lockX = false, lockY = false, lockZ = false;
    /// Bounds of the local scale.
    float lowerLimit = 0.1f, upperLimit = 2;
    /// Before the second hand starts to scale the thing, and once it has let go.
    Event<> OnScaleStarted, OnScaleEnded;

    void Begin(Node& thing, Node& secondHand) override;
    void Follow() override;
    void End() override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(isUniform, lockX, lockY, lockZ, lowerLimit, upperLimit); }

protected:
    virtual void ScaleUniformly();
    virtual void ScaleByAxis();
    /// Leaves locked axes as they are, and refuses a scale that is not positive.
    void ApplyScale(Vec3 scale);
    /// How much further from the thing's origin the hand is than at first, along each of the thing's axes.
    Vec3 Stretch() const;

    Ref<Node> _thing;
    Ref<Node> _secondHand;
    Vec3 _initialScale;
    /// The initial x scale per metre between the hand and the thing's origin.
    float _scalePerMetre = 1;

private:
    Vec3 _reach() const;

    Vec3 _initialReach;
};

}  // namespace atrium::toolkit
