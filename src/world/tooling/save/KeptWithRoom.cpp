/*
 * Carries the configuration of marked tools into the room's saved `ToolConfig` and back. `Save`
 * gathers it from the live components, and `OnCreate` looks up the entry with its own tool id and
 * hands it to the `IToolConfig` beside it. The tool id is the only link between the two, so it has
 * to be the same in the next session.
 */
#include "world/tooling/save/KeptWithRoom.h"

#include "foundation/model/saved/ToolConfig.h"
#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "world/room/tools/IToolConfig.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::tooling {

void KeptWithRoom::Save(model::ToolConfig& config) {
    std::vector<model::PlacedToolConfig> kept;
    for (const Ref<KeptWithRoom>& marked : scene::FindAll<KeptWithRoom>()) {
        const auto tool = marked->Get<room::ToolInstance>();
        const auto configurable = marked->Get<room::IToolConfig>();
        // Without a positive id the entry could not be matched to its tool later, so such a tool
        // is left out.
        if (!tool || !configurable || tool->toolInstanceId <= 0) continue;
        if (Value saved = configurable->GetConfig(); saved.Is(Value::Kind::Array))
            kept.push_back({tool->toolInstanceId, std::move(saved)});
    }
    // The list is replaced as a whole, so entries of tools that are no longer found disappear with
    // this save.
    config.placedToolConfigs = std::move(kept);
}

void KeptWithRoom::OnCreate() {
    // Whoever opens the room finds it saved; whoever joins a running session gets the tool's state from the room.
    if (!relay::Client::Current().IsMaster()) return;
    const auto& saved = session::SessionManager::Current().ToolConfig;
    const auto tool = Get<room::ToolInstance>();
    const auto configurable = Get<room::IToolConfig>();
    if (!saved || !saved->placedToolConfigs || !tool || !configurable) return;
    for (const model::PlacedToolConfig& entry : *saved->placedToolConfigs) {
        // The first entry that fits is used and ends the search.
        if (entry.toolInstanceId == tool->toolInstanceId && entry.config.Is(Value::Kind::Array))
            return configurable->SetConfig(entry.config.AsArray());
    }
}

}  // namespace atrium::tooling
