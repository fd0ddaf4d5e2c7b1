/*
 * Casts the rays of two kinds of beam and turns what they hit into a destination, a tracer and a
 * cursor. The straight kind needs one ray; the arc casts forward to a joint, then down from there,
 * and draws one curve over both legs. Either way the destination is set before the cursor is
 * placed, because the cursor goes where the destination is.
 */
#include "platform/toolkit/point/Beams.h"

#include "platform/physics/Body.h"

namespace atrium::toolkit {
namespace {

constexpr int kArcPoints = 32;
/// The joint keeps this far from a surface that stops the beam, so that the way down starts in the open.
constexpr float kJointClearance = 0.02f;

}  // namespace

void StraightBeam::ListFields(Fields& fields) {
    Beam::ListFields(fields);
    ATRIUM_FIELDS(maxLength, width, cursorScale);
}

void StraightBeam::Trace() {
    Ray ray{Origin().Position(), Origin().Forward()};
    std::optional<physics::Hit> hit = Cast(ray, maxLength);
    SetDestination(hit.value_or(physics::Hit{}));
    DrawTracer(std::array{ray.origin, hit ? hit->point : ray.At(maxLength)}, width);
    PlaceCursor();
    if (_cursor) _cursor->SetLocalScale(Vec3(cursorScale));
}

Vec3 ArcBeam::Bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    t = Clamp01(t);
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

void ArcBeam::ListFields(Fields& fields) {
    Beam::ListFields(fields);
    ATRIUM_FIELDS(maxForward, maxDown, heightLimit, curveOffset, maxSlope, width);
}

void ArcBeam::Trace() {
    Vec3 joint = CastForward();
    Finish(joint, CastDown(joint));
}

Vec3 ArcBeam::CastForward() {
    auto [ray, length] = Aim();
    std::optional<physics::Hit> hit = Cast(ray, length);
    return hit ? hit->point + hit->normal * kJointClearance : ray.At(length);
}

Vec3 ArcBeam::CastDown(Vec3 joint) {
    std::optional<physics::Hit> hit = Cast({joint, -kUp}, maxDown);
    SetDestination(hit.value_or(physics::Hit{}));
    return hit ? hit->point : joint;
}

void ArcBeam::Finish(Vec3 joint, Vec3 landing) {
    DrawCurve(joint, landing);
    PlaceCursor();
}

void ArcBeam::DrawCurve(Vec3 joint, Vec3 landing) {
    Vec3 start = Origin().Position();
    // Capped at a quarter of the distance, so that a near landing gets a flatter arc: with a
    // curveOffset of 0.5, a landing 1 away gives 0.25, and from 2 away on it is the full 0.5.
    Vec3 lift = kUp * std::min(curveOffset, Distance(start, landing) / 4);
    Vec3 crest = Lerp(start, joint, 0.5f) + lift;
    std::array<Vec3, kArcPoints> points;
    for (int i = 0; i < kArcPoints; ++i) {
        // The divisor is 31, so the last t is exactly 1 and the curve ends on the landing.
        points[i] = Bezier(start, crest, joint + lift, landing, float(i) / (kArcPoints - 1));
    }
    DrawTracer(points, width);
}

bool ArcBeam::ValidDestination() {
    if (!Beam::ValidDestination() || Angle(_destination.normal, kUp) > maxSlope) return false;
    // Nobody stands on a loose thing.
    Ref<physics::Body> body = _destination.collider->AttachedBody();
    return !body || body->IsKinematic();
}

std::pair<Ray, float> ArcBeam::Aim() {
    Vec3 forward = Origin().Forward();
    // With a limit of 60, a forward.y of 0.8 gives an excess of 0.2, and a maxForward of 10
    // shrinks to 10 * 0.8 * 0.8 = 6.4.
    float excess = forward.y - heightLimit / 100;
    if (excess <= 0) {
        _levelForward = forward;
        return {{Origin().Position(), forward}, maxForward};
    }
    // The y stays that of the last forward within the limit, while x and z still follow the hand,
    // so the beam can be steered while the hand is held too high.
    Vec3 direction = Normalized(Vec3(forward.x, _levelForward.y, forward.z));
    return {{Origin().Position(), direction}, maxForward * (1 - excess) * (1 - excess)};
}

}  // namespace atrium::toolkit
