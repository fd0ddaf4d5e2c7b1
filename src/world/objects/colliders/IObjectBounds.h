#pragma once

#include "platform/base/Geometry.h"

namespace atrium::objects {

/// A component that knows the box of its object, which may differ from what its renderers cover.
class IObjectBounds {
public:
    virtual ~IObjectBounds() = default;
    /// In the world; with `withParentScales`, scaled by the node's parents too.
    virtual Bounds GetBounds(bool withParentScales) const = 0;
};

}  // namespace atrium::objects
