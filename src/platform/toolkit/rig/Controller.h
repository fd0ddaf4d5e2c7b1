#pragma once

#include "platform/toolkit/rig/Rig.h"

namespace atrium::toolkit {

/// Makes a node one of the rig's hands. The hand's other components stand on the same node.
class Controller : public scene::Component {
public:
    /// The point that presses buttons, as seen from the hand.
    static constexpr Vec3 kFingertip{0, 0, 0.09f};

    Side side = Side::Right;
    /// Holds whatever shows the controller.
    Ref<Node> model;

    /// By its controller or as a bare hand.
    bool IsTracked() const;

    void Pulse(float strength);
    /// A pulse every `interval`, until the time is up.
    void PulseFor(float strength, float seconds, float interval);
    void CancelPulses();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(side, model); }

private:
    Task<> _repeatPulse(float strength, float seconds, float interval);

    Task<> _pulses;
};

/// A hand doing something to a thing.
struct Interaction {
    Side side = Side::Right;
    Ref<Node> hand;
    Ref<Node> target;
};
using InteractionEvent = Event<const Interaction&>;

/// The base of the components that stand beside a `Controller`.
class HandComponent : public scene::Component {
public:
    Side GetSide() const { return Require<Controller>()->side; }

protected:
    Interaction With(Ref<Node> target) const { return {GetSide(), GetNode(), target}; }
};

}  // namespace atrium::toolkit
