#pragma once

#include "platform/scene/Component.h"
#include "platform/xr/TrackingState.h"

namespace atrium::toolkit {

using scene::Node;
using xr::Side;

/// The user's body in the scene. It sits on the play area, and moves the head and the two hands below it to their
/// tracked poses at the start of each frame. A hand's forward is where it points.
class Rig : public scene::Component {
public:
    Ref<Node> head;
    Ref<Node> leftHand;
    Ref<Node> rightHand;

    // All of these are empty while no rig is enabled. Of several rigs, the youngest counts.
    static Ref<Rig> Current();
    static Ref<Node> PlayArea();
    static Ref<Node> Head();
    static Ref<Node> Hand(Side side);
    /// A component on a hand: `Rig::OnHand<Grabber>(Side::Left)`.
    template <class T>
    static Ref<T> OnHand(Side side) {
        Ref<Node> hand = Hand(side);
        return hand ? hand->Get<T>() : Ref<T>();
    }
    /// The hand that a node is, or is part of.
    static std::optional<Side> SideOf(Ref<Node> node);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(head, leftHand, rightHand); }

private:
    void OnEnable() override;
    void OnDisable() override;
    int Order() const override { return -9000; }
    void _follow();
};

/// Marks a node as a piece of the user's own body, which hands and pointers pass through.
class PlayerPart : public scene::Component {
public:
    enum class Kind { None, PlayArea, Head, Hand, Pointer, Highlight, Collider };

    Kind kind = Kind::None;

    static void Mark(Node& node, Kind kind) { node.GetOrAdd<PlayerPart>().kind = kind; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(kind); }
};

}  // namespace atrium::toolkit
