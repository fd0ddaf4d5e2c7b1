#pragma once

#include <array>

#include "platform/physics/Queries.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

class PhysicSync;

/// Looks ahead of an object that this client moves, and asks for the physics objects in its way before it touches
/// them: by a sphere cast while it is held, and by sweeping its body while it flies.
class PreCollisionCheck : public scene::Component, public IPreCollisionCheck {
public:
    static constexpr float kMinDistance = 0.1f;
    static constexpr float kVelocityFactor = 0.25f;
    static constexpr double kSphereCastInterval = 0.33;
    static constexpr float kSphereCastDistance = 0.5f;
    static constexpr size_t kMaxSphereHits = 20;
    static constexpr size_t kMaxSweepHits = 64;

    float ungrabbedCheckDistance = 1;
    float grabbedCheckDistance = 0.25f;
    float shortCheckInterval = 0.05f;
    float longCheckInterval = 0.1f;
    float positionChangeThreshold = 0.001f;
    float minVelocityThreshold = 0.15f;
    /// "Default" when empty at creation.
    scene::LayerMask layersToCheck = 0;

    void StartKinematicCheck() override;
    void StopKinematicCheck() override;
    void StartNonKinematicCheck() override;
    void StopNonKinematicCheck() override;
    void SetGrabbed(bool grabbed) override { _isGrabbed = grabbed; }
    void SetBoundExtents(Vec3 extents) override { _boundExtents = extents; }
    bool IsSweeping() const { return _collisionCheck.has_value(); }
    bool IsCasting() const { return _sphereCast.has_value(); }

    /// The roots of what was hit, nearest first, each once, without the object itself.
    std::vector<Ref<scene::Node>> HitTransforms(std::span<const physics::Hit> hits) const;
    /// How far the sweep looks along a movement of that length.
    float SweepDistance(float length) const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override { _lastPosition = GetNode().Position(); }
    void OnDestroy() override;

    Vec3 _positionDelta() const { return GetNode().Position() - _lastPosition; }
    Vec3 _effectiveExtents() const;
    void _processHits(std::span<const physics::Hit> hits);
    static void RequestOwnership(PhysicSync& sync);
    Task<> _checkSphereCastOwnership(CancelToken token);
    Task<> _checkSweepTestOwnership(CancelToken token);

    Ref<physics::Body> _rigidbody;
    Vec3 _boundExtents;
    Vec3 _lastPosition;
    bool _isGrabbed = false;
    std::optional<CancelSource> _sphereCast, _collisionCheck;
    std::array<physics::Hit, kMaxSphereHits> _sphereHits;
    std::array<physics::Hit, kMaxSweepHits> _sweepHits;
};

}  // namespace atrium::objects
