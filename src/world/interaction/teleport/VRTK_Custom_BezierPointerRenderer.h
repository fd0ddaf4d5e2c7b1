#pragma once

#include "platform/toolkit/point/Beams.h"
#include "world/interaction/teleport/DestinationMarkerSnapper.h"
#include "world/interaction/teleport/DestinationProxy.h"

namespace atrium::interaction {

/// The app's teleport arc. It steadies the aim, locks onto destination points, and lands only where a body fits.
class VRTK_Custom_BezierPointerRenderer : public toolkit::ArcBeam {
public:
    /// The steepest floor, in degrees.
    float maxAngle = 60;
    float lineWidth = 0.03f;
    /// The line starts this far before the hand, and ends this far above the landing spot.
    float curveStartOffset = 0.05f, curveEndHeight = 0.08f;
    float verticalSnapThreshold = 0.5f;

    bool IsSnapped() const { return _markerSnapper.IsSnapped(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    // Where it lands.
    Vec3 CastForward() override;
    Vec3 CastDown(Vec3 joint) override;
    void Finish(Vec3 joint, Vec3 landing) override;
    bool ValidDestination() override;
    std::optional<Vec3> _landOnMarker();
    Vec3 _snapToFloorSurface(const physics::Hit& hit) const;
    Vec3 _snapCurveToGround(Vec3 joint, Vec3 landing);
    Vec3 _makeRoomForBody(Vec3 landing);
    bool _tryPointerEnter(const physics::Hit& hit);
    bool _isFloor(const physics::Hit& hit) const { return Angle(hit.normal, kUp) < maxAngle; }
    std::optional<physics::Hit> _below(Vec3 point, float length) const;

    // How it looks.
    void CreateTracer() override;
    void ShowTracer(bool pointerIsActive) override;
    void DrawCurve(Vec3 joint, Vec3 landing) override;
    void PlaceCursor() override;

    // After a teleport.
    void _onChosen(const toolkit::Destination& destination);
    Task<> _correctTeleportPosition(Vec3 target);

    DestinationMarkerSnapper _markerSnapper;
    DestinationProxy _proxy;
    Event<> _teleportExecuted;
    Vec3 _firstHitNormal, _modifiedPosition;
    std::optional<Vec3> _smoothedForward;
    physics::Hit _lastValidDestination;
    std::shared_ptr<graphics::Material> _tracerMaterial;
};

}  // namespace atrium::interaction
