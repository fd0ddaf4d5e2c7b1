#pragma once

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransform.h>

#include "platform/base/Math.h"

// Bullet does not care about handedness, so values cross this border as they are.
namespace atrium::physics::detail {

inline const btVector3 kZero{0, 0, 0};

// For rebalancing its trees of boxes.
inline constexpr int kFewestLeavesToBalance = 64;
inline constexpr int kBottomUpLeaves = 4;

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(const Pose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
inline Vec3 FromBullet(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Pose FromBullet(const btTransform& transform) {
    btQuaternion q = transform.getRotation();
    return {FromBullet(transform.getOrigin()), Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()))};
}
inline btVector3 Splat(double value) {
    return {value, value, value};
}

/// Logs an error for a value that is not finite.
bool Accept(bool finite, const char* what);

/// A ray made ready to be tried against many boxes: each costs products, not quotients.
struct RayProbe {
    btVector3 origin;
    /// The inverse of the direction, along each axis that it does not lie across.
    btVector3 inverse;
    bool isFlat[3];

    RayProbe(const btVector3& from, const btVector3& direction) : origin(from), inverse(kZero) {
        for (int axis = 0; axis < 3; ++axis) {
            isFlat[axis] = direction[axis] == 0;
            if (!isFlat[axis]) inverse[axis] = 1 / direction[axis];
        }
    }
};

/// A box along the axes.
struct Extent {
    btVector3 min = kZero, max = kZero;

    btVector3 Center() const { return (min + max) / 2; }
    btVector3 Half() const { return (max - min) / 2; }
    Extent Grown(const btVector3& by) const { return {min - by, max + by}; }
    Extent Transformed(const btTransform& transform) const;
    Extent Scaled(const btVector3& scale) const;
    // These two are inline: the searches of the index call them for every box they pass.
    bool Meets(const Extent& other) const { return TestAabbAgainstAabb2(min, max, other.min, other.max); }
    /// Whether a ray is inside at some distance up to `reach`.
    bool IsCrossedBy(const RayProbe& ray, double reach) const;
};

inline bool Extent::IsCrossedBy(const RayProbe& ray, double reach) const {
    double enter = 0;
    for (int axis = 0; axis < 3; ++axis) {
        double low = min[axis] - ray.origin[axis], high = max[axis] - ray.origin[axis];
        if (ray.isFlat[axis]) {
            if (low > 0 || high < 0) return false;
            continue;
        }
        low *= ray.inverse[axis];
        high *= ray.inverse[axis];
        enter = std::max(enter, std::min(low, high));
        reach = std::min(reach, std::max(low, high));
    }
    return enter <= reach;
}

}  // namespace atrium::physics::detail
