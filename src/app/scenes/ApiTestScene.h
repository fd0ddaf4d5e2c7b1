#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// A developer's scene that tries the storage API of a server on this machine, and shows the picture it fetches.
void BuildApiTestScene(scene::Node& root);

}  // namespace atrium::scenes
