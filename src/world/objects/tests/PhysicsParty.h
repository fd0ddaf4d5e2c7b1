/*
 * Puts two guests into one room and gives tests a short way to spawn a ball and reach each guest's
 * own copy of it. Furnish registers widgets and objects, fills the current PhysicCompanions with
 * functions that turn a name into a preset, and lays the floor. A name goes through
 * presetIdFromName first, and the id that comes out goes to parsePhysicsPreset.
 */
#pragma once

#include "platform/physics/Colliders.h"
#include "platform/relay/Views.h"
#include "world/objects/Register.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/room/tests/Party.h"
#include "world/widgets/Register.h"

namespace atrium::objects::test {

using namespace std::chrono_literals;

/// The bouncy preset, as the presets module would give it.
inline PhysicPresetSettings Bouncy() {
    PhysicPresetSettings preset{.id = "PHYS01"};
    preset.physicInteraction = PhysicPresetSettings::Interaction{.isKinematic = false, .useGravity = true};
    preset.physicMaterialSettings = PhysicPresetSettings::Material{
        .surface = {.name = "Bouncy", .bounciness = 0.8f}, .density = 1000, .damping = 0.1f};
    return preset;
}

/// Two or more apps in a room with a floor, physics objects, and a preset that names can carry.
class PhysicsParty : public atrium::test::Party {
protected:
    void Furnish() override {
        widgets::Register();
        Register();
        auto& companions = PhysicCompanions::Current();
        companions.parsePhysicsPreset = [](std::string_view key) -> std::optional<PhysicPresetSettings> {
            if (key == "PHYS01") return Bouncy();
            return std::nullopt;
        };
        // Takes what follows the last underscore: "Ball_PHYS01" gives "PHYS01", while "Ball" gives
        // an empty id, for which the parser above returns nullopt.
        companions.presetIdFromName = [](const std::string& name) {
            const size_t cut = name.rfind('_');
            return cut == std::string::npos ? std::string() : name.substr(cut + 1);
        };
        companions.autoEnablePhysics = [] { return true; };
        scene::Node& floor = scene::Node::Create("Floor");
        floor.SetPosition({0, -0.5f, 0});
        physics::AddBoxCollider(floor, {40, 1, 40});
    }

    /// The ball's view id.
    int SpawnBall(Guest& guest, Vec3 position = {0, 1, 0}) { return Spawn(guest, kPhysicsBallTemplate, position); }
    PhysicObject& BallOf(Guest& guest, int id) { return guest.At<PhysicObject>(id); }

    // Members are initialised in declaration order, so a joins before b; swapping these lines
    // would swap who enters first.
    Guest& a = Join();
    Guest& b = Join();
};

}  // namespace atrium::objects::test
