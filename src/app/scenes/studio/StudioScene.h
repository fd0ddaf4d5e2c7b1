#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The built-in location: a daylit hall around a clear middle, with a lounge, a meeting table and a quiet room.
void BuildStudioScene(scene::Node& root);

}  // namespace atrium::scenes
