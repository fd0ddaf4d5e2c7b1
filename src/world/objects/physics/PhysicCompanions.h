#pragma once

#include <functional>
#include <memory>

#include "foundation/view/scaling/BoxColliderCounterScaler.h"
#include "platform/physics/Body.h"
#include "platform/physics/Listeners.h"
#include "platform/physics/Surface.h"

// What a physics object asks of the parts around it: the sweeps, the collision handlers, the filters, the presets,
// the snapping and the spawned 3D models. Each is found on the object's nodes or made by a hook of
// `PhysicCompanions`; an object goes without a part that is absent.
namespace atrium::objects {

class PhysicObject;
struct PhysicObjectData;

/// The sweep that takes the ownership of physics objects in the path of one that this client moves.
class IPreCollisionCheck {
public:
    virtual ~IPreCollisionCheck() = default;
    virtual void SetGrabbed(bool grabbed) = 0;
    virtual void StartKinematicCheck() = 0;
    virtual void StopKinematicCheck() = 0;
    virtual void StartNonKinematicCheck() = 0;
    virtual void StopNonKinematicCheck() = 0;
    /// Half the size of the box that it sweeps.
    virtual void SetBoundExtents(Vec3 extents) = 0;
};

/// Turns a contact of two physics objects into one velocity change for all clients.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual bool ShouldHandleCollision(PhysicObject& own, const physics::Contact& contact) = 0;
    /// The handler of the higher priority of the two objects processes the contact.
    virtual int GetPriority() const = 0;
    virtual void ProcessCollision(PhysicObject& own, const physics::Contact& contact) = 0;
    virtual void MarkCollisionAsProcessed() = 0;
};

/// Pairs of colliders of one object and of others that ignore each other for a while.
class IIgnoreCollisions {
public:
    virtual ~IIgnoreCollisions() = default;
    virtual void StartIgnoreCollision(scene::Node& otherRoot) = 0;
    virtual void StopAllIgnoredCollisions() = 0;
    virtual bool IsIgnoringAny() const = 0;
};

/// Moves an object that a hand carries kinematically.
class IKinematicFollower {
public:
    virtual ~IKinematicFollower() = default;
    virtual void StartFollowing(scene::Node& hand) = 0;
    virtual void StopFollowing() = 0;
};

/// The convex collider that a 3D model gets while it is held with physics off.
class IConvexHelper {
public:
    virtual ~IConvexHelper() = default;
    /// From the meshes below `source`; false when there are none.
    virtual bool TryCreateCollider(scene::Node& source) = 0;
    virtual void SetColliderEnabled(bool enabled) = 0;
    virtual scene::Node& HelperNode() = 0;
};

/// A centre of mass that the object's author placed.
class ICenterOfMass {
public:
    virtual ~ICenterOfMass() = default;
    virtual void StartInitialization(PhysicObjectData& data) = 0;
    virtual void UpdateCenterOfMass() = 0;
};

/// The box of an object in its own units, which snapping and the mass read.
class IDynamicBounds {
public:
    virtual ~IDynamicBounds() = default;
    /// In the world; with the parents' scales or without.
    virtual Bounds GetBounds(bool includeParentScale) const = 0;
};

/// Marks a racket: it is not speed-capped, and handles its contacts itself.
class IRacket {
public:
    virtual ~IRacket() = default;
};

/// A spawned 3D model, whose model is loaded after the object exists.
class IThreeDItem : public view::IRescalable {
public:
    virtual ~IThreeDItem() = default;
    virtual bool IsInstantiated() const = 0;
    /// When the model has been spawned, after the item has called `SetObjectAsRoot` and `CheckNameForPhysicPreset`.
    virtual Event<>& Instantiated() = 0;
    /// Before the user rescales it; `ScaleChanged` comes after.
    virtual Event<>& ScaleChanging() = 0;
    /// The loaded model, whose name may carry suffixes; empty before it is there.
    virtual Ref<scene::Node> SpawnedAsset() const = 0;
};

/// Snapping as a physics object sees it.
class ISnappable {
public:
    virtual ~ISnappable() = default;
    virtual Event<Ref<scene::Node>>& SnappedToTransform() = 0;
    virtual Event<Ref<scene::Node>>& UnsnappedFromTransform() = 0;
    /// Raised when the object settles on a snap, on a target or where it stands.
    virtual Event<>& Snapped() = 0;
    /// Snapped, and no hand here holds it.
    virtual bool IsSnappedDown() const = 0;
};

/// A snappable 3D model, which may be kept kinematic while held.
class IThreeDSnappable {
public:
    virtual ~IThreeDSnappable() = default;
    virtual bool IsSnappingEnabled() const = 0;
    virtual void DisableSnapping() = 0;
    virtual void SetKinematicFollower(IKinematicFollower* follower) = 0;
};

/// Something that lines its object up with surfaces, off for simulated objects.
class IAlignable {
public:
    virtual ~IAlignable() = default;
    virtual void DisableAlignment() = 0;
};

/// A physics preset as objects read it; each group may be absent.
struct PhysicPresetSettings {
    struct Interaction {
        bool isKinematic = true;
        bool useGravity = true;
    };
    struct Material {
        physics::Surface surface;
        float density = 0;
        float damping = 0;
        float angularDamping = 0.05f;
        bool isConvex = false;
    };
    struct Rigidbody {
        physics::Interpolation interpolation = physics::Interpolation::None;
        physics::Detection detection = physics::Detection::Discrete;
    };
    struct Additional {
        bool isSticky = false;
        bool isMoving = false;
        float floating = 0;
        bool isContainer = false;
    };

    std::string id;
    std::optional<Interaction> physicInteraction;
    std::optional<Material> physicMaterialSettings;
    std::optional<Rigidbody> rigidbodySettings;
    std::optional<Additional> additionalSettings;
};

/// The hooks that the physics parts fill when they are registered.
struct PhysicCompanions {
    static PhysicCompanions& Current() { return Slot<PhysicCompanions>(); }

    /// The preset of that id, or nothing.
    std::function<std::optional<PhysicPresetSettings>(std::string_view key)> parsePhysicsPreset;
    /// The id of the preset that a model's name names, or empty.
    std::function<std::string(const std::string& name)> presetIdFromName;
    /// Whether new physics objects start with physics on.
    std::function<bool()> autoEnablePhysics;
    std::function<std::unique_ptr<ICollisionHandler>(PhysicObject& object)> makeCollisionHandler;
    std::function<std::unique_ptr<IIgnoreCollisions>(scene::Node& root)> makeIgnoreCollisions;
    std::function<std::unique_ptr<IKinematicFollower>(scene::Node& root)> makeKinematicFollower;
    /// Adds a convex helper to a new child of `parent`.
    std::function<Ref<IConvexHelper>(scene::Node& parent)> addConvexHelper;
    /// Adds what the preset's extra settings ask for to `top`, unless it is there already.
    std::function<void(scene::Node& top, const PhysicPresetSettings::Additional& settings)> addAdditionalComponents;
};

}  // namespace atrium::objects
