/*
 * Switches an object's menu items out of reach and back according to its body's speed, checked
 * each physics step. The items are collected once at start, and _set tells them only when the
 * state changes or the component is disabled.
 */
#include "world/objects/components/MenuReach.h"

#include "platform/physics/Body.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::objects {

void MenuReach::OnStart() {
    _body = Get<physics::Body>();
    _items = GetNode().GetAllInChildren<widgets::MenuViewItem>(scene::Search::All);
}

void MenuReach::OnFixedUpdate() {
    if (!_body) return;
    bool flies = false;
    if (!_body->IsKinematic() && !_body->IsSleeping()) {
        // Two limits prevent flicker: at 0.5 m/s an object in reach stays in reach, and one out of
        // reach stays out.
        const float limit = _outOfReach ? kReturnSpeed : kLeaveSpeed;
        const Vec3 velocity = _body->Velocity();
        flies = glm::dot(velocity, velocity) > limit * limit;
    }
    if (flies != _outOfReach) _set(flies);
}

void MenuReach::OnDisable() {
    _set(false);
}

void MenuReach::_set(bool outOfReach) {
    _outOfReach = outOfReach;
    for (const Ref<widgets::MenuViewItem>& item : _items) {
        if (item) item->SetOutOfReach(outOfReach);
    }
}

}  // namespace atrium::objects
