#pragma once

#include "platform/toolkit/point/DestinationSource.h"

namespace atrium::toolkit {

class Teleporter;

/// A fixed place to teleport to, hit by the collider on its node. While the user stands on it, it is off.
class TeleportSpot : public DestinationSource {
public:
    enum class Facing {
        Unchanged,
        PlayArea,  ///< the play area takes the spot's rotation
        Head,      ///< the user looks along the spot's forward
    };

    /// Shown while it waits, while it is pointed at, and while it allows no teleport.
    Ref<Node> defaultCursor, hoverCursor, lockedCursor;
    /// Where the user lands; when empty, on the spot's own node.
    Ref<Node> landing;
    /// False: the user lands where the beam hit it.
    bool snapsToPoint = true;
    bool hidesPointerCursor = true;
    /// Whether an arc that lands nearby is drawn to it, for arcs that can.
    bool isMagnetic = true;
    Facing facing = Facing::Unchanged;
    /// Carries out its teleports even while the spot is not registered.
    Ref<Teleporter> teleporter;

    /// When it is available again.
    Event<> OnReset;

    /// The spot that the user stands on, if any.
    static Ref<TeleportSpot> Occupied();
    /// The enabled spot that a hit is on, if any.
    static Ref<TeleportSpot> At(const physics::Hit& hit);

    /// Pointers call these three for a hit on the spot.
    void Enter(Destination destination) override;
    void Exit(Destination destination) override;
    /// Turns the hit into the spot's own place and rotation, teleports, and occupies the spot.
    void Choose(Destination destination) override;
    /// Makes it available again. That happens by itself when the user teleports elsewhere.
    virtual void ResetSpot();

    void ListFields(Fields& fields) override;

protected:
    /// The looks of the three states.
    virtual void ShowHovered();
    virtual void ShowOccupied();
    void ShowWaiting();
    void SetColliderEnabled(bool enabled);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void _show(Ref<Node> cursor);
    std::optional<Quat> _rotation() const;
    void _leave();

    bool _isHovered = false;
    bool _shownAsAllowed = true;
};

}  // namespace atrium::toolkit
