#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// For the start-up scene: what lets tools into any location, the device's status, and the user's messages and help.
void AddToolServices(scene::Node& root);
/// The wrist watch, and the menu rays of both hands.
void AddToolControls(scene::Node& rig);
/// The studio's lists of shapes, its slots, and the placeholders of its fixed tools.
void AddStudioTools(scene::Node& root);

}  // namespace atrium::scenes
