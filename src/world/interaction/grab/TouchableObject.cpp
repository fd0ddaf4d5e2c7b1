#include "world/interaction/grab/TouchableObject.h"

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/toolkit/grab/Grabber.h"

namespace atrium::interaction {

namespace {

/// Overlaps that exist when the app starts are no touches.
constexpr double kDeafSeconds = 0.1;
constexpr int kStepsToUntouch = 3;

}  // namespace

void BaseTouchableObject::Announce(bool touched, Ref<scene::Node> sender) {
    for (const auto& listener : _touchables) {
        if (listener) touched ? listener->OnTouchedCallback(sender) : listener->OnUntoucheddCallback(sender);
    }
    isTouched = touched;
}

void VRTK_TouchableObject::OnEnable() {
    if (!_interactableObject) _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (!_interactableObject) return;
    _interactableObject->OnTouched.Add(this, [this](const toolkit::Interaction& by) { Announce(true, by.hand); });
    _interactableObject->OnUntouched.Add(this, [this](const toolkit::Interaction& by) { Announce(false, by.hand); });
}

void VRTK_TouchableObject::OnDisable() {
    if (!_interactableObject) return;
    _interactableObject->OnTouched.RemoveAll(this);
    _interactableObject->OnUntouched.RemoveAll(this);
}

void ColliderTouchableObject::OnTriggerEnter(physics::Collider& other) {
    if (!IsEnabled() || Time::Now() < kDeafSeconds) return;
    Ref<toolkit::Grabber> hand = other.GetNode().GetInParents<toolkit::Grabber>();
    Ref<physics::Body> body = other.AttachedBody();
    if (!hand && other.GetNode().tag != triggerTag && !(body && body->GetNode().tag == triggerTag)) return;
    _triggerCollider = other;
    _sender = hand ? hand->GetNode() : other.GetNode();
    _stepsAway = 0;
    if (!isTouched) Announce(true, _sender);
}

void ColliderTouchableObject::OnFixedUpdate() {
    if (!isTouched) return;
    bool isNear =
        _triggerCollider && _triggerCollider->WorldBounds().Intersects(Require<physics::Collider>()->WorldBounds());
    _stepsAway = isNear ? 0 : _stepsAway + 1;
    if (_stepsAway >= kStepsToUntouch) _end();
}

void ColliderTouchableObject::_end() {
    if (isTouched) Announce(false, _sender);
    _triggerCollider = {};
}

}  // namespace atrium::interaction
