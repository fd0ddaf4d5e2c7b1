/*
 * Reads the physics presets and the material, rigidbody and additional settings from their
 * resource folders into tables and looks them up by id. The lookups go through _tables(), which
 * fills all four tables on its first call; InitializeOnStart makes that call early, so that a
 * later lookup need not wait for the loading. A lookup that finds nothing returns null, which the
 * caller has to check for. The records are shared and const, while the surfaces made here are new
 * objects on each call.
 */
#include "world/objects/presets/PhysicSuffixes.h"

#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"

namespace atrium::objects {

struct PhysicSuffixes::Tables {
    bool loaded = false;
    // Holds the same ids as the keys of `presets`, kept apart so that PresetIDs can return them by
    // reference.
    std::set<std::string> presetIds;
    std::map<std::string, std::shared_ptr<const PhysicPreset>, std::less<>> presets;
    std::map<std::string, std::shared_ptr<const PhysicMaterialSettings>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<const RigidbodySettings>, std::less<>> rigidbodies;
    std::map<std::string, std::shared_ptr<const AdditionalPhysicSettings>, std::less<>> additionals;
};

namespace {

/// Fills a table from a folder, in the order of the paths; the first of an id keeps it.
template <class T, class Map>
void LoadFolder(Map& table, std::string_view folder, std::string_view duplicate, std::set<std::string>* ids = nullptr) {
    for (const std::shared_ptr<T>& record : scene::LoadResources<T>(folder)) {
        if (!record) continue;
        // emplace leaves an existing entry alone, so a second record with the id "PHYS01" is
        // logged and dropped.
        if (!table.emplace(record->id, record).second) {
            Log::Warning("{}{}", duplicate, record->id);
            continue;
        }
        if (ids) ids->insert(record->id);
    }
}

template <class Map>
typename Map::mapped_type Find(const Map& table, std::string_view id) {
    // The tables compare with std::less<>, so a string_view is looked up without building a
    // string.
    const auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

}  // namespace

std::shared_ptr<physics::Surface> PhysicMaterialSettings::MakeSurface() const {
    return std::make_shared<physics::Surface>(
        physics::Surface{id, staticFriction, dynamicFriction, bounciness, frictionCombine, bounceCombine});
}

PhysicSuffixes::Tables& PhysicSuffixes::_tables() {
    Tables& tables = Slot<Tables>();
    if (tables.loaded) return tables;
    // Set before the folders are read: a lookup made during loading gets the tables as filled so
    // far instead of starting the loading again.
    tables.loaded = true;
    LoadFolder<PhysicPreset>(tables.presets, kPresetFolder,
                             "Duplicate physics preset ID detected: ", &tables.presetIds);
    LoadFolder<PhysicMaterialSettings>(tables.materials, kMaterialFolder, "Duplicate physics material ID detected: ");
    LoadFolder<RigidbodySettings>(tables.rigidbodies, kRigidbodyFolder, "Duplicate rigidbody setting ID detected: ");
    LoadFolder<AdditionalPhysicSettings>(tables.additionals, kAdditionalFolder,
                                         "Duplicate additional physics setting ID detected: ");
    return tables;
}

const std::set<std::string>& PhysicSuffixes::PresetIDs() {
    return _tables().presetIds;
}

std::shared_ptr<const PhysicPreset> PhysicSuffixes::ParsePhysicsPreset(std::string_view id) {
    if (id.empty()) return nullptr;
    auto preset = Find(_tables().presets, id);
    // Parts of ordinary model names arrive here too, so "Crate" is refused silently, while an
    // unknown "PHYS99", which looks like an id, is logged.
    if (!preset && id.find("PHYS") != std::string_view::npos) Log::Warning("Found no physics preset with ID '{}'.", id);
    return preset;
}

std::shared_ptr<const PhysicMaterialSettings> PhysicSuffixes::ParsePhysicMaterial(std::string_view id) {
    auto material = Find(_tables().materials, id);
    if (!material) Log::Warning("Found no physics material with ID '{}'.", id);
    return material;
}

std::shared_ptr<const RigidbodySettings> PhysicSuffixes::ParseRigidbodySettings(std::string_view id) {
    auto settings = Find(_tables().rigidbodies, id);
    if (!settings) Log::Warning("Found no rigidbody setting with ID '{}'.", id);
    return settings;
}

std::shared_ptr<const AdditionalPhysicSettings> PhysicSuffixes::ParseAdditionalPhysics(std::string_view id) {
    auto settings = Find(_tables().additionals, id);
    if (!settings) Log::Warning("Found no additional physic setting with ID '{}'.", id);
    return settings;
}

std::shared_ptr<physics::Surface> PhysicSuffixes::CreateDefaultPhysicMaterial() {
    return std::make_shared<physics::Surface>(
        physics::Surface{"DefaultMaterial", 0.5f, 0.5f, 0.5f, physics::Combine::Average, physics::Combine::Average});
}

void PhysicSuffixes::InitializeOnStart() {
    _tables();
}

}  // namespace atrium::objects
