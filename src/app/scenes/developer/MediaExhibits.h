#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// Two screens that show the demo's landscape, portrait and square pictures, one fitted and one cropped.
void BuildPicturesExhibit(scene::Node& stand);
/// A board of slides from the demo's slideshow, stepped by hand.
void BuildSlidesExhibit(scene::Node& stand);

}  // namespace atrium::scenes
