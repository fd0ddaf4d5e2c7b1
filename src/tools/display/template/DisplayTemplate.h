#pragma once

#include "platform/scene/Node.h"

namespace atrium::display {

class DisplayFacade;

/// How a screen is made: it faces -z, centred on its node.
struct DisplayOptions {
    /// Of the screen, in metres; the screen's configuration and presets change it later.
    Vec2 size{1.6f, 0.9f};
    /// The networked object's id in the scene, from 1 to the last scene id; 0 for a screen that users spawn, which is
    /// a tool of the room and saved with it.
    int sceneViewId = 0;
    /// Plays the account's poster or video when nothing else was saved.
    bool loadDefaultMedia = true;
    /// The frame's shadow, for a screen that hangs on a wall.
    bool shadow = true;
};

/// "Display/Screen": the whole screen on its networked object. The façade and its managers and players (videos on the
/// clip decoder, which corrects its rate and pauses out of sight), the sync layer, the trigger tracker, the shape,
/// the surface with its unlit picture, the backdrop, frame and shadow, the loading flip-book, the sound, the web
/// faces with keyboard and stream, the occlusion that tells the screen whether it is seen, the distance level of
/// detail, and the tool bar with the panel and a laser pointer.
DisplayFacade& BuildDisplay(scene::Node& root, const DisplayOptions& options = {});

inline constexpr const char* kDisplayTemplate = "Display/Screen";

}  // namespace atrium::display
