#include "platform/physics/detail/Bullet.h"

#include <LinearMath/btAabbUtil2.h>

#include "platform/base/Log.h"

namespace atrium::physics::detail {

bool Accept(bool finite, const char* what) {
    if (!finite) Log::Error("Physics refused a {} that is not finite", what);
    return finite;
}

Extent Extent::Transformed(const btTransform& transform) const {
    Extent result;
    btTransformAabb(min, max, 0, transform, result.min, result.max);
    return result;
}

Extent Extent::Scaled(const btVector3& scale) const {
    return Extent{Center() * scale, Center() * scale}.Grown(Half() * scale.absolute());
}

bool Extent::Meets(const Extent& other) const {
    return TestAabbAgainstAabb2(min, max, other.min, other.max);
}

bool Extent::IsCrossedBy(const btVector3& origin, const btVector3& direction, double reach) const {
    double enter = 0;
    for (int axis = 0; axis < 3; ++axis) {
        double low = min[axis] - origin[axis], high = max[axis] - origin[axis];
        if (direction[axis] == 0) {
            if (low > 0 || high < 0) return false;
            continue;
        }
        low /= direction[axis];
        high /= direction[axis];
        enter = std::max(enter, std::min(low, high));
        reach = std::min(reach, std::max(low, high));
    }
    return enter <= reach;
}

}  // namespace atrium::physics::detail
