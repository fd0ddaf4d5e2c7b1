#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The studio's shared screens: a large one on the east wall and two smaller ones on stands, each with the scene id
/// from `firstViewId` on. The one by the lounge has a trigger zone of each kind before it, with the ids from
/// `firstZoneView` on.
void AddStudioDisplays(scene::Node& root, int firstViewId, int firstZoneView);

}  // namespace atrium::scenes
