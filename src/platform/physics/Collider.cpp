/*
 * Turns what happens to a collider's component into notices for its `detail::Solid`, which holds
 * the physics side. Each notice names what is out of date: the shape, the rules of contact, the
 * body or the place. Queries about the collider are answered from the solid too.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/detail/Solid.h"

namespace atrium::physics {

using detail::FromBullet;
using detail::ToBullet;

Collider::Collider() : _solid(std::make_unique<detail::Solid>(*this)) {}
Collider::~Collider() = default;

Collider& Collider::SetTrigger(bool trigger) {
    if (trigger != std::exchange(_isTrigger, trigger)) _solid->RulesChanged();
    return *this;
}

void Collider::SetSurface(std::shared_ptr<Surface> surface) {
    // Compares pointers, so changing the values inside the same surface goes unnoticed here.
    if (surface != std::exchange(_surface, surface)) _solid->RulesChanged();
}

Ref<Body> Collider::AttachedBody() const {
    return GetNode().GetInParents<Body>(scene::Search::All);
}

Bounds Collider::WorldBounds() const {
    if (!IsActiveAndEnabled()) return {GetNode().Position(), {}};
    // Measured at the node's present pose, without a refresh of the solid.
    detail::Extent extent = _solid->ShapeAt(GetNode().WorldPose()).WorldExtent();
    return {FromBullet(extent.Center()), FromBullet(extent.Half() * 2)};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    // Has to come first, since both the on state and the shape are read from the solid.
    _solid->Refresh();
    if (!_solid->IsOn() || !IsFinite(point)) return point;
    return FromBullet(_solid->shape.ClosestPoint(ToBullet(point)));
}

void Collider::ListFields(Fields& fields) {
    fields("isTrigger", _isTrigger);
    fields("surface", _surface);
}

void Collider::ShapeChanged() {
    _solid->Reshaped();
}

void Collider::OnCreate() {
    _solid->Reshaped();
}

// A collider that is off hears of no moves: one that comes on takes its node's place afresh.
void Collider::OnEnable() {
    WatchMoves();
    _solid->SetEnabled(true);
    _solid->Moved();
}

void Collider::OnDisable() {
    StopWatchingMoves();
    _solid->SetEnabled(false);
}

void Collider::OnDestroy() {
    _solid->Retire();
}

void Collider::OnParentChanged() {
    // A new parent can mean another `Body` above and another place in the world, so both are
    // reported.
    _solid->BodyChanged();
    _solid->Moved();
}

void Collider::OnLayerChanged() {
    _solid->RulesChanged();
}

void Collider::OnMoved() noexcept {
    _solid->Moved();
}

}  // namespace atrium::physics
