#pragma once

#include "platform/scene/Node.h"

namespace atrium::room_flow {

void Register();

/// For the start-up scene: all that takes a validated user into the workspace's room, and out again.
void BuildRoomFlow(scene::Node& parent);

}  // namespace atrium::room_flow
