#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// A ghost that passes through what stood there before it, a wheel that spins past the usual limit, a mug that a hand
/// takes by its handle, and a block that says when it has gone to sleep.
void BuildPhysicsPartsExhibit(scene::Node& stand);

}  // namespace atrium::scenes
