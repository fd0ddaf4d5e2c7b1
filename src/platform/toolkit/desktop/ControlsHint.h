#pragma once

#include "platform/scene/Node.h"

namespace atrium::toolkit {

/// The bar along the window's lower edge that lists the desktop's controls. `root` has no parent.
void BuildControlsHint(scene::Node& root);

}  // namespace atrium::toolkit
