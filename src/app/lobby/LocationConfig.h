#pragma once

#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Makes a location usable, whatever its author left out: it sees to a session controller and a spawn point.
class LocationConfig : public scene::Component {
public:
    /// Adds one to a location that brings none. It goes with the scene.
    static void Setup(scene::Scene& location);

private:
    void OnStart() override;
    Task<> _setupSessionController();
    void _setupSpawnPoint();
};

}  // namespace atrium::lobby
