#pragma once

#include "platform/toolkit/grab/Interactable.h"

namespace atrium::toolkit {

/// Lets a hand touch the nearest interactable within its reach. What the hand holds, it keeps touching.
class Toucher : public HandComponent {
public:
    /// The sphere that feels, as seen from the hand.
    Vec3 center{0, 0, 0.04f};
    float radius = 0.06f;

    InteractionEvent OnTouched, OnUntouched;

    Ref<Interactable> Touched() const { return _touched; }
    /// Touches the interactable at or above a node, wherever it is. Unless grabbed, that lasts until the next frame.
    void ForceTouch(Node& target);
    void ForceStopTouching() { _touch({}); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(center, radius); }

private:
    void OnUpdate() override;
    void OnDisable() override { ForceStopTouching(); }
    int Order() const override { return -900; }
    Ref<Interactable> _findNearest();
    void _touch(Ref<Interactable> next);

    /// What stands at or above a collider's node, searched once for each collider that the hand comes to.
    Ref<Interactable> _above(const physics::Collider& collider);

    Ref<Interactable> _touched;
    std::vector<Ref<physics::Collider>> _found;
    /// The colliders found so far and what stands above each, while no component comes or goes and no node moves to
    /// another parent: the hand rests in the same zones and near the same things from frame to frame, and many of
    /// them hang deep in their trees.
    std::vector<std::pair<const physics::Collider*, Ref<Interactable>>> _owners;
    uint64_t _ownersAt = 0;
};

}  // namespace atrium::toolkit
