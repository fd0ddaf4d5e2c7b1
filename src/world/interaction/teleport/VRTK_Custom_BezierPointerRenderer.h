#pragma once

#include "platform/toolkit/point/Beams.h"
#include "world/interaction/teleport/DestinationMarkerSnapper.h"
#include "world/interaction/teleport/DestinationProxy.h"

namespace atrium::interaction {

/// The app's teleport arc. It steadies the aim, locks onto destination points, and lands only where a body fits.
class VRTK_Custom_BezierPointerRenderer : public toolkit::ArcBeam {
public:
    static constexpr float ProxyRadius = DestinationProxy::ProxyRadius;
    /// How far below a collider's bottom the probe for its walkable top starts.
    static constexpr float FloorSeamTolerance = 0.01f;

    /// The steepest floor, in degrees.
    float maxAngle = 60;
    float lineWidth = 0.03f;
    /// The line starts this far before the hand, and ends this far above the landing spot.
    float curveStartOffset = 0.05f, curveEndHeight = 0.08f;
    float verticalSnapThreshold = 0.5f;
    /// For drawing the body's sphere while editing; nothing is drawn in the app.
    bool showProxyGizmo = true;
    /// Handed to the snapper when the arc is made.
    bool debugLogging = false;

    bool IsSnapped() const { return _markerSnapper.IsSnapped(); }
    /// What the body's sphere and the curve's search bump into: all but the ignored layers, the player and what
    /// rays ignore.
    scene::LayerMask ObstacleLayerMask() const;

    /// The joint: the end of the straight part.
    Vec3 ProjectForwardBeam();
    /// The landing spot below the joint; it sets the destination.
    Vec3 ProjectDownBeam(Vec3 joint);
    /// Moves the landing spot out of what it would bump into, draws the curve and places the cursor.
    void AdjustForEarlyCollisions(Vec3 joint, Vec3 landing);
    void DisplayCurvedBeam(Vec3 joint, Vec3 landing);
    void TogglePointerTracer(bool pointerState, bool actualState);
    void SetPointerCursor();
    void ChangeMaterial(Color color);
    void DestroyPointerObjects();
    bool ValidDestination() override;
    /// The floor under a point, from a little above it; its own height where there is none.
    float GetConfirmedGroundY(Vec3 position) const;
    void HandleTeleportButtonReleased();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

    Vec3 CastForward() override { return ProjectForwardBeam(); }
    Vec3 CastDown(Vec3 joint) override { return ProjectDownBeam(joint); }
    void Finish(Vec3 joint, Vec3 landing) override { AdjustForEarlyCollisions(joint, landing); }
    void DrawCurve(Vec3 joint, Vec3 landing) override { DisplayCurvedBeam(joint, landing); }
    void ShowTracer(bool pointerIsActive) override { TogglePointerTracer(pointerIsActive, pointerIsActive); }
    void PlaceCursor() override { SetPointerCursor(); }
    void ApplyColor(Color color) override { ChangeMaterial(color); }
    void DestroyParts() override { DestroyPointerObjects(); }
    void CreateTracer() override;

    std::optional<Vec3> _landOnMarker();
    Vec3 SnapToFloorSurface(const physics::Hit& hit, Vec3 point) const;
    Vec3 SnapCurveToGround(Vec3 joint, Vec3 landing);
    Vec3 _makeRoomForBody(Vec3 landing);
    bool TryPointerEnter(const physics::Hit& hit);
    bool _isFloor(const physics::Hit& hit) const { return Angle(hit.normal, kUp) < maxAngle; }
    std::optional<physics::Hit> _below(Vec3 point, float length) const;
    void _onChosen(const toolkit::Destination& destination);
    Task<> CorrectTeleportPosition(Vec3 target);

    DestinationMarkerSnapper _markerSnapper;
    DestinationProxy _proxy;
    Event<> _teleportExecuted;
    Vec3 _firstHitNormal, _modifiedPosition;
    /// Empty until the first aim after the pointer came on.
    std::optional<Vec3> _smoothedForward;
    /// Without a collider while there is none.
    physics::Hit _lastValidDestination;
    /// Where the pointer has just teleported to.
    physics::Hit _teleported;
    bool _wasPointerActive = false;
    Visibility _savedCursorVisibility = Visibility::WhenActive;
    std::shared_ptr<graphics::Material> _tracerMaterial;
    Color _lastTracerColor{0, 0, 0, 0};
};

}  // namespace atrium::interaction
