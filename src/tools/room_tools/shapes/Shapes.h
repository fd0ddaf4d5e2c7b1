#pragma once

#include "platform/scene/Node.h"

namespace atrium::room_tools {

/// "ShapeStand": a low bench with the two lists above it, and a button for each. Its front is towards -z.
scene::Node& AddShapeStand(scene::Node& parent, Vec3 position, float yaw = 0);

void RegisterShapes();

}  // namespace atrium::room_tools
