#pragma once

#include "platform/toolkit/point/TeleportSpot.h"

namespace atrium::interaction {

/// A teleport spot that buzzes while it is pointed at, and remembers having been visited.
class DestinationPoint : public toolkit::TeleportSpot {
public:
    /// Shown once it has been used.
    Ref<scene::Node> activeCursorObject;
    bool disableOnVisited = true;
    bool visited = false;
    /// It was used, and waits to be reset.
    bool currentlyActive = false;

    /// When it is available again, and when the pointer leaves it after its use.
    Event<> onEnable, onDisable;

    /// Takes the user there without a pointer.
    void DoTeleport();

    void Enter(toolkit::Destination destination) override;
    void Exit(toolkit::Destination destination) override;
    void ResetSpot() override;
    void ListFields(Fields& fields) override;

private:
    void ShowOccupied() override;
    bool _looksUsed() const;
};

/// A ring on the floor, with its four looks. It draws every arc that ends on anything under the same root.
DestinationPoint& AddDestinationPoint(scene::Node& parent, std::string name, Vec3 position);

}  // namespace atrium::interaction
