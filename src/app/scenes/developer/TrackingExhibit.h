#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// Buttons of a flat panel that each send a hit to the demo's own tracking accounts.
void BuildTrackingExhibit(scene::Node& stand);

}  // namespace atrium::scenes
