#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

void BuildCarouselExhibit(scene::Node& stand);
void BuildDiscoveryExhibit(scene::Node& stand);
void BuildPagesExhibit(scene::Node& stand);
void BuildTriggerExhibit(scene::Node& stand);
void BuildSwitchesExhibit(scene::Node& stand);
/// A delay, a signal, a pool, a block that says when it moves, and a stone that warms by itself.
void BuildCorePartsExhibit(scene::Node& stand);

}  // namespace atrium::scenes
