/*
 * Carries a body's state between its node and its Bullet object. `Sync` brings changed parts, node
 * moves and mass settings into the object, `Accelerate` sets the velocities and saves the starting
 * pose, and once the object has moved, `StopShortOfWalls` can cut the move before `WriteNode` or
 * `ShowBetweenSteps` poses the node. The object's origin is the center of mass, so poses shift by
 * `centerOfMass` on the way between the two. `_nodeWasMoved` means that the node's pose wins,
 * `_nodeLags` that the object's does.
 */
#include "platform/physics/detail/Rigid.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "platform/physics/detail/World.h"

namespace atrium::physics::detail {
namespace {

constexpr float kSmallestMass = 1e-7f;
constexpr double kSmallestInertia = 1e-8;
/// How far a fast body is let into a wall, so that the next step finds the contact.
constexpr double kBite = 0.0002;

double VolumeOf(const Shape& shape) {
    // The margin keeps a flat shape's volume above zero, as `_weigh` divides by the sum.
    btVector3 half = shape.LocalExtent().Half() + Splat(1e-4);
    return half.x() * half.y() * half.z() * (shape.radius > 0 ? 4.2 : 8);
}

btVector3 CenterOf(const Shape& shape) {
    return shape.pose * shape.LocalExtent().Center();
}

/// 0 for each frozen axis; `firstBit` is that of x.
btVector3 Freedom(int constraints, int firstBit) {
    return btVector3(!(constraints & firstBit), !(constraints & firstBit << 1), !(constraints & firstBit << 2));
}

btVector3 Capped(const btVector3& velocity, double limit) {
    double speed = velocity.length();
    // Speed 10 under a limit of 4 is scaled by 0.4. A negative limit counts as 0, and the second
    // test then keeps a speed of 0 from being divided by.
    return speed > limit && speed > 0 ? velocity * (std::max(limit, 0.0) / speed) : velocity;
}

double Damping(float damping, double seconds) {
    // Damping 0.5 over 0.02 seconds leaves a factor of 0.99. A huge damping stops the body rather
    // than turning it round, and NaN, which `clamp` would let through, damps nothing.
    return std::isnan(damping) ? 1 : std::clamp(1 - damping * seconds, 0.0, 1.0);
}

}  // namespace

Rigid::Rigid(Body& body) : body(body), world(World::Shared()) {
    object.setCollisionShape(&_nothing);
    object.setUserPointer(this);
    object.setFlags(BT_DISABLE_WORLD_GRAVITY);
}

Rigid::~Rigid() {
    _leaveSimulation();
    world->simulation.movingKinematics.Remove(*this);
}

void Rigid::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) Stop();
    RoleChanged();
}

void Rigid::RoleChanged() {
    // Only a dynamic body needs to hear of its node's moves, one that turns dynamic takes its node's pose anyway; and
    // only one is shown between two steps.
    if (IsDynamic()) {
        body.WatchMoves();
        body.WantUpdates(true);
        if (dynamicPlace < 0) _nodeWasMoved = true;
        world->simulation.movingKinematics.Remove(*this);
        world->simulation.dynamics.Add(*this);
        goal.reset();
    } else {
        body.StopWatchingMoves();
        body.WantUpdates(false);
        _leaveSimulation();
    }
    for (const Ref<Collider>& collider : body.GetNode().GetAllInChildren<Collider>(scene::Search::All)) {
        Solid::Of(*collider).BodyChanged();
    }
}

void Rigid::_leaveSimulation() {
    world->simulation.dynamics.Remove(*this);
    world->simulation.Remove(object);
    for (Solid* part : std::exchange(_parts, {})) part->partOf = nullptr;
    needsRebuild = true;
    _nodeLags = false;
}

void Rigid::NodeMoved() {
    if (!isWritingNode) _nodeWasMoved = true;
}

void Rigid::Stop() {
    object.setLinearVelocity(kZero);
    object.setAngularVelocity(kZero);
    linearKick = angularKick = linearBefore = angularBefore = kZero;
    goal.reset();
}

void Rigid::AddPart(Solid& solid) {
    _parts.push_back(&solid);
    solid.partOf = this;
    needsRebuild = true;
}

void Rigid::RemovePart(Solid& solid) {
    std::erase(_parts, &solid);
    solid.partOf = nullptr;
    needsRebuild = true;
}

void Rigid::Sync() {
    if (needsRebuild) _rebuild();
    if (_nodeWasMoved) {
        _before = ToBullet(body.GetNode().WorldPose());
        _before.setOrigin(_before * centerOfMass);
        object.setCenterOfMassTransform(_before);
        _nodeWasMoved = _nodeLags = false;
        world->simulation.Moved(object);
    }
    if (Mass() != _mass || body.constraints != _constraints || body.useGravity != _usedGravity) _applyMass();
}

void Rigid::SyncNow() {
    if (!IsDynamic()) return;
    world->simulation.SyncColliders();
    Sync();
}

