#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// A demo tile that stands alone, with a workspace for each branch of the app rather than an entry from a list.
void BuildDemoTileExhibit(scene::Node& stand);

}  // namespace atrium::scenes
