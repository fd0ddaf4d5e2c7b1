#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// Scene 0: all that lasts from the lobby into a room. Leaving the room builds it anew.
void BuildStartupScene(scene::Node& root);

/// Registers the start-up scene and those that belong to its cycle: the clean-up scene and the lobby's side scenes.
void RegisterStartupScenes();

}  // namespace atrium::scenes
