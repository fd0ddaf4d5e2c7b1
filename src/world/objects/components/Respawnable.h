#pragma once

#include "world/room/IRespawnable.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::objects {

class SmoothSync;

/// Puts a networked object back at its respawn pose, for everybody. Only the owner of its view moves it; another
/// client asks the owner, and all hear when it is done. The pose reaches the others as a teleport.
class Respawnable : public room::RoomBehaviour, public room::IRespawnable {
public:
    static constexpr double kRespawnCooldown = 0.1;

    /// Its pose at creation becomes the respawn point, when set.
    Ref<scene::Node> respawnTransform;

    void SetRespawnPoint(Vec3 position, Quat rotation) { _respawnPoint = {position, rotation}; }
    const Pose& RespawnPoint() const { return _respawnPoint; }
    void Respawn() override;
    void NotifyOwner();
    /// Repeats within the cooldown are one respawn.
    void RespawnOnOwner(Vec3 position, Quat rotation);
    bool IsClientOwner() const;
    /// How often it was put back here, by this client.
    int Respawns() const { return _respawns; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(respawnTransform); }

private:
    void OnCreate() override;
    void _ownerReceivedRespawnRequest(const relay::MessageInfo& info);
    void _respawnWasSuccessful(const relay::MessageInfo& info);

    Ref<SmoothSync> _smoothSync;
    Pose _respawnPoint;
    double _lastRespawnTime = -1;
    int _respawns = 0;
};

/// A physics ball that comes back from below the room to where it was placed. It stands as a root of its own.
scene::Node& AddRespawnableBall(scene::Node& sceneRoot, std::string name, int sceneViewId, Vec3 position);

}  // namespace atrium::objects
