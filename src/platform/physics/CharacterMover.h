#pragma once

#include "platform/physics/Colliders.h"
#include "platform/physics/Listeners.h"

namespace atrium::physics {

/// Carries a walker whose feet are at its node's origin. Its capsule hovers a step's height above the ground, so it
/// climbs stairs. In each physics step its controller calls `CheckForGround`, and then `SetVelocity`.
/// It adds the body and the capsule itself; gravity is the controller's business.
class CharacterMover final : public scene::Component, public IContactListener {
public:
    float height = 1.8f;
    float thickness = 0.5f;
    float stepHeight = 0.4f;
    /// How far from straight down a surface may face and still count as a ceiling, in degrees.
    float ceilingAngleLimit = 10;

    /// Call it after changing the measures.
    void FitCollider();

    void CheckForGround();
    /// While on, the ground is also found a step below the feet, which keeps the walker on stairs going down.
    void SetExtendSensorRange(bool extend) { _extendsRange = extend; }
    void SetVelocity(Vec3 velocity);

    bool IsGrounded() const { return _ground.has_value(); }
    Vec3 GroundNormal() const { return _ground ? _ground->normal : kUp; }
    const std::optional<Hit>& Ground() const { return _ground; }

    /// Whether it has touched a ceiling since the flag was reset.
    bool HitCeiling() const { return _hitCeiling; }
    void ResetCeilingFlag() { _hitCeiling = false; }

    void OnContactEnter(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override { OnContactEnter(contact); }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(height, thickness, stepHeight, ceilingAngleLimit); }

private:
    void OnCreate() override;

    Ref<Body> _body;
    std::optional<Hit> _ground;
    Vec3 _groundAdjustment;
    bool _extendsRange = true;
    bool _hitCeiling = false;
};

}  // namespace atrium::physics
