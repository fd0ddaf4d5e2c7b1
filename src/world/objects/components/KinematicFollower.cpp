/*
 * Keeps a node at a fixed offset from a target by rewriting its world pose every frame.
 * StartFollowing records the offset in the target's frame and launches the loop, which ends on
 * cancellation or when either node is gone.
 */
#include "world/objects/components/KinematicFollower.h"

#include "platform/base/Wait.h"

namespace atrium::objects {

void KinematicFollower::StartFollowing(scene::Node& target) {
    // Has to come first, because stopping also clears the target.
    StopFollowing();
    _targetTransform = target;
    _cancel.emplace();
    _calculateLocalOffsets();
    _follow(_cancel->Token());
}

void KinematicFollower::StopFollowing() {
    if (_cancel) {
        _cancel->Cancel();
        _cancel.reset();
    }
    _targetTransform = {};
}

void KinematicFollower::_calculateLocalOffsets() {
    const Quat inverse = Inverse(_targetTransform->Rotation());
    // Held in the target's rotation, so the node swings round with it. With an unrotated target at
    // x = 1 and the node at x = 3, the offset is 2.
    _localPositionOffset = inverse * (_objectTransform->Position() - _targetTransform->Position());
    _localRotationOffset = inverse * _objectTransform->Rotation();
}

Task<> KinematicFollower::_follow(CancelToken token) {
    while (!token.IsCancelled() && _targetTransform && _objectTransform) {
        const Quat rotation = _targetTransform->Rotation();
        _objectTransform->SetWorldPose(
            {_targetTransform->Position() + rotation * _localPositionOffset, rotation * _localRotationOffset});
        co_await NextFrame(token);
    }
}

}  // namespace atrium::objects
