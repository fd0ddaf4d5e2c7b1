#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// An avatar of the older model, as the rooms that still use it place it: its fingertips feel, its hands can be
/// restyled, and its face shows what its model tracks.
void BuildOlderAvatarExhibit(scene::Node& stand);

}  // namespace atrium::scenes
