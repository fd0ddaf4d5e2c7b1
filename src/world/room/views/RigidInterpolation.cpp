/*
 * Interpolates between two poses by turning about a fixed axis while sliding along it, and falls
 * back to a straight line where that axis cannot be found reliably.
 */
#include "world/room/views/RigidInterpolation.h"

#include <cmath>

namespace atrium::room {

Pose RigidInterpolation::ScrewInterp(const Pose& from, const Pose& to, float t) {
    t = Clamp01(t);
    const Pose straight{Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t)};

    const Quat turn = to.rotation * Inverse(from.rotation);
    float angle = 0;
    Vec3 axis;
    ToAngleAxis(turn, angle, axis);
    // Takes the short way round: a turn of 350 degrees becomes -10.
    angle = DeltaAngle(0, angle);
    if (std::abs(angle) < AngleEpsilonDeg || !IsFinite(axis)) return straight;
    axis = Normalized(axis);

    // Seen from the start, which keeps small turns exact far from the origin.
    const Vec3 move = to.position - from.position;
    const Vec3 slide = axis * Dot(move, axis);
    const Vec3 across = move - slide;
    // The point that the turn goes round, relative to the start. For 90 degrees about z and a move
    // of (2, 0), tan 45 is 1 and the pivot is (1, 1); turning about it ends exactly at (2, 0).
    // Near 0 degrees the divisor vanishes, hence the check on small angles above.
    const Vec3 pivot = 0.5f * (across + Cross(axis, across) / std::tan(angle * kDegToRad / 2));
    const Vec3 position = from.position + pivot - AngleAxis(angle * t, axis) * pivot + slide * t;
    return IsFinite(position) ? Pose{position, straight.rotation} : straight;
}

}  // namespace atrium::room
