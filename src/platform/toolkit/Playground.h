#pragma once

#include "platform/scene/Node.h"

namespace atrium::toolkit {

/// One of everything that the toolkit offers, to try by hand: a bench that is worked from its -z side, a door and two
/// teleport spots. It takes 7 by 7 metres around `root`, on a floor that the scene provides.
void BuildPlayground(scene::Node& root);

/// The playground with a floor, daylight and a basic rig before the bench: a whole scene.
void BuildPlaygroundScene(scene::Node& root);

}  // namespace atrium::toolkit
