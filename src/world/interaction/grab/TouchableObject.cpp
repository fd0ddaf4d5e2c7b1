/*
 * Tracks whether an object is touched and tells a list of listeners when that changes. One source
 * forwards an interactable's touch events while enabled. The other starts a touch when a hand or a
 * tagged collider enters its trigger, then compares bounds on each fixed step to find out when the
 * touch is over, with two collider slots that delay the end.
 */
#include "world/interaction/grab/TouchableObject.h"

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/toolkit/grab/Grabber.h"

namespace atrium::interaction {

namespace {

/// Overlaps that exist when the app starts are no touches.
constexpr double kDeafSeconds = 0.1;

}  // namespace

void BaseTouchableObject::_objectTouched(Ref<scene::Node> sender) {
    for (const auto& listener : _touchables) {
        if (listener) listener->OnTouchedCallback(sender);
    }
    // Set after the callbacks, so a listener that reads the flag still sees the state before the
    // touch.
    isTouched = true;
}

void BaseTouchableObject::_objectUntouched(Ref<scene::Node> sender) {
    for (const auto& listener : _touchables) {
        if (listener) listener->OnUntoucheddCallback(sender);
    }
    isTouched = false;
}

void VRTK_TouchableObject::OnCreate() {
    BaseTouchableObject::OnCreate();
    _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
}

void VRTK_TouchableObject::_subscribeListener() {
    if (!_interactableObject) _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (!_interactableObject) return;
    _interactableObject->OnTouched.Add(this, &VRTK_TouchableObject::_vrtkObjectTouched);
    _interactableObject->OnUntouched.Add(this, &VRTK_TouchableObject::_vrtkObjectUntouched);
}

void VRTK_TouchableObject::_unsubscribeListener() {
    if (!_interactableObject) return;
    _interactableObject->OnTouched.RemoveAll(this);
    _interactableObject->OnUntouched.RemoveAll(this);
}

Ref<scene::Node> ColliderTouchableObject::_senderOf(const Ref<physics::Collider>& collider) {
    if (!collider) return {};
    Ref<toolkit::Grabber> hand = collider->GetNode().GetInParents<toolkit::Grabber>();
    return hand ? hand->GetNode() : collider->GetNode();
}

void ColliderTouchableObject::OnStart() {
    _targetCollider = Get<physics::Collider>();
}

void ColliderTouchableObject::OnTriggerEnter(physics::Collider& other) {
    if (!IsEnabled() || Time::Now() < kDeafSeconds) return;
    Ref<toolkit::Grabber> hand = other.GetNode().GetInParents<toolkit::Grabber>();
    Ref<physics::Body> body = other.AttachedBody();
    // Three things qualify: a collider below a grabber, one with the tag itself, or one whose
    // attached body has the tag.
    if (!hand && other.GetNode().tag != triggerTag && !(body && body->GetNode().tag == triggerTag)) return;
    // Both slots take the newest collider. If one enters during a touch, it replaces the earlier
    // one in both and the listeners hear nothing new.
    _triggerCollider = _previousTriggerCollider = other;
    if (!isTouched) _objectTouched(_senderOf(_triggerCollider));
}

void ColliderTouchableObject::OnFixedUpdate() {
    // Leaving the trigger says nothing: a touch ends once the toucher's bounds have left the target's for two steps.
    if (!isTouched) return;
    if (!_triggerCollider && !_previousTriggerCollider) {
        // The exchange empties the slot before the listeners run, so one touch gives one untouch.
        if (_lastTouchedCollider) _objectUntouched(_senderOf(std::exchange(_lastTouchedCollider, {})));
        return;
    }
    if (!_targetCollider) _targetCollider = Get<physics::Collider>();
    if (_targetCollider) _targetColliderBounds = _targetCollider->WorldBounds();
    auto hasLeft = [&](const Ref<physics::Collider>& collider) {
        return collider && !collider->WorldBounds().Intersects(_targetColliderBounds);
    };
    bool previousWasSet = bool(_previousTriggerCollider);
    // Suppose collider A fills both slots and moves away. The first step empties the previous slot
    // and keeps A as current, the second empties the current one, and the third finds both empty
    // and reports the untouch. If A is back within the bounds by the second step, the touch goes
    // on without a callback.
    if (hasLeft(_triggerCollider)) {
        _lastTouchedCollider = _triggerCollider;
        if (_previousTriggerCollider) {
            _triggerCollider = std::exchange(_previousTriggerCollider, {});
            return;
        }
        _triggerCollider = {};
    }
    if (previousWasSet && hasLeft(_previousTriggerCollider)) _previousTriggerCollider = {};
}

void ColliderTouchableObject::OnDisable() {
    // Fixed steps may not run while disabled, so a running touch is ended here at once rather than
    // after the usual delay.
    if (isTouched) _objectUntouched(_triggerCollider ? Ref<scene::Node>(_triggerCollider->GetNode()) : nullptr);
    _triggerCollider = _previousTriggerCollider = _lastTouchedCollider = {};
    isTouched = false;
}

}  // namespace atrium::interaction
