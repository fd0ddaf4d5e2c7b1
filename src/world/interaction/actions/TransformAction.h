#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Tween.h"

namespace atrium::interaction {

/// Moves, turns and scales a node to a destination, and back to how it stood at first.
class TransformAction : public scene::Component {
public:
    /// When empty, its own node.
    Ref<scene::Node> target;
    /// The destinations are added to the first values; the scale too.
    bool additive = true;
    float duration = 0.5f;
    bool doMove = true, doRotate = false, doScale = false;
    Vec3 destinationPosition, destinationRotation, destinationScale;

    /// Of overlapping transitions, only the last reports its end.
    Event<> onStartCallback, onEndCallback;

    void DoTransform(bool toDestination);
    /// The pose that the transitions start from, and go back to; else the target's when this was made.
    void SetOriginal(Vec3 position, Vec3 rotation, Vec3 scale) {
        _targetOriginalPosition = position;
        _targetOriginalRotation = rotation;
        _targetOriginalScale = scale;
    }
    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    Vec3 _targetOriginalPosition, _targetOriginalRotation, _targetOriginalScale;
    scene::Tweening _tweenMove, _tweenRotate, _tweenScale;
};

}  // namespace atrium::interaction
