/*
 * Looks along an object's path and sends ownership requests for the networked physics objects it
 * is about to meet. Two cancellable loops do this, a sphere cast that lasts while the object is
 * held and a sweep that also follows free flight. Both pass their hits through HitTransforms,
 * which reduces them to root nodes, and each root with a PhysicSync gets a request. The loops
 * share _lastPosition, from which movement is measured, and each start cancels the previous run of
 * its own loop.
 */
#include "world/objects/collision/PreCollisionCheck.h"

#include "platform/base/Wait.h"
#include "platform/physics/Body.h"
#include "platform/relay/Client.h"
#include "world/objects/sync/PhysicSync.h"

namespace atrium::objects {

namespace {

// A near-zero vector gives zero, because normalizing it would divide by a length of about nothing.
Vec3 DirectionOf(Vec3 v) {
    return Length(v) <= 0.00001f ? Vec3{} : Normalized(v);
}

// Resetting after the cancel is what makes IsCasting and IsSweeping report false; an empty source
// is left alone.
void Cancel(std::optional<CancelSource>& source) {
    if (!source) return;
    source->Cancel();
    source.reset();
}

}  // namespace

void PreCollisionCheck::ListFields(Fields& fields) {
    ATRIUM_FIELDS(ungrabbedCheckDistance, grabbedCheckDistance, shortCheckInterval, longCheckInterval,
                  positionChangeThreshold, minVelocityThreshold, layersToCheck);
}

void PreCollisionCheck::OnCreate() {
    _rigidbody = Get<physics::Body>();
    if (layersToCheck == 0) layersToCheck = scene::MaskOf(scene::layer::kDefault);
}

void PreCollisionCheck::OnDestroy() {
    Cancel(_sphereCast);
    Cancel(_collisionCheck);
}

// The loop runs only while _isGrabbed is set, so SetGrabbed(true) belongs before this call.
void PreCollisionCheck::StartKinematicCheck() {
    Cancel(_sphereCast);
    _sphereCast.emplace();
    _checkSphereCastOwnership(_sphereCast->Token());
}

void PreCollisionCheck::StopKinematicCheck() {
    Cancel(_sphereCast);
}

void PreCollisionCheck::StartNonKinematicCheck() {
    Cancel(_collisionCheck);
    _collisionCheck.emplace();
    _checkSweepTestOwnership(_collisionCheck->Token());
}

void PreCollisionCheck::StopNonKinematicCheck() {
    Cancel(_collisionCheck);
}

// Until bounds are supplied, half the node's local scale stands in: a scale of 2 gives extents of
// 1 on that axis.
Vec3 PreCollisionCheck::_effectiveExtents() const {
    return _boundExtents == Vec3{} ? GetNode().LocalScale() * 0.5f : _boundExtents;
}

std::vector<Ref<scene::Node>> PreCollisionCheck::HitTransforms(std::span<const physics::Hit> hits) const {
    std::vector<const physics::Hit*> sorted;
    for (const physics::Hit& hit : hits) sorted.push_back(&hit);
    std::ranges::stable_sort(sorted, {}, &physics::Hit::distance);
    std::vector<Ref<scene::Node>> roots;
    const scene::Node& own = GetNode();
    for (const physics::Hit* hit : sorted) {
        if (!hit->collider) continue;
        scene::Node& root = hit->collider->GetNode().Root();
        if (&root == &own || std::ranges::find(roots, Ref<scene::Node>(root)) != roots.end()) continue;
        roots.emplace_back(root);
    }
    return roots;
}

void PreCollisionCheck::_processHits(std::span<const physics::Hit> hits) {
    for (const Ref<scene::Node>& root : HitTransforms(hits)) {
        if (!root) continue;
        if (const Ref<PhysicSync> sync = root->Get<PhysicSync>()) RequestOwnership(*sync);
    }
}

void PreCollisionCheck::RequestOwnership(PhysicSync& sync) {
    sync.Send_PredictiveOwnershipRequest();
    // Flushed at once, since the request is only useful if it gets ahead of the contact.
    relay::Client::Current().Flush();
}

Task<> PreCollisionCheck::_checkSphereCastOwnership(CancelToken token) {
    // Gives the bounds one interval to arrive. The radius is then fixed for the whole run, so
    // extents set later count only after a restart.
    if (_boundExtents == Vec3{}) co_await Seconds(kSphereCastInterval, token);
    const float radius = Length(_effectiveExtents());
    while (!token.IsCancelled() && _isGrabbed) {
        const Vec3 delta = _positionDelta();
        // Despite its name the threshold is compared with a distance. _lastPosition moves here
        // only after a hit, so slow movement adds up: at 0.06 per pass, the default 0.15 is
        // reached on the third pass with 0.18.
        if (Length(delta) >= minVelocityThreshold) {
            const size_t count =
                physics::SphereCastAll({GetNode().Position(), DirectionOf(delta)}, radius, _sphereHits,
                                       kSphereCastDistance, {layersToCheck, physics::Triggers::Ignore});
            if (count > 0) {
                _lastPosition = GetNode().Position();
                _processHits(std::span(_sphereHits).first(count));
            }
        }
        co_await Seconds(kSphereCastInterval, token);
    }
}

// With the defaults, a free flight at 2 m/s looks 2 * 0.25 + 0.1 = 0.6 ahead, and one at 4 m/s is
// cut from 1.1 to 1. Both check distances must be at least kMinDistance, as std::clamp requires
// ordered bounds.
float PreCollisionCheck::SweepDistance(float length) const {
    return std::clamp(length * kVelocityFactor + kMinDistance, kMinDistance,
                      _isGrabbed ? grabbedCheckDistance : ungrabbedCheckDistance);
}

Task<> PreCollisionCheck::_checkSweepTestOwnership(CancelToken token) {
    while (!token.IsCancelled()) {
        const Vec3 delta = _positionDelta();
        const float speed = _rigidbody ? Length(_rigidbody->Velocity()) : 0.f;
        const bool moved = Length(delta) > positionChangeThreshold;
        // A body that has just been thrown from a standstill has not moved yet, but flies.
        const bool still = Length(delta) < positionChangeThreshold && speed <= 0.0001f;
        // A held object keeps sweeping even at rest; a free one ends its own loop here, and a new
        // start is needed before it sweeps again.
        if ((still && !_isGrabbed) || !(speed > 0 || moved || _isGrabbed)) {
            Cancel(_collisionCheck);
            co_return;
        }
        // A free body looks along its velocity, a held one along its movement since the last pass.
        // SweepDistance therefore gets a speed in the first case and a length in the second.
        const Vec3 direction = !_isGrabbed && speed > 0.0001f ? _rigidbody->Velocity() : delta;
        const float distance = SweepDistance(Length(direction));
        // All its hits: the first alone would be the floor that it rolls on.
        size_t count = 0;
        if (_rigidbody) {
            count = _rigidbody->SweepAll(DirectionOf(direction), distance, _sweepHits, physics::Triggers::Ignore);
        } else {
            count = physics::SphereCastAll({GetNode().Position(), DirectionOf(direction)}, Length(_effectiveExtents()),
                                           _sweepHits, distance, {scene::kAllLayers, physics::Triggers::Ignore});
        }
        _processHits(std::span(_sweepHits).first(count));
        // Moved on every pass, hit or not, so the next delta covers one interval only.
        _lastPosition = GetNode().Position();
        co_await Seconds(_isGrabbed ? longCheckInterval : shortCheckInterval, token);
    }
}

}  // namespace atrium::objects
