/*
 * Attach stores this node's pose relative to a source, and Apply multiplies it back onto the
 * source's current world pose.
 */
#include "platform/scene/ParentConstraint.h"

namespace atrium::scene {

void ParentConstraint::Attach(Node& node) {
    source = node;
    offset = node.WorldPose().Inverted() * GetNode().WorldPose();
}

void ParentConstraint::Apply() {
    if (!source) return;
    Pose goal = source->WorldPose() * offset;
    // Blends from the node's present pose, so at 0.5 each call halves the remaining distance.
    if (weight < 1) {
        goal = {Lerp(GetNode().Position(), goal.position, weight), Slerp(GetNode().Rotation(), goal.rotation, weight)};
    }
    GetNode().SetWorldPose(goal);
}

}  // namespace atrium::scene
