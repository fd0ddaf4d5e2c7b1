#pragma once

#include "platform/base/Math.h"

namespace atrium::room {

struct RigidInterpolation {
    /// Below this turn, the position moves in a straight line.
    static constexpr float AngleEpsilonDeg = 0.25f;

    /// Moves along the screw between two poses, so that what turns while it moves follows an arc.
    static Pose ScrewInterp(const Pose& from, const Pose& to, float t);
};

}  // namespace atrium::room
