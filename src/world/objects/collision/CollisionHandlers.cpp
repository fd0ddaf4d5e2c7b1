/*
 * Turns a contact between two physics objects into a velocity change that is sent to the clients.
 * Both handlers first decide which object is the source and which the target, then compute the
 * change, wake the target and send through SendCollisionDataToClients. The default handler derives
 * the change from the source's speed before the impact, the racket's from a reflection with
 * bounce, friction and damping. Since both sides of a contact may report it, the time of the last
 * processed collision, kept in each handler, holds back the second report.
 */
#include "world/objects/collision/CollisionHandlers.h"

#include <cfenv>
#include <cmath>

#include "platform/physics/Body.h"
#include "platform/relay/Client.h"
#include "world/objects/collision/PhysicRacket.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/presets/PhysicSuffixes.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

float RoundHalfEven(float value) {
    // The current rounding mode of the processor is to the nearest, halves to the even neighbour.
    return std::nearbyint(value);
}

}  // namespace

Vec3 BaseCollisionHandler::GetCollisionHitPosition(const physics::Contact& contact) {
    return contact.points.empty() ? Vec3{} : contact.points.front().point;
}

void BaseCollisionHandler::ActivatePhysicsOnTarget(PhysicObject& target) {
    if (!target.PhysicsEnabled()) return;
    target.ActivatePhysics();
    // A kinematic body does not answer to forces, so the velocity change sent next would not move
    // it.
    target.SetKinematicState(false);
}

Vec3 BaseCollisionHandler::RoundVector3(Vec3 v, int decimalPlaces) {
    // With 3 places, 1.23456 becomes 1234.56, then 1235, then 1.235; the exact half 0.0625 becomes
    // 62.5, then 62, then 0.062.
    const float m = std::pow(10.f, float(decimalPlaces));
    return {RoundHalfEven(v.x * m) / m, RoundHalfEven(v.y * m) / m, RoundHalfEven(v.z * m) / m};
}

bool BaseCollisionHandler::IsPlayerAlreadyOwner(const PhysicObject& object, int actorNumber) {
    const Ref<relay::View> view = relay::View::Of(object);
    // An object without a view counts as not owned, so EnsureCorrectOwnership asks for it.
    return view && view->OwnerActor() == actorNumber;
}

void BaseCollisionHandler::EnsureCorrectOwnership(PhysicObject& object, int actorNumber) {
    if (!IsPlayerAlreadyOwner(object, actorNumber)) object.ForceTransferOwnership();
}

void BaseCollisionHandler::SendCollisionDataToClients(PhysicObject& target, Vec3 force, Vec3 worldPosition,
                                                      int forceMode, int actorNumber) {
    // The request goes out even when the target turns out not to be simulated and no force
    // follows.
    EnsureCorrectOwnership(target, actorNumber);
    if (!target.PhysicsActivated()) return;
    target.SendForceAtPositionToAllClients(force, worldPosition, forceMode, actorNumber);
    // Others learn of the hit, and of the request before it, in the same tick.
    relay::Client::Current().Flush();
}

Ref<PhysicObject> BaseCollisionHandler::OtherPhysicObject(const physics::Contact& contact) {
    if (contact.otherBody) return contact.otherBody->Get<PhysicObject>();
    return contact.other ? contact.other->Get<PhysicObject>() : Ref<PhysicObject>();
}

BaseCollisionHandler* BaseCollisionHandler::Of(const PhysicObject& object) {
    // Null for an object without a handler and for one whose handler does not derive from this
    // class.
    return dynamic_cast<BaseCollisionHandler*>(object.CollisionHandler());
}

bool BaseCollisionHandler::IsGrabbed(const PhysicObject& object) {
    return object.IsPrimaryGrabbedLocally() || object.IsGrabbedByOtherClient();
}

int BaseCollisionHandler::LocalActor() {
    return relay::Client::Current().Me().ActorNumber();
}

