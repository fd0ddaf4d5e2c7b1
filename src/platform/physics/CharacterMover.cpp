/*
 * Keeps a capsule hovering over the ground with a ray instead of letting it rest on it.
 * `CheckForGround` measures the gap and stores the velocity that closes it in one step;
 * `SetVelocity` adds that to what the controller wants, so it has to come second.
 */
#include "platform/physics/CharacterMover.h"

#include "platform/physics/Physics.h"

namespace atrium::physics {
namespace {

/// The sensor reaches this much below the feet, so that rounding never lifts a standing walker off the ground.
constexpr float kSensorSlack = 0.002f;

}  // namespace

void CharacterMover::OnCreate() {
    _body = GetNode().GetOrAdd<Body>();
    _body->useGravity = false;
    _body->constraints = freeze::kRotation;
    FitCollider();
}

void CharacterMover::FitCollider() {
    auto& capsule = GetNode().GetOrAdd<CapsuleCollider>();
    // With a height of 1.8 and a step of 0.4 the capsule is 1.4 tall around 1.1, so it spans 0.4
    // to 1.8.
    capsule.SetHeight(height - stepHeight);
    capsule.SetRadius(std::min(thickness, height - stepHeight) / 2);
    capsule.SetCenter({0, (height + stepHeight) / 2, 0});
    // Without friction it slides along walls.
    capsule.SetSurface(std::make_shared<Surface>(Surface{"Walker", 0, 0, 0, Combine::Multiply, Combine::Multiply}));
}

void CharacterMover::CheckForGround() {
    float scale = GetNode().LossyScale().y, toFeet = (height + stepHeight) / 2 * scale;
    Vec3 up = _body->Rotation() * kUp;
    float reach = toFeet + kSensorSlack + (_extendsRange ? stepHeight * scale : 0);

    _ground.reset();
    _groundAdjustment = {};
    std::array<Hit, 8> hits;
    size_t count = RaycastAll({_body->Position() + up * toFeet, -up}, hits, reach,
                              {kDefaultRayLayers & ~_body->ExcludedLayers(), Triggers::Ignore});
    for (const Hit& hit : std::span(hits).first(count)) {
        // The ray starts at the capsule's centre, so it may report the walker's own colliders.
        if (hit.collider->AttachedBody() == _body) continue;
        if (IsLayerCollisionIgnored(GetNode().Layer(), hit.collider->GetNode().Layer())) continue;
        _ground = hit;
        // Ground at 1.0 where the feet are at 1.1 gives 0.1 / 0.02 = 5 upwards; ground below the
        // feet gives a downward velocity.
        _groundAdjustment = up * ((toFeet - hit.distance) / Time::FixedDelta());
        return;
    }
}

void CharacterMover::SetVelocity(Vec3 velocity) {
    _body->SetVelocity(velocity + _groundAdjustment);
}

void CharacterMover::OnContactEnter(const Contact& contact) {
    for (const ContactPoint& point : contact.points) {
        if (Angle(point.normal, -GetNode().Up()) < ceilingAngleLimit) _hitCeiling = true;
    }
}

}  // namespace atrium::physics
