#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The older screen that the lobby has, shared by the room: its own menu plays, pauses, stops, loops and sets the
/// volume, and the panel puts the demo's clock or a picture on it for everyone.
void BuildLegacyDisplayExhibit(scene::Node& stand);

}  // namespace atrium::scenes
