/*
 * Corrects a landing spot by geometry alone, moving it on the level out of obstacles and away from
 * other users. `BlockBySpherecast` looks along the way from the play area, `DepenetratePosition`
 * resolves overlaps at the spot itself, and `SmoothFinalPosition` evens out the result over time.
 * Push directions and the smoothed spot are kept between calls, until the caller forgets them with
 * the two `Forget` methods.
 */
#include "world/interaction/teleport/DestinationProxy.h"

#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/teleport/PersonalSpace.h"

namespace atrium::interaction {

using physics::Penetration;

namespace {

constexpr float kRadius = DestinationProxy::ProxyRadius;
constexpr float kNegligible = 0.001f, kOnAxis = 0.01f;
constexpr float kSweepLift = 0.03f, kGroundProbeLift = 1, kGroundProbeLength = 3;
constexpr int kPasses = 2;
/// A larger obstacle is left by its nearest face, and a smaller one away from its centre.
constexpr float kSmallObstacle = 3;
constexpr float kSharpTurnCosine = 0.5f, kTurnShare = 0.15f;
constexpr float kFreeRate = 35, kPushedRate = 10;

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// Level. For a point on the axis itself, it is the way from the play area.
Vec3 AwayFrom(Vec3 axis, Vec3 point) {
    Ref<scene::Node> area = toolkit::Rig::PlayArea();
    return Flat(point - (area && Length(Flat(point - axis)) < kOnAxis ? area->Position() : axis));
}

void EnforcePersonalSpaceBoundary(Vec3& center) {
    for (const auto& space : PersonalSpaceCollider::Active()) {
        if (!space || !space->Collider || !space->Collider->IsActiveAndEnabled()) continue;
        const physics::CapsuleCollider& capsule = *space->Collider;
        // The sphere's radius is added, so that its edge and not its centre stays outside: an
        // unscaled capsule of 0.5 m keeps the centre 0.685 m away.
        Vec3 axis = capsule.GetNode().PointToWorld(capsule.Center()), scale = glm::abs(capsule.GetNode().LossyScale());
        float radius = std::max(scale.x, scale.z) * capsule.Radius() + kRadius;
        Vec3 away = AwayFrom(axis, center);
        // Without a direction there is nothing to normalize, so the spot stays.
        if (Length(Flat(center - axis)) >= radius || Length(away) < kNegligible) continue;
        center = Vec3(axis.x, center.y, axis.z) + Normalized(away) * radius;
    }
}

}  // namespace

Vec3 DestinationProxy::BlockBySpherecast(Vec3 spot) const {
    Ref<scene::Node> area = toolkit::Rig::PlayArea();
    if (!area) return spot;
    Vec3 way = Flat(spot - area->Position());
    float length = Length(way);
    // Also keeps the division by the length below away from zero.
    if (length < 2 * kRadius) return spot;

    // Starts above the play area at the height of the spot. The lift leaves 3 cm between the
    // sphere and the floor, which would otherwise be hit.
    Ray sweep{spot - way + kUp * (kRadius + kSweepLift), way / length};
    auto hit = physics::SphereCast(sweep, kRadius, length, obstacles);
    // Something whose bounds already surround the user does not block the way out.
    if (!hit || hit->collider->WorldBounds().Contains(sweep.origin)) return spot;
    // Only an obstacle close to the spot counts. For a spot 3 m away, a hit at 2.6 m stops the
    // user there, but one at 2 m is ignored, as the limit is 0.555 m.
    if (hit->distance < kRadius || length - hit->distance > 3 * kRadius) return spot;
    auto floor = physics::Raycast({sweep.At(hit->distance) + kUp * kGroundProbeLift, -kUp}, kGroundProbeLength, ground);
    return floor ? floor->point : spot;
}

Vec3 DestinationProxy::DepenetratePosition(Vec3 spot) {
    // Lifted a little, so that the very floor it stands on is no obstacle.
    Vec3 center = spot + kUp * (kRadius + 5 * kNegligible);
    // Shared by both passes: after a push of 0.1 m, 0.085 m are left for all the others. The
    // second pass catches obstacles that the first pushed the body into.
    float budget = kRadius;
    for (int pass = 0; pass < kPasses && budget > kNegligible; ++pass) {
        size_t count = physics::Overlap(physics::Sphere{center, kRadius}, _overlapResults, obstacles);
        if (count > 0) DepenetrateFromObstacles(center, budget, count);
    }
    // Comes last and outside the budget, so other users' space has the final say over obstacles.
    EnforcePersonalSpaceBoundary(center);
    _lastProxyCenter = center;
    return {center.x, spot.y, center.z};
}

void DestinationProxy::DepenetrateFromObstacles(Vec3& center, float& budget, size_t count) {
    for (size_t i = 0; i < count && budget > kNegligible; ++i) {
        if (!_overlapResults[i]) continue;
        std::optional<Penetration> out = _wayOut(*_overlapResults[i], center);
        // Each push moves the centre, so a later overlap may already be cleared and give a
        // distance of zero or less.
        if (!out || out->distance <= 0) continue;
        float push = std::min(out->distance, budget);
        center += out->direction * push;
        budget -= push;
    }
}

Vec3 DestinationProxy::SmoothFinalPosition(Vec3 spot, float squaredPush, float verticalSnapThreshold) {
    // The first spot, and one after a large change of height, is taken as it is.
    if (_smoothedPosition && std::abs(spot.y - _smoothedPosition->y) <= verticalSnapThreshold) {
        float rate = Lerp(kFreeRate, kPushedRate, Clamp01(squaredPush / (kRadius * kRadius)));
        // The exponential makes the pace independent of the frame rate. At 90 frames a second, a
        // free spot covers about 32% of the level gap in a frame, and a fully pushed one about
        // 11%.
        spot -= Flat(spot - *_smoothedPosition) * std::exp(-rate * Time::Delta());
    }
    _smoothedPosition = spot;
    return spot;
}

std::optional<Penetration> DestinationProxy::_wayOut(physics::Collider& obstacle, Vec3 center) {
    Vec3 gap = Flat(center - obstacle.ClosestPoint(center));
    // With the centre outside, the nearest point gives the direction: a gap of 0.1 m asks for a
    // push of 0.085 m.
    if (Length(gap) > kOnAxis) return Penetration{Normalized(gap), kRadius - Length(gap)};

    Bounds bounds = obstacle.WorldBounds();
    if (std::max({bounds.size.x, bounds.size.y, bounds.size.z}) > kSmallObstacle)
        return _wayOutOfLarge(obstacle, center);
    Vec3 away = AwayFrom(bounds.center, center);
    if (Length(away) < kNegligible) return {};
    // Measured from the longer level side: for a box of 0.6 by 0.4 m, 0.1 m off its centre, 0.3 +
    // 0.185 - 0.1 = 0.385 m, which the caller cuts to its budget.
    return Penetration{Normalized(away), std::max(bounds.size.x, bounds.size.z) / 2 + kRadius - Length(away)};
}

std::optional<Penetration> DestinationProxy::_wayOutOfLarge(physics::Collider& obstacle, Vec3 center) {
    auto out = physics::ComputePenetration(*probe, {center}, obstacle, obstacle.GetNode().WorldPose());
    // A push that is purely vertical is dropped, since the spot may only move on the level.
    if (!out || out->distance < kNegligible || Length(Flat(out->direction)) < kNegligible) return {};
    Vec3 direction = Normalized(Flat(out->direction));

    auto cached =
        std::ranges::find_if(_cachedPushDirections, [&](const auto& each) { return each.first == &obstacle; });
    if (cached == _cachedPushDirections.end()) {
        _cachedPushDirections.emplace_back(obstacle, direction);
    } else {
        // A turn of 60 degrees or more is taken in steps, so that the spot does not jump between
        // two faces near a corner: of 90 degrees, 13.5 are turned in the first call.
        if (Dot(cached->second, direction) <= kSharpTurnCosine)
            direction = Normalized(Flat(Slerp(cached->second, direction, kTurnShare)));
        cached->second = direction;
    }
    return Penetration{direction, out->distance};
}

}  // namespace atrium::interaction
