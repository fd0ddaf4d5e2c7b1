#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// Buttons to poke or point at, and a cube that they, a look and a long press move.
void BuildPointingExhibit(scene::Node& stand);
/// A torch that follows the hand exactly, a hand whose pose is stored and loaded, and a camera.
void BuildHandsExhibit(scene::Node& stand);
/// Radio buttons, a card for hosts alone, watchers of the user's buttons and posture, a lamp that the trigger lights,
/// a slider for everyone, and a walker for the flat screen.
void BuildPartsExhibit(scene::Node& stand);
/// Give it a root of its own, or every arc on the floor is drawn to them.
void BuildDestinationPoints(scene::Node& root);

}  // namespace atrium::scenes
