#pragma once

#include "platform/toolkit/point/TeleportSpot.h"

namespace atrium::interaction {

/// Locks one hand's arc onto the nearest destination point, until the hand turns away. Only one hand locks at a time.
class DestinationMarkerSnapper : public Object {
public:
    enum class SnapState { Idle, Tracking, Snapped };

    /// Degrees the controller may rise since tracking began and still snap.
    static constexpr float TiltSnapThreshold = -2.5f;
    /// Degrees from the direction at snap time that count towards letting go, for so many frames in a row.
    static constexpr float UnsnapAngle = 10;
    static constexpr int UnsnapDebounceFrames = 5;
    /// How much nearer, squared and level, a new point must be to take over.
    static constexpr float SwitchMinDistanceSq = 0.04f;
    /// Frames without snapping after a teleport, and in which a point just let go of is passed over.
    static constexpr int CooldownFrames = 15;

    Ref<toolkit::TeleportSpot> ActiveMarker;
    bool DebugLogging = false;
    /// For the scene; not raised.
    Event<> onReset;

    static Vec3 GetMarkerPosition(const toolkit::TeleportSpot& marker) { return marker.GetNode().Position(); }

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
    void UpdatePreSnapTilt(const scene::Node& origin);
    void UpdateSnappedState(const scene::Node& origin);

    SnapState _state = SnapState::Idle;
    std::vector<Ref<toolkit::TeleportSpot>> _markersBuffer;
    Ref<scene::Node> _lastHitRoot;
    Ref<toolkit::TeleportSpot> _unsnapCooldownMarker, _lastTeleportedMarker;
    Vec3 _snapForward;
    float _initialTiltAngle = 0;
    int _cooldownRemaining = 0, _unsnapCounter = 0, _unsnapCooldownRemaining = 0;
};

}  // namespace atrium::interaction
