#pragma once

#include <memory>
#include <string>

#include "platform/physics/Body.h"
#include "platform/physics/Surface.h"

// The records that say how a physics object behaves. They ship in the app's resources, in four folders, and are
// shared and read-only once loaded.
namespace atrium::objects {

/// The physics material of an object, with the density and damping that its size scales.
struct PhysicMaterialSettings {
    std::string id;
    std::string name;
    /// Mesh colliders of an object that is not simulated are made convex.
    bool isConvex = false;
    /// Kilograms per cubic metre of the object's bounds.
    float density = 1;
    float damping = 0;
    float angularDamping = 0.05f;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
    physics::Combine frictionCombine = physics::Combine::Average;
    physics::Combine bounceCombine = physics::Combine::Average;
    ATRIUM_RECORD(id, name, isConvex, density, damping, angularDamping, dynamicFriction, staticFriction, bounciness,
                  frictionCombine, bounceCombine)

    /// A surface of these values, for the object's colliders.
    std::shared_ptr<physics::Surface> MakeSurface() const;
};

struct PhysicInteraction {
    /// The state an object takes while physics is on but it is not simulated yet.
    bool isKinematic = true;
    bool useGravity = true;
    ATRIUM_RECORD(isKinematic, useGravity)
};

struct RigidbodySettings {
    std::string id;
    std::string name;
    physics::Interpolation interpolation = physics::Interpolation::None;
    physics::Detection collisionDetectionMode = physics::Detection::Discrete;
    ATRIUM_RECORD(id, name, interpolation, collisionDetectionMode)
};

/// Extra behaviours, each added once to the object's root.
struct AdditionalPhysicSettings {
    std::string id;
    std::string name;
    /// Adds a constant drift.
    bool isMoving = false;
    /// Adds a surface that sticks to what it touches.
    bool isSticky = false;
    /// The drift's upward step per frame, when not 0.
    float floating = 0;
    /// Carries what lies in it along on the user's turns and jumps.
    bool isContainer = false;
    ATRIUM_RECORD(id, name, isMoving, isSticky, floating, isContainer)
};

/// What an object names in its name. An empty part is left as it is on the object.
struct PhysicPreset {
    std::string id;
    std::string name;
    std::shared_ptr<const PhysicMaterialSettings> physicMaterialSettings;
    std::shared_ptr<const PhysicInteraction> physicInteraction;
    std::shared_ptr<const RigidbodySettings> rigidbodySettings;
    std::shared_ptr<const AdditionalPhysicSettings> additionalSettings;
};

}  // namespace atrium::objects
