#pragma once

#include <string>

#include "platform/base/Math.h"

namespace atrium::scene {
class Node;
}

namespace atrium::display::legacy {

class ToolDisplayControl;

struct LegacyDisplayLook {
    /// Of the picture, in metres.
    Vec2 size{1.6f, 0.9f};
    /// The screen's view in its scene; 0 for a screen that is never shared.
    int sceneViewId = 0;
    /// The volumes of the steps, from the first; the second is where a screen starts.
    std::vector<float> volumes{0.f, 0.25f, 0.5f, 1.f};
    /// A web face and a stream face too, with the start page's and the slide shows' loaders and their buttons.
    bool web = false;
};

/// An older screen, facing -z, as `name` under `parent`: its bezel, a video and a picture face, its networked view
/// with the sync layer, the controller, and the menu below it (loop, previous, next, play and pause, stop, and the
/// volume steps; with the web, the start page, stream, slide-show and keyboard buttons).
ToolDisplayControl& AddLegacyDisplay(scene::Node& parent, std::string name, const LegacyDisplayLook& look = {});

}  // namespace atrium::display::legacy
