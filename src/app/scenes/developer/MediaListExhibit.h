#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The media list's own test pieces: a pad that opens the joined workspace's pictures, and a quad that the list
/// puts the touched one on.
void BuildMediaListExhibit(scene::Node& stand);

}  // namespace atrium::scenes
