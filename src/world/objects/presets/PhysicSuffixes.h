#pragma once

#include <map>
#include <set>

#include "world/objects/presets/PhysicPreset.h"

namespace atrium::objects {

/// The presets and their parts, by id, from the folders "Physic Presets", "Physic Materials", "Rigidbody Settings"
/// and "Additional Physic Settings". They are loaded once per app, at the first use or when the first scene has
/// loaded; ids are compared exactly.
class PhysicSuffixes {
public:
    static constexpr const char* kPresetFolder = "Physic Presets";
    static constexpr const char* kMaterialFolder = "Physic Materials";
    static constexpr const char* kRigidbodyFolder = "Rigidbody Settings";
    static constexpr const char* kAdditionalFolder = "Additional Physic Settings";

    static const std::set<std::string>& PresetIDs();

    /// Null for an empty or unknown id; an unknown one that contains "PHYS" is warned about.
    static std::shared_ptr<const PhysicPreset> ParsePhysicsPreset(std::string_view id);
    // These warn of every id they do not know, the empty one included.
    static std::shared_ptr<const PhysicMaterialSettings> ParsePhysicMaterial(std::string_view id);
    static std::shared_ptr<const RigidbodySettings> ParseRigidbodySettings(std::string_view id);
    static std::shared_ptr<const AdditionalPhysicSettings> ParseAdditionalPhysics(std::string_view id);

    /// A new surface on every call: "DefaultMaterial", bouncing and gripping by half.
    static std::shared_ptr<physics::Surface> CreateDefaultPhysicMaterial();

    /// Loads the tables unless that has happened already.
    static void InitializeOnStart();

private:
    struct Tables;
    static Tables& _tables();
};

}  // namespace atrium::objects
