#pragma once

#include <map>

#include "platform/scene/Node.h"

namespace atrium::room {

class ToolInstance;

/// The room's tools by their instance ids.
class ToolRegistry {
public:
    /// A tool without an id, or with that of another living tool, gets its node's, or the next that no living tool
    /// holds.
    static void RegisterToolInstance(ToolInstance& tool);
    static void UnregisterToolInstance(const ToolInstance& tool);
    /// Offline, it also finds tools that never registered.
    static Ref<scene::Node> FindToolInstance(int instanceId);
    /// Forgets every tool, when the room's tool manager ends.
    static void Clear();

private:
    std::map<int, Ref<scene::Node>> _tools;
};

}  // namespace atrium::room
