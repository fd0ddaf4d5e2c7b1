#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The lobby: an open pavilion in a garden. The user arrives at the origin, before the PIN pad or the listing.
void BuildLoginScene(scene::Node& root);

}  // namespace atrium::scenes
