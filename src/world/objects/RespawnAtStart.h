#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "world/room/IRespawnable.h"

namespace atrium::objects {

/// Puts its object back where it stood at the start when it falls out of the room. Only the owner of its view moves
/// it; the others see it come back through the view.
class RespawnAtStart : public scene::Component, public room::IRespawnable {
public:
    void Respawn() override;
    int Respawns() const { return _respawns; }

private:
    void OnStart() override { _home = GetNode().WorldPose(); }

    Pose _home;
    int _respawns = 0;
};

/// A ball that may be carried and thrown, and comes back from below the room.
scene::Node& AddRespawnableBall(scene::Node& parent, std::string name, int sceneViewId, Vec3 position);

}  // namespace atrium::objects
