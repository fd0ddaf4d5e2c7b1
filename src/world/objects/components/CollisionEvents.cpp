/*
 * Small helpers that sit on a physics object and adjust or report its behaviour. CollisionEvents
 * turns physics callbacks into events and thins them with a cooldown; CollisionSoundPlayer
 * subscribes to the one on its root and plays clips from it. CustomCenterOfMass and
 * CustomSnapHandle each write their settings into another component, the body above them and the
 * hold on the root.
 */
#include "world/objects/components/CollisionEvents.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Random.h"
#include "platform/physics/Body.h"
#include "platform/toolkit/grab/Hold.h"

namespace atrium::objects {

void CollisionEvents::Dispose() {
    OnCollisionEntered.Clear();
    OnCollisionExited.Clear();
}

void CollisionEvents::OnContactEnter(const physics::Contact& contact) {
    if (IsCollisionCooldownActive()) return;
    UpdateCollisionTimestamp();
    OnCollisionEntered(contact);
}

// Obeys the cooldown but does not open one, so several trigger entries in a row all pass until a
// contact begins.
void CollisionEvents::OnTriggerEnter(physics::Collider& other) {
    if (IsCollisionCooldownActive()) return;
    OnTriggerEntered(other);
}

void CollisionSoundPlayer::OnStart() {
    _audioSource = Get<audio::AudioSource>();
    auto& events = GetNode().Root().GetOrAdd<CollisionEvents>();
    // The events component is shared by the whole object, so this cooldown also applies to its
    // other listeners. With a fixed step of 0.02 s it is 0.04 s.
    events.SetCollisionCooldownTime(2 * Time::FixedDelta());
    events.OnTriggerEntered.Add(this, &CollisionSoundPlayer::_onTriggerEntered);
}

void CollisionSoundPlayer::_onTriggerEntered(physics::Collider& other) {
    if (collisionSounds.empty() || !_audioSource) return;
    if (other.GetNode().tag == "VRController" || other.GetNode().name == "Sphere") return;
    const int index = Random::Current().Range(0, int(collisionSounds.size()) - 1);
    _audioSource->PlayOneShot(collisionSounds[size_t(index)], kVolume);
}

Ref<physics::Body> CustomCenterOfMass::_body() const {
    return GetNode().GetInParents<physics::Body>();
}

// Dividing by the root's scale makes the stored offset independent of size. An offset of 0.4 at
// root scale 2 is kept as 0.2, and UpdateCenterOfMass turns it into 0.6 at scale 3.
void CustomCenterOfMass::StartInitialization() {
    const Ref<physics::Body> body = _body();
    if (!body) return;
    scene::Node& bodyNode = body->GetNode();
    // Unscaled: the body's centre turns with its node but does not scale with it.
    _unscaledLocalCenterOfMass =
        Inverse(bodyNode.Rotation()) * (GetNode().Position() - bodyNode.Position()) / bodyNode.Root().LocalScale();
    UpdateCenterOfMass();
}

void CustomCenterOfMass::UpdateCenterOfMass() {
    SetCenterOfMass(_unscaledLocalCenterOfMass * GetNode().Root().LocalScale());
}

void CustomCenterOfMass::SetCenterOfMass(Vec3 center) {
    if (const Ref<physics::Body> body = _body()) body->SetCenterOfMass(center);
}

void CustomSnapHandle::OnStart() {
    const Ref<toolkit::Hold> hold = GetNode().Root().Get<toolkit::Hold>();
    if (!hold) return;
    if (rightSnapHandle) hold->rightHandle = rightSnapHandle;
    if (leftSnapHandle) hold->leftHandle = leftSnapHandle;
    // Precision grabbing goes off only if a handle was given; otherwise the hold keeps its
    // setting.
    if (rightSnapHandle || leftSnapHandle) DisablePrecisionGrab();
    Destroy();
}

void CustomSnapHandle::DisablePrecisionGrab() {
    if (const Ref<toolkit::Hold> hold = GetNode().Root().Get<toolkit::Hold>()) hold->precisionGrab = false;
}

}  // namespace atrium::objects
