/*
 * Builds the preset records in memory and registers them as resources under folder and id.
 * Materials, rigid body settings and extra behaviours are made first, because each preset then
 * holds pointers to the ones it combines. Presets that name the same part share one record, so
 * changing a value here changes it for all of them.
 */
#include "world/objects/presets/PhysicPresets.h"

#include "platform/scene/Resources.h"
#include "world/objects/presets/PhysicSuffixes.h"

namespace atrium::objects {

namespace {

using physics::Combine;

// The loader captures the shared pointer, so each load hands out the same record instead of a new
// one. The pointer is also returned, for presets to refer to.
template <class T>
std::shared_ptr<T> Register(std::string_view folder, T record) {
    auto shared = std::make_shared<T>(std::move(record));
    // The id is read from the shared copy, since the record passed in has been moved from. A
    // material with id PHYSMAT01 ends up at the material folder, a slash and PHYSMAT01.
    scene::RegisterResource<T>(std::string(folder) + "/" + shared->id, [shared] { return shared; });
    return shared;
}

// Narrows the result to a pointer to const, so presets cannot change a material they share.
std::shared_ptr<const PhysicMaterialSettings> Material(PhysicMaterialSettings settings) {
    return Register(PhysicSuffixes::kMaterialFolder, std::move(settings));
}

}  // namespace

void RegisterPhysicPresets() {
    // The two values are isKinematic and useGravity, in that order. Interactions have no id and
    // are not registered, so they are reached through their presets alone.
    const auto simulated = std::make_shared<PhysicInteraction>(PhysicInteraction{false, true});
    const auto held = std::make_shared<PhysicInteraction>(PhysicInteraction{true, true});
    // Simulated like the first, but without gravity, so that a drift is not overcome by falling.
    const auto weightless = std::make_shared<PhysicInteraction>(PhysicInteraction{false, false});

    // Maximum keeps the bounce whatever the object hits: against iron's 0.05 the result is 0.85,
    // where the average would be 0.45.
    const auto rubber = Material({.id = "PHYSMAT01",
                                  .name = "Rubber",
                                  .density = 150,
                                  .damping = 0.05f,
                                  .angularDamping = 0.05f,
                                  .dynamicFriction = 0.4f,
                                  .staticFriction = 0.5f,
                                  .bounciness = 0.85f,
                                  .bounceCombine = Combine::Maximum});
    // Density counts for the whole bounds, not the mesh's own volume: bounds of 0.2 m a side hold
    // 0.008 cubic metres, which is 62.4 kg at 7800 but 1.2 kg for rubber at 150.
    const auto iron = Material({.id = "PHYSMAT02",
                                .name = "Iron",
                                .density = 7800,
                                .damping = 0.1f,
                                .angularDamping = 0.2f,
                                .dynamicFriction = 0.5f,
                                .staticFriction = 0.7f,
                                .bounciness = 0.05f});
    // The convex flag acts only on objects that are not simulated, so it takes effect through the
    // held interaction below. With a simulated one it would do nothing.
    const auto plastic = Material({.id = "PHYSMAT03",
                                   .name = "Hard plastic",
                                   .isConvex = true,
                                   .density = 900,
                                   .damping = 0.2f,
                                   .angularDamping = 0.2f,
                                   .dynamicFriction = 0.4f,
                                   .staticFriction = 0.5f,
                                   .bounciness = 0.2f});
    // Bounciness stays at its default of 0, and Minimum holds the result there. Maximum keeps the
    // friction at 1 against wood's 0.5, where the average would give 0.75.
    const auto gum = Material({.id = "PHYSMAT04",
                               .name = "Gum",
                               .density = 600,
                               .damping = 0.5f,
                               .angularDamping = 0.5f,
                               .dynamicFriction = 1,
                               .staticFriction = 1,
                               .frictionCombine = Combine::Maximum,
                               .bounceCombine = Combine::Minimum});
    // The strongest damping of the six materials, which makes pushes and spins die away soonest.
    const auto foam = Material({.id = "PHYSMAT05",
                                .name = "Foam",
                                .density = 30,
                                .damping = 1,
                                .angularDamping = 1,
                                .dynamicFriction = 0.6f,
                                .staticFriction = 0.6f,
                                .bounciness = 0.1f});
    const auto wood = Material({.id = "PHYSMAT06",
                                .name = "Wood",
                                .density = 500,
                                .damping = 0.2f,
                                .angularDamping = 0.3f,
                                .dynamicFriction = 0.5f,
                                .staticFriction = 0.6f,
                                .bounciness = 0.1f});

    // Continuous detection keeps a fast body from passing through thin colliders between two
    // steps, which matters for the bouncy preset.
    const auto fast = Register(PhysicSuffixes::kRigidbodyFolder,
                               RigidbodySettings{"PHYSRB01", "Fast and smooth", physics::Interpolation::Interpolate,
                                                 physics::Detection::ContinuousDynamic});
    const auto plain = Register(
        PhysicSuffixes::kRigidbodyFolder,
        RigidbodySettings{"PHYSRB02", "Plain", physics::Interpolation::Interpolate, physics::Detection::Discrete});

    const auto sticky = Register(PhysicSuffixes::kAdditionalFolder,
                                 AdditionalPhysicSettings{.id = "PHYSADD01", .name = "Sticky", .isSticky = true});
    // The upward step is per frame, so it adds up with the frame rate: 60 frames make 0.06.
    const auto floating =
        Register(PhysicSuffixes::kAdditionalFolder,
                 AdditionalPhysicSettings{.id = "PHYSADD02", .name = "Floating", .isMoving = true, .floating = 0.001f});
    const auto container =
        Register(PhysicSuffixes::kAdditionalFolder,
                 AdditionalPhysicSettings{.id = "PHYSADD03", .name = "Container", .isContainer = true});

    // The lambda may share its name with the preset namespace, because a name before a double
    // colon is looked up among namespaces and types only. A null last argument means no extra
    // behaviour.
    const auto preset = [](const char* id, std::string name, auto material, auto interaction, auto rigidbody,
                           std::shared_ptr<const AdditionalPhysicSettings> additional) {
        Register(PhysicSuffixes::kPresetFolder,
                 PhysicPreset{id, std::move(name), material, interaction, rigidbody, std::move(additional)});
    };
    preset(preset::kBouncy, "Bouncy", rubber, simulated, fast, nullptr);
    preset(preset::kHeavy, "Heavy", iron, simulated, plain, nullptr);
    // The one preset that is not simulated; its gravity flag is on but does not move a kinematic
    // body.
    preset(preset::kKinematicConvex, "Kinematic convex", plastic, held, plain, nullptr);
    preset(preset::kSticky, "Sticky", gum, simulated, plain, sticky);
    preset(preset::kFloating, "Floating", foam, weightless, plain, floating);
    preset(preset::kContainer, "Container", wood, simulated, plain, container);
}

}  // namespace atrium::objects
