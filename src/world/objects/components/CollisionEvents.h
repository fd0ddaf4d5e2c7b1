#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/physics/Listeners.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::audio {
class AudioSource;
}

namespace atrium::objects {

/// Passes its object's touches on as events. A begun touch opens a cooldown in which further begun touches and
/// trigger entries are dropped.
class CollisionEvents : public scene::Component, public physics::IContactListener, public physics::ITriggerListener {
public:
    Event<const physics::Contact&> OnCollisionEntered, OnCollisionExited;
    Event<physics::Collider&> OnTriggerEntered;

    void SetCollisionCooldownTime(float seconds) { _collisionCooldown = seconds; }
    bool IsCollisionCooldownActive() const { return Time::Now() - _lastCollisionTime < _collisionCooldown; }
    void UpdateCollisionTimestamp() { _lastCollisionTime = Time::Now(); }
    void Dispose();

    void OnContactEnter(const physics::Contact& contact) override;
    void OnContactExit(const physics::Contact& contact) override { OnCollisionExited(contact); }
    void OnTriggerEnter(physics::Collider& other) override;

private:
    void OnDestroy() override { Dispose(); }

    float _collisionCooldown = 0;
    double _lastCollisionTime = -1;
};

/// Plays one of its sounds, at random, when something enters its object's trigger. It disables itself when it is
/// made; whoever wants the sounds enables it.
class CollisionSoundPlayer : public scene::Component {
public:
    static constexpr float kVolume = 0.8f;
    std::vector<std::shared_ptr<audio::AudioClip>> collisionSounds;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(collisionSounds); }

private:
    void OnCreate() override { SetEnabled(false); }
    void OnStart() override;
    void _onTriggerEntered(physics::Collider& other);

    Ref<audio::AudioSource> _audioSource;
};

/// Puts the centre of mass of the body above it here, and keeps it here as the object is scaled.
class CustomCenterOfMass : public scene::Component, public ICenterOfMass {
public:
    /// The physics object calls this when it sets up its body.
    void StartInitialization(PhysicObjectData&) override { StartInitialization(); }
    void StartInitialization();
    /// After each scaling of the object.
    void UpdateCenterOfMass() override;
    void SetCenterOfMass(Vec3 center);

private:
    Ref<physics::Body> _body() const;

    Vec3 _unscaledLocalCenterOfMass;
};

/// Gives the hold of the object above it fixed handles for the two hands, and then goes.
class CustomSnapHandle : public scene::Component {
public:
    Ref<scene::Node> rightSnapHandle, leftSnapHandle;

    void DisablePrecisionGrab();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(rightSnapHandle, leftSnapHandle); }

private:
    void OnStart() override;
};

}  // namespace atrium::objects
