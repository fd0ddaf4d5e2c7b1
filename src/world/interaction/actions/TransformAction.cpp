/*
 * Tweens a node's local position, rotation and scale between its recorded first pose and a
 * destination. OnCreate settles the target and records that pose, so it has to run before
 * DoTransform. The end is reported by a delayed call as long as the tweens, not by the tweens
 * themselves.
 */
#include "world/interaction/actions/TransformAction.h"

namespace atrium::interaction {

void TransformAction::DoTransform(bool toDestination) {
    auto goal = [&](Vec3 original, Vec3 destination) {
        // An original of 1 and a destination of 0.5 give 1.5 when additive, else 0.5. An additive
        // scale of 0 therefore keeps the size.
        return !toDestination ? original : additive ? original + destination : destination;
    };
    onStartCallback();
    // Otherwise the end of an interrupted transition would be reported in the middle of this one.
    CancelCalls();
    for (const scene::Tweening* tween : {&_tweenMove, &_tweenRotate, &_tweenScale}) {
        if (tween->IsPlaying()) tween->Kill();
    }
    if (doMove) _tweenMove = TweenLocalPosition(*target, goal(_targetOriginalPosition, destinationPosition), duration);
    if (doRotate)
        _tweenRotate = TweenLocalRotation(*target, Euler(goal(_targetOriginalRotation, destinationRotation)), duration);
    if (doScale) _tweenScale = TweenScale(*target, goal(_targetOriginalScale, destinationScale), duration);
    CallAfter("End", duration, {this, [this] { onEndCallback(); }});
}

void TransformAction::ListFields(Fields& fields) {
    ATRIUM_FIELDS(target, additive, duration, doMove, doRotate, doScale, destinationPosition, destinationRotation,
                  destinationScale);
}

void TransformAction::OnCreate() {
    if (!target) target = GetNode();
    _targetOriginalPosition = target->LocalPosition();
    _targetOriginalRotation = ToEuler(target->LocalRotation());
    _targetOriginalScale = target->LocalScale();
}

}  // namespace atrium::interaction
