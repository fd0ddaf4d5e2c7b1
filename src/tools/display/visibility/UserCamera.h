#pragma once

#include "platform/scene/Node.h"

namespace atrium::display {

/// The node of the user's main camera, kept for the app once found; empty while there is none.
Ref<scene::Node> UserCamera();

}  // namespace atrium::display