void Rigid::_rebuild() {
    // The shapes that the object points to are freed below, so the simulation must let go of it
    // first.
    world->simulation.Remove(object);
    std::ranges::sort(_parts, {}, &Solid::id);
    _shapes.clear();
    // `_shapes[i]` belongs to `_parts[i]`, which `_weigh` relies on; a compound may only follow at
    // the end.
    for (Solid* part : _parts) _shapes.emplace_back(part->simulated.MakeSimulated())->setUserPointer(part);

    btVector3 oldCenter = centerOfMass;
    _weigh();
    // Both poses move with the center, so that the node's pose worked out from them stays where it
    // was.
    _before.setOrigin(_before * (centerOfMass - oldCenter));
    object.translate(object.getWorldTransform().getBasis() * (centerOfMass - oldCenter));

    Shape centered;
    centered.pose.setOrigin(centerOfMass);
    // Bullet takes the object's origin as its center of mass, so a lone shape can do without a
    // compound only if it lies right there.
    if (_parts.size() > 1 || (_parts.size() == 1 && !_parts[0]->simulated.HasPoseOf(centered))) {
        auto compound = std::make_unique<btCompoundShape>();
        for (size_t i = 0; i < _parts.size(); ++i) {
            compound->addChildShape(centered.pose.inverseTimes(_parts[i]->simulated.pose), _shapes[i].get());
        }
        _shapes.push_back(std::move(compound));
    }
    object.setCollisionShape(_shapes.empty() ? &_nothing : _shapes.back().get());
    _applyMass();
    world->simulation.Add(object);
    needsRebuild = false;
}

/// Spreads the mass over the parts by their volumes. The body's own axes serve as its principal ones.
void Rigid::_weigh() {
    double volume = 0;
    btVector3 moment = kZero;
    for (Solid* part : _parts) {
        volume += VolumeOf(part->simulated);
        moment += CenterOf(part->simulated) * VolumeOf(part->simulated);
    }
    // Volumes of 8 at x = 0 and 24 at x = 4 put the center at 96 / 32 = 3.
    centerOfMass = body._centerOfMass ? ToBullet(*body._centerOfMass) : _parts.empty() ? kZero : moment / volume;

    _inertiaPerMass = Splat(_parts.empty() ? 1 : kSmallestInertia);
    for (size_t i = 0; i < _parts.size(); ++i) {
        const Shape& shape = _parts[i]->simulated;
        btVector3 own, arm = CenterOf(shape) - centerOfMass;
        _shapes[i]->calculateLocalInertia(1, own);
        const btMatrix3x3& turn = shape.pose.getBasis();
        // The diagonal of the turned inertia: each row of the rotation, squared, weighs the
        // shape's own three values.
        btVector3 turned = own.dot3(turn[0] * turn[0], turn[1] * turn[1], turn[2] * turn[2]);
        // An arm of (3, 0, 0) adds 9 about y and z and nothing about x.
        _inertiaPerMass += (turned + Splat(arm.length2()) - arm * arm) * (VolumeOf(shape) / volume);
    }
}

void Rigid::_applyMass() {
    _mass = Mass();
    _constraints = body.constraints;
    _usedGravity = body.useGravity;
    btVector3 turns = Freedom(_constraints, freeze::kRotationX);
    object.setMassProps(_mass, _inertiaPerMass * _mass);
    // The solver counts on the inertia even about frozen axes, and would push too softly.
    if (turns.isZero()) object.setInvInertiaDiagLocal(kZero);
    object.updateInertiaTensor();
    object.setLinearFactor(Freedom(_constraints, freeze::kPositionX));
    object.setAngularFactor(turns);
    object.setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    object.activate(true);
}

Pose Rigid::TruePose() const {
    if (!_nodeLags || _nodeWasMoved) return body.GetNode().WorldPose();
    return FromBullet(btTransform(object.getWorldTransform().getBasis(), object.getWorldTransform() * -centerOfMass));
}

void Rigid::Teleport(const Pose& pose) {
    body.GetNode().SetWorldPose(pose);
    _nodeWasMoved = true;
}

float Rigid::Mass() const {
    // Never NaN, which would differ from itself and make `Sync` apply the mass and wake the body
    // at each call.
    return std::isfinite(body.mass) ? std::max(body.mass, kSmallestMass) : 1;
}

void Rigid::Accelerate(double seconds, const btVector3& gravity) {
    btVector3 fall = body.useGravity ? gravity * seconds * object.getLinearFactor() : kZero;
    double damping = Damping(body.linearDamping, seconds);
    linearBefore = (object.getLinearVelocity() + linearKick + fall) * damping * object.getLinearFactor();
    linearBefore = Capped(linearBefore, body.maxLinearVelocity);
    angularBefore = (object.getAngularVelocity() + angularKick) * Damping(body.angularDamping, seconds);
    angularBefore = Capped(angularBefore * object.getAngularFactor(), body.maxAngularVelocity);
    linearKick = angularKick = kZero;

    // Gravity goes in as a force, which bounces leave out: otherwise each would gain a step's worth of speed.
    object.setLinearVelocity(linearBefore - fall * damping);
    // Velocity and force together give `linearBefore`, cap included. From rest, undamped, with
    // gravity -10 and a step of 0.02, `linearBefore` is -0.2, while the object gets speed 0 and a
    // force of -10 times its mass.
    object.applyCentralForce(fall * (damping * _mass / seconds));
    object.setAngularVelocity(angularBefore);

    // The threshold is energy per mass: 0.005 gives a speed of 0.1. The spin limit holds the same
    // energy about the axis of greatest inertia.
    double restingSpeed = std::sqrt(2 * std::max(0.f, body.sleepThreshold));
    object.setSleepingThresholds(restingSpeed, restingSpeed / std::sqrt(_inertiaPerMass[_inertiaPerMass.maxAxis()]));
    _before = object.getWorldTransform();
}