bool DefaultCollisionHandler::ShouldHandleCollision(PhysicObject& physicObject, const physics::Contact&) {
    return physicObject.IsMine() && physicObject.PhysicsEnabled();
}

std::pair<PhysicObject*, PhysicObject*> DefaultCollisionHandler::DetermineSourceAndTarget(PhysicObject& own,
                                                                                          PhysicObject& other) {
    // A held object is the source whatever the speeds: a hand drives it, so it should push and not
    // be pushed. ProcessCollision has already turned away pairs in which both are held.
    if (IsGrabbed(own)) return {&own, &other};
    if (IsGrabbed(other)) return {&other, &own};
    const auto speed = [](const PhysicObject& object) {
        const Ref<physics::Body> body = object.Rigidbody();
        return body ? Length(body->Velocity()) : 0.f;
    };
    // At equal speeds, two resting or missing bodies included, the other object is the source.
    if (speed(own) > speed(other)) return {&own, &other};
    return {&other, &own};
}

Vec3 DefaultCollisionHandler::GetSourceVelocity(const PhysicObject& source) {
    if (source.IsPrimaryGrabbedLocally()) return source.VelocityEstimate();
    const Ref<physics::Body> body = source.Rigidbody();
    return body ? body->Velocity() : Vec3{};
}

Vec3 DefaultCollisionHandler::GetSourceVelocity(const PhysicObject& source, const PhysicObject& target,
                                                const physics::Contact& contact, bool ownIsSource) {
    if (source.IsPrimaryGrabbedLocally()) return source.VelocityEstimate();
    // Contacts are told after the step that resolved them, when the source has already bounced off or handed on its
    // speed: its velocity before the impact is the target's and the relative velocity of the contact.
    const Ref<physics::Body> targetBody = target.Rigidbody();
    const Vec3 targetVelocity = targetBody && !targetBody->IsKinematic() ? targetBody->Velocity() : Vec3{};
    // The relative velocity is the other side's less the reporter's. If the reporter came at 2
    // against a target at rest, the contact holds -2, and 0 - (-2) gives back 2; if the target
    // reports, the contact holds 2 and is added as it is.
    return targetVelocity + (ownIsSource ? -contact.relativeVelocity : contact.relativeVelocity);
}

bool DefaultCollisionHandler::IsRemoteCollision(const PhysicObject& source) {
    if (source.IsGrabbedByOtherClient()) return true;
    // Past this point another client owns the source. The collision still counts as local once
    // this client has asked for the source, as the answer may take a while.
    if (source.IsMine()) return false;
    const Ref<PhysicSync> sync = source.GetPhysicSync();
    return !sync || !sync->HasOwnershipRequestAlreadyBeenSent();
}

void DefaultCollisionHandler::ProcessCollision(PhysicObject& thisPhysicObject, const physics::Contact& contact) {
    const Ref<PhysicObject> other = OtherPhysicObject(contact);
    if (!other) return;
    BaseCollisionHandler* ownHandler = Of(thisPhysicObject);
    BaseCollisionHandler* otherHandler = Of(*other);
    const bool ownBusy = !ownHandler || ownHandler->HasProcessedCollisionRecently();
    const bool otherBusy = !otherHandler || otherHandler->HasProcessedCollisionRecently();
    // One free side is enough: an object that hit something 0.05 s ago can still hit a third one,
    // while a second report of the same pair finds both sides marked and stops here.
    if (ownBusy && otherBusy) return;
    if (IsGrabbed(thisPhysicObject) && IsGrabbed(*other)) return;

    const auto [source, target] = DetermineSourceAndTarget(thisPhysicObject, *other);
    // A source at 3 m/s gives a change of 1.5. Rounding comes before the test for zero, so a speed
    // of 0.0008, halved to 0.0004, counts as no push at all.
    const Vec3 force =
        RoundVector3(GetSourceVelocity(*source, *target, contact, source == &thisPhysicObject) * 0.5f, 3);
    if (Length(force) == 0 || IsRemoteCollision(*source)) return;
    // A snapped thing stays on its snap, where the others, who follow no stream of it, keep it.
    if (target->IsSnappedDown()) return;

    // Has to come before the sending, which gives up on a target that is not simulated.
    ActivatePhysicsOnTarget(*target);
    const Vec3 hit = RoundVector3(GetCollisionHitPosition(contact), 3);
    SendCollisionDataToClients(*target, force, hit, kVelocityChange, LocalActor());
    for (PhysicObject* processed : {source, target}) {
        if (ICollisionHandler* handler = processed->CollisionHandler()) handler->MarkCollisionAsProcessed();
    }
}

