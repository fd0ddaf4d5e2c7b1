/*
 * Finds where the teleport arc lands, in three steps that build on each other. ProjectForwardBeam
 * smooths the aim and finds the joint, ProjectDownBeam looks for floor beneath it, and
 * AdjustForEarlyCollisions makes room for the body and hands the result to the base. The steps
 * share _firstHitNormal, _modifiedPosition and _destination, and a locked marker takes over from
 * the ordinary search. ValidDestination bridges short losses by putting the last good destination
 * back.
 */
#include "platform/graphics/Renderer.h"
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

namespace atrium::interaction {

using Arc = VRTK_Custom_BezierPointerRenderer;
using physics::Hit;
using toolkit::TeleportSpot;

namespace {

constexpr float kRadius = DestinationProxy::ProxyRadius;
constexpr float kAimRate = 15, kJointGap = 0.0001f, kWallGap = 0.03f;
constexpr float kMarkerProbeLift = 2, kMarkerProbeLength = 5;
constexpr float kStepOff = 0.15f, kStepOffLift = 0.05f;
constexpr float kLevelNormal = 0.9f;
constexpr float kProbeLift = 0.1f, kProbeLength = 0.5f;
/// The curve is searched for obstacles from this share of it on.
constexpr float kCurveStart = 0.3f;
constexpr int kCurveSegments = 10;
constexpr float kLockedRisePerMetre = 0.15f;

Vec3 TopOf(const TeleportSpot& marker) {
    if (!marker.hoverCursor) return marker.GetNode().Position();
    Ref<graphics::Renderer> look = marker.hoverCursor->GetInChildren<graphics::Renderer>();
    if (!look) return marker.hoverCursor->Position();
    Bounds bounds = look->WorldBounds();
    return bounds.center + kUp * bounds.Extents().y;
}

}  // namespace

Vec3 Arc::ProjectForwardBeam() {
    auto [ray, length] = Aim();
    // The exponential makes the smoothing independent of frame rate: one step of 1/30 s covers 39
    // percent of the way, as do two of 1/60 s at 22 percent each.
    if (_smoothedForward)
        ray.direction = Normalized(Slerp(*_smoothedForward, ray.direction, 1 - std::exp(-kAimRate * Time::Delta())));
    _smoothedForward = ray.direction;

    if (std::optional<Hit> hit = Cast(ray, length)) {
        length = hit->distance;
        _firstHitNormal = hit->normal;
        _markerSnapper.Update(*hit, Origin());
    } else {
        IsSnapped() ? _markerSnapper.UpdateTiltOnly(Origin()) : _markerSnapper.Reset();
    }
    return ray.At(length - kJointGap) + kUp * kJointGap;
}

Vec3 Arc::ProjectDownBeam(Vec3 joint) {
    // Keeps the ray down 3 cm off a wall that was hit; a level floor's normal has no horizontal
    // part and shifts nothing.
    _modifiedPosition = joint + ProjectOnPlane(_firstHitNormal, kUp) * kWallGap;
    if (std::optional<Vec3> top = _landOnMarker()) return *top;

    // From a little higher, since a ray skips what it starts all but inside of.
    std::optional<Hit> hit = _below(_modifiedPosition + kUp * FloorSeamTolerance, maxDown);
    if (!hit || hit->collider != _destination.collider) ClearDestination();
    if (!hit) return _modifiedPosition;
    if (_isFloor(*hit)) {
        Vec3 landing = SnapToFloorSurface(*hit, hit->point);
        TryPointerEnter(*hit);
        return landing;
    }

    // Too steep to stand on: step 0.15 m away from the slope, a little up, and look down for the
    // floor at its foot.
    hit = _below(hit->point + Normalized(ProjectOnPlane(hit->normal, kUp)) * kStepOff + kUp * kStepOffLift, maxDown);
    if (!hit || !_isFloor(*hit)) return _modifiedPosition;
    TryPointerEnter(*hit);
    return hit->point;
}

void Arc::AdjustForEarlyCollisions(Vec3 joint, Vec3 landing) {
    if (IsSnapped()) {
        Vec3 hand = Origin().Position();
        float lowest = std::max(hand.y, landing.y);
        // Keeps a locked arc flat: with the hand at 1.2 m and a marker on the floor 4 m away, the
        // joint stays between 1.2 and 1.8 m.
        joint.y = Clamp(joint.y, lowest, lowest + Length(ProjectOnPlane(landing - hand, kUp)) * kLockedRisePerMetre);
    } else {
        landing = _makeRoomForBody(_markerSnapper.IsTracking() ? landing : SnapCurveToGround(joint, landing));
    }
    ArcBeam::Finish(joint, landing);
}

bool Arc::ValidDestination() {
    if (ArcBeam::ValidDestination()) {
        _lastValidDestination = _destination;
        return true;
    }
    // A short loss of the floor keeps the last good spot, unless a forbidden one is aimed at or it lies behind.
    if (!_lastValidDestination.collider || (_destination.collider && !Beam::ValidDestination())) return false;
    Vec3 way = ProjectOnPlane(_lastValidDestination.point - Origin().Position(), kUp);
    // Within the body's radius the direction says too little, so only a spot farther off is
    // dropped for lying behind.
    if (Length(way) > kRadius && Dot(way, Origin().Forward()) < 0) return false;
    _destination = _lastValidDestination;
    return true;
}

std::optional<Vec3> Arc::_landOnMarker() {
    Ref<TeleportSpot> marker = _markerSnapper.ActiveMarker;
    Ref<physics::Collider> collider = IsSnapped() && marker ? marker->Get<physics::Collider>() : nullptr;
    if (!collider) return {};
    std::optional<Hit> hit = _below(marker->GetNode().Position() + kUp * kMarkerProbeLift, kMarkerProbeLength);
    // Something else on top of the marker, or no hit, ends the lock, and the ordinary search goes
    // on.
    if (hit && hit->collider == collider) {
        SetDestination(*hit);
        return TopOf(*marker);
    }
    ClearDestination();
    _markerSnapper.Reset();
    return {};
}

Vec3 Arc::SnapToFloorSurface(const Hit& hit, Vec3 point) const {
    // Up to about 26 degrees of slope the hit stands. Beyond that, the height comes from a ray
    // cast upward from just below the collider's bottom.
    if (!hit.collider || hit.normal.y > kLevelNormal) return point;
    float bottom = hit.collider->WorldBounds().Min().y;
    Ray up{{point.x, bottom - FloorSeamTolerance, point.z}, kUp};
    if (std::optional<Hit> surface = Cast(up, _modifiedPosition.y - bottom + kProbeLift)) point.y = surface->point.y;
    return point;
}

Vec3 Arc::SnapCurveToGround(Vec3 joint, Vec3 landing) {
    Vec3 hand = Origin().Position();
    if (!physics::Linecast(hand, landing, _proxy.obstacles)) return landing;
    auto pointAt = [&](int i) {
        return Bezier(hand, joint + kUp * curveOffset, landing, landing,
                      Lerp(kCurveStart, 1, float(i) / kCurveSegments));
    };
    for (int i = 0; i < kCurveSegments; ++i) {
        std::optional<Hit> hit = physics::Linecast(pointAt(i), pointAt(i + 1), _proxy.obstacles);
        if (!hit) continue;
        Hit top =
            physics::Raycast({hit->point + kUp * kProbeLift, -kUp}, kProbeLength, _proxy.obstacles).value_or(*hit);
        // The slope is tested first, because TryPointerEnter changes the destination as it
        // answers.
        return _isFloor(*hit) && TryPointerEnter(top) ? top.point : landing;
    }
    return landing;
}

Vec3 Arc::_makeRoomForBody(Vec3 landing) {
    landing = _proxy.BlockBySpherecast(landing);
    Vec3 clear = _proxy.DepenetratePosition(landing);
    landing = _proxy.SmoothFinalPosition(clear, SquaredLength(clear - landing), verticalSnapThreshold);
    // Holds if no ground is found below; otherwise TryPointerEnter replaces it.
    _destination.point = landing;
    std::optional<Hit> ground = _below(landing + kUp * kRadius, kRadius + kProbeLength);
    return ground && TryPointerEnter(*ground) ? ground->point : landing;
}

bool Arc::TryPointerEnter(const Hit& hit) {
    Ref<TeleportSpot> spot = TeleportSpot::At(hit);
    // Refused is any spot while the other hand is locked, and a magnetic one until this arc has
    // locked on. A refusal writes an empty hit, so no earlier destination stays behind.
    bool isRefused = spot && (_markerSnapper.IsOtherControllerSnapped() || (spot->isMagnetic && !IsSnapped()));
    SetDestination(isRefused ? Hit{} : hit);
    return !isRefused;
}

std::optional<Hit> Arc::_below(Vec3 point, float length) const {
    return Cast({point, -kUp}, length);
}

}  // namespace atrium::interaction