void Rigid::LimitSpeed() {
    object.setLinearVelocity(Capped(object.getLinearVelocity(), body.maxLinearVelocity));
    object.setAngularVelocity(Capped(object.getAngularVelocity(), body.maxAngularVelocity));
}

/// Cuts the step's move short where it went deep into or through something. The body keeps its speed for the bounce.
void Rigid::StopShortOfWalls() {
    btVector3 move = object.getWorldTransform().getOrigin() - _before.getOrigin();
    double length = move.length(), allowed = length;
    auto isStill = [&](const Rigid* other) {
        // A quarter of this body's speed is the limit: at 20, another at 4 is still and one at 6
        // is not.
        return !other || other->linearBefore.length2() < linearBefore.length2() / 16;
    };
    // The parts set out from where the simulation had them, which a node shown between two steps is not.
    const btTransform nodeBefore(_before.getBasis(), _before * -centerOfMass);
    for (Solid* part : _parts) {
        btVector3 half = part->simulated.LocalExtent().Half();
        double harmless = half[half.minAxis()] / 2;
        // Half the smallest half size is harmless, 0.25 for a ball of radius 0.5. A move of 0 also
        // ends here, before the division by `length`.
        if (length <= harmless) continue;
        Shape mover = part->simulated;
        mover.pose = nodeBefore * mover.pose;
        world->index.Refresh();
        world->index.Sweep(
            mover, move / length, length, {scene::kAllLayers, Triggers::Ignore},
            [&](const Solid& other) { return Collide(*part, other) && isStill(other.partOf); },
            [&](const Solid&, const Touch& touch) {
                double closing = -touch.normal.dot(move) / length;
                // Depth is measured along the normal, so a grazing touch may run on. This also
                // drops surfaces that the move leaves, where `closing` is not above zero.
                if ((length - touch.distance) * closing <= harmless) return;
                // Length 1, distance 0.4 and closing 0.5 go 0.3 deep; where that is too much, 0.4
                // + 0.0002 / 0.5 = 0.4004 is allowed.
                allowed = std::min(allowed, touch.distance + kBite / closing);
            });
    }
    if (allowed < length) object.getWorldTransform().setOrigin(_before.getOrigin() + move * (allowed / length));
}

void Rigid::WriteNode() {
    // A sleeping body needs one more write if its node still shows a pose between steps.
    if (!IsAwake() && !_nodeLags) return;
    const btTransform& now = object.getWorldTransform();
    Pose pose = FromBullet(btTransform(now.getBasis(), now * -centerOfMass));
    if (Accept(IsFinite(pose.position) && IsFinite(pose.rotation), "simulated pose")) {
        _show(pose);
        _nodeWasMoved = _nodeLags = false;
    } else {
        // A pose that is not finite is never shown; the body stops, and the next `Sync` takes it
        // back to where its node is.
        Stop();
        _nodeWasMoved = true;
    }
}

void Rigid::ShowBetweenSteps(float fraction, float stepSeconds) {
    if (!IsDynamic() || _nodeWasMoved || needsRebuild) return;
    if (!IsAwake()) return WriteNode();
    btTransform shown, now = object.getWorldTransform();
    // From x = 2 to 3 in the last step, a fraction of 0.25 shows 2.25, or 3.25 when extrapolated
    // at that same speed.
    if (body.interpolation == Interpolation::Extrapolate) {
        btTransformUtil::integrateTransform(now, object.getLinearVelocity(), object.getAngularVelocity(),
                                            fraction * stepSeconds, shown);
    } else {
        shown = btTransform(_before.getRotation().slerp(now.getRotation(), fraction),
                            _before.getOrigin().lerp(now.getOrigin(), fraction));
    }
    isShowingBetweenSteps = true;
    _show(FromBullet(btTransform(shown.getBasis(), shown * -centerOfMass)));
    isShowingBetweenSteps = false;
    _nodeLags = true;
}

void Rigid::_show(const Pose& pose) {
    // Lets `NodeMoved` tell this write from a move by others; otherwise the next `Sync` could take
    // a pose between steps for the true one.
    isWritingNode = true;
    body.GetNode().SetWorldPoseUnheeded(pose);
    isWritingNode = false;
}

}  // namespace atrium::physics::detail
