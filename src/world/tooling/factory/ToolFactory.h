#pragma once

#include "world/tooling/ToolKinds.h"

namespace atrium::tooling {

/// Makes the fixed tools that a location has placeholders for, as far as the workspace wants them: the master makes
/// the networked ones for the room, and every client the others for itself.
class ToolFactory : public scene::Component {
public:
    static Ref<ToolFactory>& instance() { return Slot<Ref<ToolFactory>>(); }

    void RegisterSpawner(ToolSpawnerBase& spawner);

private:
    void OnCreate() override;
    Task<> _spawnLocal(ToolKinds::Fixed kind, Ref<ToolSpawnerBase> spawner);
};

}  // namespace atrium::tooling
