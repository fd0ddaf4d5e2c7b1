/*
 * Connects physics objects to this module through a table of hooks, so that they can use its
 * presets, handlers and helpers without naming the concrete types. A preset is found by key,
 * converted to plain settings, and its extra settings can then be turned into components on a
 * node.
 */
#include "world/objects/PhysicParts.h"

#include "world/objects/colliders/ConvexCollider.h"
#include "world/objects/colliders/IgnoreCollisionManager.h"
#include "world/objects/collision/CollisionHandlers.h"
#include "world/objects/components/KinematicFollower.h"
#include "world/objects/components/RigidbodyContainer.h"
#include "world/objects/components/StickySurface.h"
#include "world/objects/presets/PhysicManager.h"
#include "world/objects/presets/PhysicSuffixes.h"
#include "world/objects/presets/SuffixNameParser.h"

namespace atrium::objects {

// A group that the preset lacks stays unset in the result, so a reader can tell "not given" from a
// value of zero or false. The groups are filled by position: the order of the values must follow
// the fields of PhysicPresetSettings.
PhysicPresetSettings ToSettings(const PhysicPreset& preset) {
    PhysicPresetSettings settings{.id = preset.id};
    if (const auto& interaction = preset.physicInteraction)
        settings.physicInteraction = {interaction->isKinematic, interaction->useGravity};
    if (const auto& material = preset.physicMaterialSettings)
        settings.physicMaterialSettings = {*material->MakeSurface(), material->density, material->damping,
                                           material->angularDamping, material->isConvex};
    if (const auto& rigidbody = preset.rigidbodySettings)
        settings.rigidbodySettings = {rigidbody->interpolation, rigidbody->collisionDetectionMode};
    if (const auto& additional = preset.additionalSettings)
        settings.additionalSettings = {additional->isSticky, additional->isMoving, additional->floating,
                                       additional->isContainer};
    return settings;
}

// Only adds: a component left by an earlier preset stays, even when the new settings do not ask
// for it.
void AddAdditionalComponents(scene::Node& top, const PhysicPresetSettings::Additional& settings) {
    // Looked for where they are added: a preset applied again adds nothing twice.
    if (settings.isMoving && !top.Get<AddConstantForce>()) {
        auto& drift = top.Add<AddConstantForce>();
        // A factor of 0 leaves the component's own default. An AddConstantForce that was already
        // there keeps its factor as well.
        if (settings.floating != 0) drift.SetFloatingFactor(settings.floating);
    }
    if (settings.isSticky && !top.Get<StickySurface>()) top.Add<StickySurface>().SetEnabled(true);
    if (settings.isContainer && !top.Get<RigidbodyContainer>()) top.Add<RigidbodyContainer>();
}

// Plain assignments, so a second call puts the same hooks in place again.
void InstallPhysicCompanions() {
    PhysicCompanions& hooks = PhysicCompanions::Current();
    // The return type is spelled out because the two returns, nullopt and settings, would not
    // deduce to one type.
    hooks.parsePhysicsPreset = [](std::string_view key) -> std::optional<PhysicPresetSettings> {
        const auto preset = PhysicSuffixes::ParsePhysicsPreset(key);
        if (!preset) return std::nullopt;
        return ToSettings(*preset);
    };
    // A name without a preset gives an empty id, not an error.
    hooks.presetIdFromName = [](const std::string& name) {
        const auto preset = PresetOfName(name);
        return preset ? preset->id : std::string();
    };
    // Asked anew at each call, so a setting changed after the installation is still seen.
    hooks.autoEnablePhysics = [] { return PhysicManager::AutoEnablePhysics(); };
    hooks.makeCollisionHandler = [](PhysicObject& object) { return MakeCollisionHandler(object); };
    hooks.makeIgnoreCollisions = [](scene::Node& root) -> std::unique_ptr<IIgnoreCollisions> {
        return std::make_unique<IgnoreCollisionManager>(root);
    };
    hooks.makeKinematicFollower = [](scene::Node& root) -> std::unique_ptr<IKinematicFollower> {
        return std::make_unique<KinematicFollower>(root);
    };
    // Unlike the two hooks above, which give the caller an object to own, this one puts a
    // component on a child node and returns a reference to it.
    hooks.addConvexHelper = [](scene::Node& parent) -> Ref<IConvexHelper> {
        return parent.AddChild("ConvexColliderHelper").Add<ConvexCollider>();
    };
    hooks.addAdditionalComponents = AddAdditionalComponents;
}

}  // namespace atrium::objects
