#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

void BuildCullingExhibit(scene::Node& stand);
void BuildLightExhibit(scene::Node& stand);
void BuildSurfacesExhibit(scene::Node& stand);
void BuildStatesExhibit(scene::Node& stand);
/// The renderer's depth texture, read through a pane.
void BuildDepthExhibit(scene::Node& stand);

}  // namespace atrium::scenes
