#pragma once

#include "platform/base/Slot.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Makes a location usable, whatever its author left out: it sees to a session controller, the room's kill zones, a
/// spawn point and the workspace's wormholes.
class LocationConfig : public scene::Component {
public:
    /// Heights of the room's kill zones: one catches what falls out of the location, one what flies off.
    static constexpr float kKillZoneBelow = -100, kKillZoneAbove = 250;

    /// Adds one to a location that brings none. It goes with the scene.
    static void Setup(scene::Scene& location);
    /// Puts the loaded workspace's wormholes into a location. The module that builds portals provides it.
    static std::function<void(scene::Scene&)>& SpawnWormholes() { return Slot<WormholeSpawner>().spawn; }

private:
    struct WormholeSpawner {
        std::function<void(scene::Scene&)> spawn;
    };

    void OnStart() override { Run(_init()); }
    Task<> _init();
    /// The node of the session controller; empty when there is none.
    Task<Ref<scene::Node>> _setupSessionController();
    void _instantiateKillZone();
    void _setupVoiceRoom(scene::Node& controller);
    void _setupSpawnPoint();

    bool _killZoneInstantiated = false;
    /// The scene brought its own session controller, and a spawn manager.
    bool _hasSessionController = false;
    Ref<scene::Node> _sessionControllerObject;
    Ref<scene::Scene> _locationScene;
    Ref<scene::Node> _configGo;
};

}  // namespace atrium::lobby
