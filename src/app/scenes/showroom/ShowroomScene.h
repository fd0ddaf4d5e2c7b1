#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// "Showroom": a hall of props that the room shares, small helpers and furniture of every kind.
void BuildShowroomScene(scene::Node& root);
void RegisterShowroom();

}  // namespace atrium::scenes
