#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// Packs a plant into a bundle and loads it again; and places the catalogue's models, one after another.
void BuildBundleExhibit(scene::Node& stand);

}  // namespace atrium::scenes