std::pair<PhysicObject*, PhysicObject*> RacketCollisionHandler::DetermineSourceAndTarget(PhysicObject& own,
                                                                                         PhysicObject& other) const {
    if (_racket && &_racket->GetNode().Root() == &own.GetNode()) return {&own, &other};
    return {&other, &own};
}

Vec3 RacketCollisionHandler::_hitVelocity(const PhysicObject& own, const physics::Contact& contact) const {
    // Each side sees the other's velocity less its own.
    const bool racketReported = _racket && &_racket->GetNode().Root() == &own.GetNode();
    return racketReported ? contact.relativeVelocity : -contact.relativeVelocity;
}

bool RacketCollisionHandler::ShouldHandleCollision(PhysicObject& physicObject, const physics::Contact& contact) {
    // A body is required on the other side; there is no fallback to the collider as in
    // OtherPhysicObject.
    if (!_racket || !contact.otherBody) return false;
    const Ref<PhysicObject> other = contact.otherBody->Get<PhysicObject>();
    if (!other) return false;
    const auto [source, target] = DetermineSourceAndTarget(physicObject, *other);
    if (!source->IsMine() || !contact.other) return false;
    // The cooldown is read from the target alone, so a racket that has just hit one ball can hit
    // another at once.
    if (BaseCollisionHandler* handler = Of(*target); handler && handler->HasProcessedCollisionRecently()) return false;
    // Not awaited, and started before the last test, so the separation also runs for a target
    // whose physics is off.
    if (_racket->CheckDownwardMovement()) _racket->EnsureColliderSeparation(contact.other);
    return target->IsActivePhysicsObject() && target->PhysicsEnabled();
}

void RacketCollisionHandler::ProcessCollision(PhysicObject& thisPhysicObject, const physics::Contact& contact) {
    if (!_racket || !contact.otherBody) return;
    const Ref<PhysicObject> other = contact.otherBody->Get<PhysicObject>();
    if (!other) return;
    const auto [source, target] = DetermineSourceAndTarget(thisPhysicObject, *other);
    if (!source->IsMine() || target->IsSnappedDown()) return;

    ActivatePhysicsOnTarget(*target);
    const std::shared_ptr<physics::Surface> hitMaterial = EnsureHitMaterial(*target);
    const Ref<physics::Body> targetBody = target->Rigidbody();
    // Six decimals here, against three in the default handler, keep more of the reflected
    // direction. A change that rounds to zero on all axes ends the hit before anything is marked
    // or sent.
    const Vec3 change =
        RoundVector3(CalculateCollisionVelocityChange(_hitVelocity(thisPhysicObject, contact), *hitMaterial,
                                                      targetBody ? targetBody->linearDamping : 0),
                     6);
    if (Length(change) == 0) return;
    if (ICollisionHandler* handler = target->CollisionHandler()) handler->MarkCollisionAsProcessed();
    SendCollisionDataToClients(*target, change, GetCollisionHitPosition(contact), kVelocityChange, LocalActor());
    _racket->EnsureCollisionResolution();
}

