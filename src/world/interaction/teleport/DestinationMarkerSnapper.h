#pragma once

#include "platform/toolkit/point/TeleportSpot.h"

namespace atrium::interaction {

/// Locks one hand's arc onto the nearest destination point, until the hand turns away. Only one hand locks at a time.
class DestinationMarkerSnapper : public Object {
public:
    enum class SnapState { Idle, Tracking, Snapped };

    Ref<toolkit::TeleportSpot> ActiveMarker;

    bool IsSnapped() const { return _state == SnapState::Snapped; }
    bool IsTracking() const { return _state == SnapState::Tracking; }
    bool IsOtherControllerSnapped() const;

    /// In each frame in which the straight part of the arc hits something.
    void Update(const physics::Hit& hit, const scene::Node& origin);
    /// In those in which it does not.
    void UpdateTiltOnly(const scene::Node& origin);
    /// The cooldowns go on.
    void Reset();
    void NotifyTeleported();

private:
    void _collect(scene::Node& hitNode);
    Ref<toolkit::TeleportSpot> _nearest(Vec3 point) const;
    void _updatePreSnapTilt(const scene::Node& origin);
    void _updateSnappedState(const scene::Node& origin);

    SnapState _state = SnapState::Idle;
    std::vector<Ref<toolkit::TeleportSpot>> _markersBuffer;
    Ref<scene::Node> _lastHitRoot;
    Ref<toolkit::TeleportSpot> _unsnapCooldownMarker, _lastTeleportedMarker;
    Vec3 _snapForward;
    float _initialTiltAngle = 0;
    int _cooldownRemaining = 0, _unsnapCounter = 0, _unsnapCooldownRemaining = 0;
};

}  // namespace atrium::interaction
