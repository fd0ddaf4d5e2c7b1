#pragma once

#include "platform/base/Fields.h"

namespace atrium::physics {

/// How the values of two surfaces make one. Where the two differ, the later mode of this list holds.
enum class Combine { Average, Minimum, Multiply, Maximum };

/// The physics material of a collider. One without behaves like the default.
struct Surface {
    std::string name;
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
    float bounciness = 0;
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;
    ATRIUM_RECORD(name, staticFriction, dynamicFriction, bounciness, frictionCombine, bounceCombine)
};

}  // namespace atrium::physics
