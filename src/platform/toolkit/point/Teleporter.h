#pragma once

#include "platform/toolkit/point/DestinationSource.h"

namespace atrium::toolkit {

/// News of any teleporter in the current app, with the play area's pose.
struct TeleportEvents {
    Event<Pose> OnPlayerTeleportStarted;
    Event<Pose> OnPlayerTeleportEnded;
    /// Once the view is clear again.
    Event<> OnTeleportFadeEnded;

    static TeleportEvents& Current() { return Slot<TeleportEvents>(); }
};

/// Moves the rig's play area to whatever a registered `DestinationSource` chooses, in a blink.
class Teleporter : public scene::Component {
public:
    float blinkSeconds = 0.25f;
    /// A destination that is not forced takes the height of the floor below it.
    bool snapsToFloor = true;
    InvalidTargets invalidTargets;

    /// Just before the move, and just after it.
    Event<const Destination&> OnTeleporting, OnTeleported;

    /// False when the destination does not allow it, is an invalid target, or there is no rig.
    bool Teleport(const Destination& destination);
    /// Puts the play area's centre there, whatever is there.
    void ForceTeleport(Vec3 position, std::optional<Quat> rotation = {});

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(blinkSeconds, snapsToFloor, invalidTargets); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void _follow(DestinationSource& source, const Destination& destination);
    Vec3 _landing(const Destination& destination) const;
    void _darken(float alpha);
    void _endBlink();

    /// Set during a blink.
    std::optional<float> _blinkLeft;
    float _darkness = 0;
};

}  // namespace atrium::toolkit
