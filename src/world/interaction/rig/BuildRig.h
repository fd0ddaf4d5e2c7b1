#pragma once

#include "platform/scene/Node.h"

namespace atrium::interaction {

/// The app's rig: the toolkit's play area, head and hands, with the managers and a trigger around the head.
void BuildRig(scene::Node& root);

}  // namespace atrium::interaction
