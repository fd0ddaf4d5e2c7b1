#pragma once

#include "world/interaction/poses/HandPoseDefinition.h"

namespace atrium::interaction {

/// The pose of a hand round a handle, which held things use unless they carry their own.
std::shared_ptr<HandPoseDefinition> MakeDefaultGrabPose();

/// A right hand of simple bones, named as a tracked hand's joints are, with a `HandPoseCreator` on its root.
void BuildPoseHand(scene::Node& root);

}  // namespace atrium::interaction
