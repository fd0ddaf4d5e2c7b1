#pragma once

#include "platform/physics/Queries.h"

namespace atrium::physics {

namespace detail {
class Rigid;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
/// How the node is shown between two physics steps.
enum class Interpolation { None, Interpolate, Extrapolate };
/// All but `Discrete` keep a fast body from passing through thin things.
enum class Detection { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// World axes along or about which a body does not move.
namespace freeze {
inline constexpr int kNone = 0, kPositionX = 2, kPositionY = 4, kPositionZ = 8, kPosition = 14;
inline constexpr int kRotationX = 16, kRotationY = 32, kRotationZ = 64, kRotation = 112, kAll = 126;
}  // namespace freeze

/// Makes one rigid body of the colliders at and below its node. Writing the node's transform teleports it.
/// Angular velocities are in radians a second. Values that are not finite are refused with an error.
class Body final : public scene::Component {
public:
    Body();
    ~Body() override;

    // These are read in every step.
    float mass = 1;
    /// Each step multiplies the velocity by clamp(1 - damping * dt), after gravity and forces.
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool useGravity = true;
    float maxLinearVelocity = 1e16f;
    float maxAngularVelocity = 7;
    float maxDepenetrationVelocity = 10;
    /// The kinetic energy per kilogram under which it falls asleep.
    float sleepThreshold = 0.005f;
    int constraints = freeze::kNone;
    Interpolation interpolation = Interpolation::None;
    Detection detection = Detection::Discrete;

    /// A kinematic body is moved only by its node and by `Move…`. Turning kinematic zeroes the velocities.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    /// While off, its colliders touch nothing and no query finds them.
    bool DetectsCollisions() const { return _detectsCollisions; }
    void SetDetectsCollisions(bool detects);
    scene::LayerMask ExcludedLayers() const { return _excludedLayers; }
    void SetExcludedLayers(scene::LayerMask layers);

    /// From the node's origin, turned with it but not scaled. It follows the colliders unless it was set.
    Vec3 CenterOfMass() const;
    Vec3 WorldCenterOfMass() const;
    void SetCenterOfMass(Vec3 center);
    void ResetCenterOfMass();

    /// The pose in the simulation, which the node lags behind while it is interpolated.
    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// A kinematic body gets there in the next step, and pushes what is in its way; any other at once.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    Vec3 Velocity() const;
    Vec3 AngularVelocity() const;
    Vec3 VelocityAt(Vec3 point) const;
    // These, like forces, do nothing to a kinematic body.
    void SetVelocity(Vec3 velocity);
    void SetAngularVelocity(Vec3 velocity);

    // In world axes; they take effect in the next step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAt(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// What its solid colliders would touch first if it moved that way.
    std::optional<Hit> Sweep(Vec3 direction, float maxDistance, Triggers triggers = Triggers::Include) const;
    /// Everything that its solid colliders would touch on the way, nearest first, as many as `hits` holds.
    size_t SweepAll(Vec3 direction, float maxDistance, std::span<Hit> hits,
                    Triggers triggers = Triggers::Include) const;

    void ListFields(Fields& fields) override;

private:
    friend class detail::Rigid;

    template <class Collector>
    void _sweep(Vec3 direction, float maxDistance, Triggers triggers, Collector& collect) const;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnMoved() noexcept override;
    int Order() const override { return -10000; }

    std::unique_ptr<detail::Rigid> _rigid;
    std::optional<Vec3> _centerOfMass;
    scene::LayerMask _excludedLayers = 0;
    bool _isKinematic = false;
    bool _detectsCollisions = true;
};

/// For builders: what hands and zones need in order to raise trigger events. It has no gravity.
Body& AddKinematicBody(scene::Node& node);

}  // namespace atrium::physics
