/*
 * Decides, for a spawner that registers itself, whether its fixed tool is made at all and who
 * makes it. `RegisterSpawner` looks up the kind, drops what the workspace's configuration has
 * switched off, and then takes one of two paths. A networked kind in a room goes through the relay
 * and only on the master, and anything else becomes a node on this client one frame later. The
 * factory keeps no list of spawners, so each registration is settled once, by the state of the
 * client and the configuration at that moment.
 */
#include "world/tooling/factory/ToolFactory.h"

#include "foundation/session/Workspace.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/factory/Spawners.h"

namespace atrium::tooling {

namespace {

// Kinds without a case of their own are wanted whatever the configuration says. Those with one
// need a loaded configuration: without it `flag` gives false and they are not made.
bool IsWanted(FixedTool kind) {
    using Config = model::WorkspaceConfigObject;
    const auto flag = [](bool Config::* field) {
        const auto& config = session::Workspace::Loaded().Config;
        return config && *config.*field;
    };
    switch (kind) {
        case FixedTool::toolBox: return flag(&Config::toolBoxes);
        case FixedTool::musicStation:
        case FixedTool::musicStationDouble: return flag(&Config::musicStation);
        case FixedTool::bin: return flag(&Config::garbageBins);
        case FixedTool::chair: return flag(&Config::chairs);
        case FixedTool::ladder: return flag(&Config::ladders);
        case FixedTool::weatherStation: return flag(&Config::weatherStation);
        case FixedTool::woolknot: return flag(&Config::woolKnot);
        case FixedTool::workspacePoster: return flag(&Config::workspacePoster);
        case FixedTool::gameBasketball: return flag(&Config::games);
        default: return true;
    }
}

// The relay is given the source by name, not the template itself. Its data stays empty except for
// bins, chairs and ladders, whose tool id travels as the fifth entry, behind four null ones.
void SpawnForRoom(const scene::Template& source, const ToolSpawnerBase& spawner) {
    const FixedTool kind = spawner.Kind();
    Value::Array data;
    if (kind == FixedTool::bin || kind == FixedTool::chair || kind == FixedTool::ladder) {
        // A placeholder's id is the same in every session, so what hangs on its tool finds it again.
        const int id = spawner.GetNode().Id();
        if (room::ToolRegistry::FindToolInstance(id)) return;
        data = {{}, {}, {}, {}, ToJson(room::ToolInstance::ToolInstanceObject{.tid = id})};
    }
    Log::Info("Spawning Networked Tool {} : {}", source.name, FormatVector(spawner.GetPose().position));
    relay::Views::Current().SpawnForRoom(source.name, spawner.GetPose(), std::move(data));
}

}  // namespace

void ToolFactory::OnCreate() {
    // A second factory removes itself and leaves the registered one in place.
    if (instance()) return Destroy();
    instance() = this;
}

void ToolFactory::RegisterSpawner(ToolSpawnerBase& spawner) {
    const ToolKinds::Fixed kind = ToolKinds::Current().Find(spawner.Kind());
    if (!kind.source || !IsWanted(spawner.Kind())) return;
    const relay::Client& client = relay::Client::Current();
    if (!client.InRoom() || !ToolKinds::Current().IsNetworked(kind.source)) {
        _spawnLocal(kind, spawner);
    } else if (client.IsMaster()) {
        // A client that is not the master makes nothing here, as a copy of its own would stand
        // beside the room's tool.
        SpawnForRoom(kind.source, spawner);
    }
}

// Both parameters are held by value because the coroutine goes on after `RegisterSpawner` has
// returned.
Task<> ToolFactory::_spawnLocal(ToolKinds::Fixed kind, Ref<ToolSpawnerBase> spawner) {
    co_await NextFrame();
    // The spawner may have been destroyed during the frame's wait, so the reference is tested
    // again before its pose is read.
    if (!spawner) co_return;
    Log::Info("Spawning Local Tool immediate {} : {}", kind.source.name, FormatVector(spawner->GetPose().position));
    scene::Node& tool = scene::Instantiate(kind.source, {.pose = spawner->GetPose()});
    spawner->ConfigureTools({tool});
    if (kind.configure) kind.configure(*spawner, tool);
    // The name is set last, after both configuring steps. A source named Lamp on the placeholder
    // with id 12 gives "Lamp - 12".
    tool.name = fmt::format("{} - {}", kind.source.name, spawner->GetNode().Id());
}

}  // namespace atrium::tooling
