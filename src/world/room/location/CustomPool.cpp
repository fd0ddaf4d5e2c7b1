/*
 * Manages the cache of templates that objects are spawned from, and offers a pool that remembers
 * its finds. The static functions edit the cache of the installed pool, while `CustomPool` fills
 * its own during lookups.
 */
#include "world/room/location/CustomPool.h"

namespace atrium::room {

namespace {

/// Null while another kind of pool is installed.
relay::TemplatePool* DefaultPool() {
    relay::TemplatePool* pool = relay::Views::Current().templates.get();
    // The exact type is compared, so a derived pool such as `CustomPool` is left alone too.
    return pool && typeid(*pool) == typeid(relay::TemplatePool) ? pool : nullptr;
}

}  // namespace

bool CustomPoolManager::HasPrefab(const std::string& name) {
    return DefaultPool() && DefaultPool()->cache.contains(name);
}

void CustomPoolManager::AddPrefab(const std::string&, const scene::Template& source) {
    // `emplace` keeps an existing entry, so the first template of a name wins until it is removed.
    if (DefaultPool() && source && !source.name.empty()) DefaultPool()->cache.emplace(source.name, source);
}

void CustomPoolManager::AddPrefabs(const std::vector<scene::Template>& sources) {
    for (const scene::Template& source : sources) AddPrefab(source.name, source);
}

void CustomPoolManager::RemovePrefab(const std::string& name) {
    if (DefaultPool()) DefaultPool()->cache.erase(name);
}

void CustomPoolManager::Reset() {
    relay::Views::Current().templates = std::make_shared<relay::TemplatePool>();
}

scene::Template CustomPool::Find(const std::string& name) {
    OnLookUp(name);
    const scene::Template found = TemplatePool::Find(name);
    if (!found) {
        Log::Error("The template \"{}\" could not be loaded from the resources", name);
        return {};
    }
    // Only finds are cached; a name that failed is looked up again next time.
    return cache[name] = found;
}

}  // namespace atrium::room
