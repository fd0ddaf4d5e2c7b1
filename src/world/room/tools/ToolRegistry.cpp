#include "world/room/tools/ToolRegistry.h"

#include "platform/scene/Scenes.h"
#include "world/room/Connection.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::room {

void ToolRegistry::RegisterToolInstance(ToolInstance& tool) {
    auto& tools = Slot<ToolRegistry>()._tools;
    scene::Node& node = tool.GetNode();
    const auto isTaken = [&](int id) {
        const auto found = tools.find(id);
        return found != tools.end() && found->second && found->second != &node;
    };
    // An id held by a tool that is gone, or by this one, stays; another living tool keeps its own.
    if (tool.HasId() && tools.contains(tool.toolInstanceId)) {
        Log::Warning("ID already registered: {}", tool.toolInstanceId);
        if (isTaken(tool.toolInstanceId)) tool.toolInstanceId = 0;
    }
    // The node's own id, unless a restored tool already carries it.
    if (!tool.HasId()) {
        int id = node.Id();
        while (id == 0 || id == -1 || isTaken(id)) ++id;
        tool.toolInstanceId = id;
    }
    tools[tool.toolInstanceId] = node;
}

void ToolRegistry::UnregisterToolInstance(const ToolInstance& tool) {
    auto& tools = Slot<ToolRegistry>()._tools;
    const auto found = tools.find(tool.toolInstanceId);
    if (found != tools.end() && found->second == &tool.GetNode()) tools.erase(found);
}

void ToolRegistry::Clear() {
    Slot<ToolRegistry>()._tools.clear();
}

Ref<scene::Node> ToolRegistry::FindToolInstance(int instanceId) {
    if (!Connection::IsConnected()) {
        for (const Ref<ToolInstance>& tool : scene::FindAll<ToolInstance>()) {
            if (tool->toolInstanceId == instanceId) return tool->GetNode();
        }
    }
    const auto& tools = Slot<ToolRegistry>()._tools;
    const auto found = tools.find(instanceId);
    return found == tools.end() ? nullptr : found->second;
}

}  // namespace atrium::room
