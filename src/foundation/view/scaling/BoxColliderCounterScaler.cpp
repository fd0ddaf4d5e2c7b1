/*
 * Divides a box collider's size and centre by the node's world scale on the axes whose flag is
 * off, so that they don't grow with it.
 */
#include "foundation/view/scaling/BoxColliderCounterScaler.h"

#include "platform/toolkit/grab/Interactable.h"

namespace atrium::view {

void BoxColliderCounterScaler::OnStart() {
    if (auto grabbable = GetNode().GetInParents<toolkit::Interactable>()) {
        grabbable->OnReleased.Add(this, &BoxColliderCounterScaler::UpdateCollider);
    }
    if (Ref<IRescalable> item = Get<IRescalable>())
        item->ScaleChanged().Add(this, &BoxColliderCounterScaler::UpdateCollider);
    _fit();
}

void BoxColliderCounterScaler::UpdateCollider() {
    // The search includes this node, so its own collider is fitted here too.
    for (const auto& scaler : GetNode().GetAllInChildren<BoxColliderCounterScaler>(scene::Search::All)) scaler->_fit();
}

void BoxColliderCounterScaler::_fit() {
    if (!boxCollider) boxCollider = Get<physics::BoxCollider>();
    if (!boxCollider || (scaleX && scaleY && scaleZ)) return;
    // Taken once, so that each fit starts from the unscaled box and divisions don't add up.
    if (!_originalColliderSize) {
        _originalColliderSize = boxCollider->Size();
        _originalColliderCenter = boxCollider->Center();
    }
    // An axis that scales, or whose scale is about zero, is divided by 1. With `scaleY` off,
    // height 1 at scale 2 becomes 0.5, which is 1 in the world.
    auto divisorOf = [](bool scales, float scale) { return scales || Near(scale, 0.f) ? 1 : scale; };
    Vec3 scale = GetNode().LossyScale();
    Vec3 divisor(divisorOf(scaleX, scale.x), divisorOf(scaleY, scale.y), divisorOf(scaleZ, scale.z));
    boxCollider->SetSize(*_originalColliderSize / divisor);
    boxCollider->SetCenter(_originalColliderCenter / divisor);
}

}  // namespace atrium::view
