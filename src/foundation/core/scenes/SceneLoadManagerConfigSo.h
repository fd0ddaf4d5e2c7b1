#pragma once

#include "platform/base/Fields.h"

namespace atrium::core {

struct SceneLoadManagerConfigObject {
    std::string name;
    /// Only a forced unload takes it away.
    bool persistent = false;
    bool loadOnStart = false;
    /// Loaded before this one.
    std::vector<std::string> dependentScenes;
    /// Unloaded when this one is asked for.
    std::vector<std::string> scenesToUnload;
    ATRIUM_RECORD(name, persistent, loadOnStart, dependentScenes, scenesToUnload)
};

/// The scenes that a `SceneLoadManager` may handle.
struct SceneLoadManagerConfigSo {
    std::vector<SceneLoadManagerConfigObject> scenes;
    ATRIUM_RECORD(scenes)
};

}  // namespace atrium::core
