/*
 * Logs refused values, and derives boxes from others under a transform or a scale.
 */
#include "platform/physics/detail/Bullet.h"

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
    // The absolute scale keeps `min` below `max` when mirrored: 1 to 3 scaled by -2 becomes -6 to
    // -2.
    return Extent{Center() * scale, Center() * scale}.Grown(Half() * scale.absolute());
}

}  // namespace atrium::physics::detail
