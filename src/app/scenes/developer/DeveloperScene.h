#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// A hall with a row of exhibits, for what no feature of the app uses: `atrium --scene Developer`.
void BuildDeveloperScene(scene::Node& root);

}  // namespace atrium::scenes
