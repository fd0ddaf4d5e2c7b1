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

    Ref<Interactable> _touched;
    std::vector<Ref<physics::Collider>> _found;
};

}  // namespace atrium::toolkit
