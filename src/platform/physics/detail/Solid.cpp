#include "platform/physics/detail/Solid.h"

#include "platform/base/detail/SlabPool.h"
#include "platform/physics/detail/World.h"
#include "platform/scene/ComponentChanges.h"

namespace atrium::physics::detail {
namespace {

/// Colliders made together lie together, each from the start of a cache line.
using SolidPool = base::detail::SlabPoolOf<Solid, 128, 64>;

}  // namespace

void* Solid::operator new(size_t size) {
    return SolidPool::New(size);
}

void Solid::operator delete(void* solid) {
    SolidPool::Delete(solid);
}

Solid::Solid(Collider& collider) : collider(collider), world(World::Shared()), id(++world->lastSolidId) {
    world->solids[id] = this;
}

Solid::~Solid() {
    Retire();
}

void Solid::Retire() {
    if (std::exchange(_retired, true)) return;
    SetEnabled(false);
    world->index.Remove(*this);
    world->triggers.changed.Remove(*this);
    world->triggers.someRetired = true;
    world->simulation.Remove(*this);
    world->solids.erase(id);
    for (int other : ignored) {
        if (Solid* solid = world->Find(other)) solid->ignored.erase(id);
    }
}

void Solid::SetEnabled(bool enabled) {
    if (!enabled) {
        _enlist();
        ++life;
    }
    _enabled = enabled && !_retired;
    _enlist();
}

void Solid::_enlist() {
    if (!_enabled) return;
    world->index.changed.Add(*this);
    world->triggers.changed.Add(*this);
    // The simulation needs no news of the moves that it makes itself.
    if ((!partOf || !partOf->isWritingNode) && !_isCarried()) world->simulation.changed.Add(*this);
}

/// A move that its dynamic body makes as it writes the step to its node leaves it where it was on the body.
bool Solid::_isCarried() const {
    return body && !_bodyIsStale && Rigid::Of(*body).isWritingNode;
}

void Solid::Moved() {
    // Queries and triggers go by where the simulation has a body, not by where it is shown between two steps.
    if (_isCarried() && Rigid::Of(*body).isShowingBetweenSteps) return;
    if (_ridesBody && !_isCarried()) _ridesBody = false;
    // A node moves more than once in some frames: the second time, all is on the lists already.
    if (_placeIsStale && _isListed()) return;
    _placeIsStale = true;
    _enlist();
}

void Solid::Reshaped() {
    _formIsStale = true;
    Moved();
}

void Solid::RulesChanged() {
    rulesAreNew = _layerIsStale = true;
    _enlist();
}

void Solid::BodyChanged() {
    // A body that stops being simulated stands where its node is shown, which may lag behind the simulation.
    _bodyIsStale = _placeIsStale = true;
    RulesChanged();
}

void Solid::Refresh() {
    if (!_enabled) return;
    if (std::exchange(_layerIsStale, false)) layer = collider.GetNode().Layer();
    if (std::exchange(_bodyIsStale, false)) {
        _findBody();
        _ridesBody = false;
    }
    if (!std::exchange(_placeIsStale, false)) return;
    // What a flying body carries is placed from the body's node alone: the nodes between them, which may be many,
    // are left unread, and so is the scale, which no such move changes.
    if (_ridesBody && !_formIsStale) {
        shape.pose = ToBullet(body->GetNode().WorldPose()) * _inBody;
    } else {
        shape = ShapeAt(collider.GetNode().WorldPose());
        _ridesBody = body && Rigid::Of(*body).IsDynamic();
        if (_ridesBody) _inBody = ToBullet(body->GetNode().WorldPose()).inverseTimes(shape.pose);
    }
    extent = shape.WorldExtent();
}

void Solid::_findBody() {
    const Body* before = body.Get();
    body = nullptr;
    for (Ref<scene::Node> node = collider.GetNode(); node && !body; node = node->Parent()) {
        Ref<Body> found = node->Get<Body>();
        if (found && Rigid::Of(*found).IsEnabled()) body = found;
    }
    // The audience is read from the body's node too.
    if (body.Get() != before) ++scene::ComponentChanges();
}

Shape Solid::ShapeAt(const Pose& pose) {
    if (std::exchange(_formIsStale, false)) _form = collider.GetForm();
    Vec3 scale = collider.GetNode().LossyScale();
    if (!Accept(IsFinite(scale) && IsFinite(pose.position) && IsFinite(pose.rotation), "pose")) return shape;
    return Shape::Place(_form, pose, scale);
}

void Solid::AskAhead(int step) const noexcept {
    if (step == 2) {
        // The flags, the places on the lists, the extent and the shape.
        for (size_t line = 0; line < 4; ++line) __builtin_prefetch(reinterpret_cast<const char*>(this) + 64 * line);
    } else if (step == 1) {
        __builtin_prefetch(&collider);
        body.AskAhead();
        __builtin_prefetch(leaf);
    } else {
        collider.GetNode().AskForWorld();
    }
}

bool Solid::IsOn() const {
    return _enabled && !shape.IsVoid() && (!body || body->DetectsCollisions());
}

bool Solid::MayTouch(const Solid& other) const {
    if (world->ignoredLayers[layer] & scene::MaskOf(other.layer) || ignored.contains(other.id)) return false;
    const Body *own = body.Get(), *others = other.body.Get();
    if (own && own->ExcludedLayers() & scene::MaskOf(other.layer)) return false;
    if (others && others->ExcludedLayers() & scene::MaskOf(layer)) return false;
    return own != others;
}

std::array<Ref<scene::Node>, 2> Solid::Audience() const {
    scene::Node& node = collider.GetNode();
    return {node, body && &body->GetNode() != &node ? &body->GetNode() : nullptr};
}

size_t Solid::AudienceStamp() const {
    auto stampOf = [](const scene::Component& component) {
        const auto& all = component.GetNode().Components();
        return all.size() + reinterpret_cast<size_t>(all.back());
    };
    return stampOf(collider) + (body ? stampOf(*body) : 0);
}

bool Solid::HasContactListener() {
    if (size_t stamp = AudienceStamp(); stamp != std::exchange(_listenerStamp, stamp)) {
        _hasContactListener = std::ranges::any_of(
            Audience(), [](const Ref<scene::Node>& node) { return node && node->Get<IContactListener>(); });
    }
    return _hasContactListener;
}

}  // namespace atrium::physics::detail
