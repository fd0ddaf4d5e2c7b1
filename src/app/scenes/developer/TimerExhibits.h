#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The unified timer screen over its own presenter, with the countdown panel that the hall connects to its logic.
void BuildTimerScreenExhibit(scene::Node& stand);

/// A simple local countdown that reads its length from a dropdown, or from a locked preset.
void BuildSimpleCountdownExhibit(scene::Node& stand);

}  // namespace atrium::scenes
