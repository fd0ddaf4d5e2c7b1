#pragma once

#include "platform/physics/Queries.h"

namespace atrium::interaction {

/// The user's body at the landing spot: a sphere that keeps out of walls, furniture and other users' personal space.
/// Each step takes a landing spot and gives a better one.
class DestinationProxy {
public:
    static constexpr float ProxyRadius = 0.185f;

    physics::Filter obstacles, ground;
    /// A collider of the proxy's shape; it need not be enabled.
    Ref<physics::Collider> probe;

    /// Stops before a thin obstacle just short of the spot.
    Vec3 BlockBySpherecast(Vec3 spot) const;
    /// Keeps the height.
    Vec3 DepenetratePosition(Vec3 spot);
    /// A spot that was pushed far follows slowly; a change of height above `verticalSnapThreshold` is followed at once.
    Vec3 SmoothFinalPosition(Vec3 spot, float squaredPush, float verticalSnapThreshold);

    /// Pushes the centre out of the first `count` overlaps, while the budget lasts.
    void DepenetrateFromObstacles(Vec3& center, float& budget, size_t count);
    /// The body's centre after the last depenetration.
    Vec3 LastProxyCenter() const { return _lastProxyCenter; }

    void ForgetSmoothing() { _smoothedPosition.reset(); }
    void ForgetPushes() { _cachedPushDirections.clear(); }

private:
    std::optional<physics::Penetration> _wayOut(physics::Collider& obstacle, Vec3 center);
    std::optional<physics::Penetration> _wayOutOfLarge(physics::Collider& obstacle, Vec3 center);

    std::array<Ref<physics::Collider>, 16> _overlapResults;
    std::vector<std::pair<Ref<physics::Collider>, Vec3>> _cachedPushDirections;
    std::optional<Vec3> _smoothedPosition;
    Vec3 _lastProxyCenter;
};

}  // namespace atrium::interaction
