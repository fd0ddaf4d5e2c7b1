#pragma once

#include "platform/base/Event.h"
#include "platform/relay/Views.h"

namespace atrium::room {

/// The cache of templates that objects are spawned from. All but `Reset` act only on the default pool.
struct CustomPoolManager {
    static bool HasPrefab(const std::string& name);
    /// Under the template's own name, which may be added once; `name` is not used.
    static void AddPrefab(const std::string& name, const scene::Template& source);
    static void AddPrefabs(const std::vector<scene::Template>& sources);
    static void RemovePrefab(const std::string& name);
    /// Installs a default pool with an empty cache.
    static void Reset();
};

/// A pool that keeps what it has found, and lets the 3D catalogue fetch an entry of the same name meanwhile.
class CustomPool : public relay::TemplatePool {
public:
    Event<const std::string&> OnLookUp;

    scene::Template Find(const std::string& name) override;
};

}  // namespace atrium::room
