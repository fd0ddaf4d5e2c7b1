#pragma once

#include "world/objects/collision/PhysicRacket.h"

namespace atrium::objects {

/// What the handlers of the two objects of a contact share: a cooldown after each processed collision, and the way
/// a velocity change reaches every client through the hit object.
class BaseCollisionHandler : public ICollisionHandler {
public:
    static constexpr int kVelocityChange = 2;

    void MarkCollisionAsProcessed() override { _lastCollisionTime = Time::Now(); }
    bool HasProcessedCollisionRecently() const { return Time::Now() - _lastCollisionTime < CollisionCooldown(); }
    virtual float CollisionCooldown() const { return 0.1f; }

    /// The world position of the first contact point, or the origin.
    static Vec3 GetCollisionHitPosition(const physics::Contact& contact);
    /// Only when the target's physics is on: it is simulated from now on.
    static void ActivatePhysicsOnTarget(PhysicObject& target);
    /// Each component to that many decimals, halves to the even neighbour.
    static Vec3 RoundVector3(Vec3 v, int decimalPlaces);
    static bool IsPlayerAlreadyOwner(const PhysicObject& object, int actorNumber);
    /// Asks for the object by force unless that player owns it.
    static void EnsureCorrectOwnership(PhysicObject& object, int actorNumber);
    /// Sends only while the target is simulated, and at once.
    static void SendCollisionDataToClients(PhysicObject& target, Vec3 force, Vec3 worldPosition, int forceMode,
                                           int actorNumber);
    /// The physics object of the other side of a contact: of its body, or else of its collider.
    static Ref<PhysicObject> OtherPhysicObject(const physics::Contact& contact);
    /// The handler of an object, when it is one of these.
    static BaseCollisionHandler* Of(const PhysicObject& object);
    static bool IsGrabbed(const PhysicObject& object);

protected:
    static int LocalActor();

private:
    double _lastCollisionTime = -1;
};

/// The faster or held object pushes the other with half its velocity.
class DefaultCollisionHandler final : public BaseCollisionHandler {
public:
    bool ShouldHandleCollision(PhysicObject& physicObject, const physics::Contact& contact) override;
    void ProcessCollision(PhysicObject& thisPhysicObject, const physics::Contact& contact) override;
    int GetPriority() const override { return 0; }

    /// (source, target).
    static std::pair<PhysicObject*, PhysicObject*> DetermineSourceAndTarget(PhysicObject& own, PhysicObject& other);
    static Vec3 GetSourceVelocity(const PhysicObject& source);
    /// The same at the moment of the impact, from the contact.
    static Vec3 GetSourceVelocity(const PhysicObject& source, const PhysicObject& target,
                                  const physics::Contact& contact, bool ownIsSource);
    /// Neither this client owns the source nor has it asked for it, or another client holds it.
    static bool IsRemoteCollision(const PhysicObject& source);
};

/// The racket always hits: it reflects the other object off its hitting surface.
class RacketCollisionHandler final : public BaseCollisionHandler {
public:
    static constexpr float kMaxVelocityChange = 9;

    explicit RacketCollisionHandler(PhysicRacket& racket) : _racket(racket) {}

    bool ShouldHandleCollision(PhysicObject& physicObject, const physics::Contact& contact) override;
    void ProcessCollision(PhysicObject& thisPhysicObject, const physics::Contact& contact) override;
    int GetPriority() const override { return 1; }
    const Ref<PhysicRacket>& Racket() const { return _racket; }

    /// The racket's own object is the source, whichever side reported.
    std::pair<PhysicObject*, PhysicObject*> DetermineSourceAndTarget(PhysicObject& own, PhysicObject& other) const;
    /// The change of the hit object's velocity; `relativeVelocity` is the hit object's, less the racket's.
    Vec3 CalculateCollisionVelocityChange(Vec3 relativeVelocity, const physics::Surface& hitMaterial,
                                          float hitObjectDamping) const;
    /// The surface of the target's first collider, which gets the default one when it has none.
    static std::shared_ptr<physics::Surface> EnsureHitMaterial(PhysicObject& target);

    // The steps of the calculation.
    static Vec3 ApplyFriction(Vec3 tangential, float normalSpeed, float friction);
    static Vec3 LimitVelocityMagnitude(Vec3 change);
    static float GetMaxValue(float a, float b) { return std::max({a, b, 0.1f}); }

private:
    /// The relative velocity of a contact, as the hit object's less the racket's.
    Vec3 _hitVelocity(const PhysicObject& own, const physics::Contact& contact) const;

    Ref<PhysicRacket> _racket;
};

/// The handler that a physics object gets: the racket's when a racket lies below it.
std::unique_ptr<ICollisionHandler> MakeCollisionHandler(PhysicObject& object);

}  // namespace atrium::objects
