#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// One of each kind of shared object. Outside a room they work for this user alone.
void BuildSharingExhibit(scene::Node& stand);

}  // namespace atrium::scenes
