#include "platform/toolkit/grab/Toucher.h"

#include "platform/physics/Queries.h"
#include "platform/toolkit/grab/Grabber.h"

namespace atrium::toolkit {
namespace {

constexpr size_t kMaxColliders = 64;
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
        Ref<Interactable> owner = Interactable::Of(*collider);
        if (!owner) continue;
        float distance = Distance(point, collider->ClosestPoint(point)) +
                         Distance(point, collider->WorldBounds().center) * kCenterWeight;
        if (distance < least) {
            least = distance;
            nearest = owner;
        }
    }
    return nearest;
}

void Toucher::_touch(Ref<Interactable> next) {
    if (next == _touched) return;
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