std::shared_ptr<physics::Surface> RacketCollisionHandler::EnsureHitMaterial(PhysicObject& target) {
    const Ref<physics::Collider> collider = target.GetNode().GetInChildren<physics::Collider>();
    if (!collider) return PhysicSuffixes::CreateDefaultPhysicMaterial();
    // The default surface is stored on the collider, so later hits find it there.
    if (!collider->GetSurface()) collider->SetSurface(PhysicSuffixes::CreateDefaultPhysicMaterial());
    return collider->GetSurface();
}

Vec3 RacketCollisionHandler::ApplyFriction(Vec3 tangential, float normalSpeed, float friction) {
    const float t = Length(tangential);
    if (t <= 1e-5f) return tangential;
    // Friction grows with the speed into the surface but takes at most the whole tangential speed,
    // so it can stop the slide and not reverse it. With a slide of 3, a normal speed of 4 and a
    // friction of 0.25, the slide drops to 2.
    const float reduction = std::min(normalSpeed * friction, t);
    return tangential - tangential / t * reduction;
}

Vec3 RacketCollisionHandler::LimitVelocityMagnitude(Vec3 change) {
    // Keeps the direction and cuts the length: a change of 12 becomes 9. Comparing squares saves
    // the root for the common case.
    if (Dot(change, change) > kMaxVelocityChange * kMaxVelocityChange) return Normalized(change) * kMaxVelocityChange;
    return change;
}

// With n = (0, 1, 0), v = (3, -4, 0), bounce 0.5, friction 0.25 and damping 0.05: the normal part
// is (0, -4, 0), friction leaves (2, 0, 0) of the rest, the bounce turns the normal part into (0,
// 2, 0), and the factor 0.8 gives (1.6, 1.6, 0).
Vec3 RacketCollisionHandler::CalculateCollisionVelocityChange(Vec3 relativeVelocity,
                                                              const physics::Surface& hitMaterial,
                                                              float hitObjectDamping) const {
    // The stored normal is in the racket's own space and has to be turned by its present rotation.
    // If it is missing or too short to normalize it becomes zero: then there is neither bounce nor
    // friction, and the result is the damped relative velocity.
    Vec3 n = _racket ? _racket->GetNode().Rotation() * _racket->HittingSurfaceNormal() : Vec3{};
    n = Length(n) <= 1e-5f ? Vec3{} : Normalized(n);
    const Vec3 v = relativeVelocity;
    const float speed = Length(v);

    const std::shared_ptr<physics::Surface> racketSurface =
        _racket && _racket->HittingSurfaceCollider() ? _racket->HittingSurfaceCollider()->GetSurface() : nullptr;
    const physics::Surface racketMaterial = racketSurface ? *racketSurface : physics::Surface{};
    const float bounce = GetMaxValue(racketMaterial.bounciness, hitMaterial.bounciness);
    // Below 0.1 the contact counts as resting and takes the static friction of the hit surface.
    // GetMaxValue then keeps the larger of both sides, and at least 0.1.
    const float coefficient = speed < 0.1f ? hitMaterial.staticFriction : hitMaterial.dynamicFriction;
    const float friction = GetMaxValue(racketMaterial.dynamicFriction, coefficient);

    const Vec3 normal = n * Dot(n, v);
    const Vec3 tangential = ApplyFriction(v - normal, Length(normal), friction);
    // A hit object without damping still gets a factor of 0.8, and one with a damping of 1 or more
    // keeps 0.001, so the sign cannot flip.
    const float damping = std::clamp(1 - hitObjectDamping, 0.001f, 0.8f);
    const float b = std::min(bounce, 0.75f);
    return LimitVelocityMagnitude(damping * (tangential - b * normal));
}

std::unique_ptr<ICollisionHandler> MakeCollisionHandler(PhysicObject& object) {
    // The search includes inactive nodes, so a racket that is still dormant counts too.
    if (const Ref<PhysicRacket> racket = object.GetNode().GetInChildren<PhysicRacket>(scene::Search::All))
        return std::make_unique<RacketCollisionHandler>(*racket);
    return std::make_unique<DefaultCollisionHandler>();
}

}  // namespace atrium::objects
