/*
 * Picks the one interactable that the hand touches in each frame: the thing it holds, or else the
 * nearest in an overlap sphere. Each change goes through `_touch`, which ends the old touch before
 * it starts the new one. Owners found above colliders are cached from frame to frame.
 */
#include "platform/toolkit/grab/Toucher.h"

#include "platform/physics/Queries.h"
#include "platform/scene/ComponentChanges.h"
#include "platform/toolkit/grab/Grabber.h"

namespace atrium::toolkit {
namespace {

constexpr size_t kMaxColliders = 64;
/// The colliders whose interactables are kept, at most: past that they are searched afresh.
constexpr size_t kMaxOwners = 256;
/// Between two things that the hand is inside of, the distance to their middles decides.
constexpr float kCenterWeight = 0.01f;

}  // namespace

void Toucher::ForceTouch(Node& target) {
    _touch(target.GetInParents<Interactable>());
}

void Toucher::OnUpdate() {
    Ref<Grabber> grabber = Get<Grabber>();
    _touch(grabber && grabber->Grabbed() ? grabber->Grabbed() : _findNearest());
}

Ref<Interactable> Toucher::_findNearest() {
    Vec3 point = GetNode().PointToWorld(center);
    _found.resize(kMaxColliders);
    size_t count = physics::Overlap(physics::Sphere{point, radius}, _found);

    Ref<Interactable> nearest;
    float least = physics::kEndless;
    for (const Ref<physics::Collider>& collider : std::span(_found).first(count)) {
        Ref<Interactable> owner = Interactable::Of(*collider, _above(*collider));
        if (!owner) continue;
        // With both surfaces at distance 0, middles 0.1 m and 0.3 m away add 0.001 and 0.003, so
        // the nearer middle wins.
        float distance = Distance(point, collider->ClosestPoint(point)) +
                         Distance(point, collider->WorldBounds().center) * kCenterWeight;
        if (distance < least) {
            least = distance;
            nearest = owner;
        }
    }
    return nearest;
}

Ref<Interactable> Toucher::_above(const physics::Collider& collider) {
    if (const uint64_t changes = scene::ComponentChanges(); changes != _ownersAt || _owners.size() >= kMaxOwners) {
        _ownersAt = changes;
        _owners.clear();
    }
    for (const auto& [known, above] : _owners) {
        if (known == &collider) return above;
    }
    // A collider with nothing above it is kept too, as a null, so that it is not searched again.
    return _owners.emplace_back(&collider, collider.GetNode().GetInParents<Interactable>()).second;
}

void Toucher::_touch(Ref<Interactable> next) {
    if (next == _touched) return;
    // `_touched` is emptied before the events go out, so that the check below can tell whether a
    // subscriber began a touch of its own.
    if (Ref<Interactable> last = std::exchange(_touched, {})) {
        Interaction interaction = With(last->GetNode());
        last->_untouch(GetNode());
        OnUntouched(interaction);
    }
    // A subscriber may have touched something itself, or done away with the next.
    if (_touched || !next || !next->IsActiveAndEnabled()) return;
    _touched = next;
    next->_touch(GetNode());
    if (_touched && _touched == next) OnTouched(With(next->GetNode()));
}

}  // namespace atrium::toolkit
