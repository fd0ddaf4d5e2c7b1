#pragma once

#include "platform/base/Task.h"
#include "platform/scene/Node.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

/// Carries one node rigidly with a target, keeping the offset that the two had when following began. It moves the
/// node itself, once a frame, so its body should be kinematic meanwhile.
class KinematicFollower final : public Object, public IKinematicFollower {
public:
    explicit KinematicFollower(scene::Node& objectTransform) : _objectTransform(objectTransform) {}

    /// Starts again, with the offset of this moment, when it follows already.
    void StartFollowing(scene::Node& target) override;
    void StopFollowing() override;
    /// Forgets the target; the loop ends when it next looks.
    void ResetTargetTransform() { _targetTransform = {}; }
    bool IsFollowing() const { return _cancel.has_value(); }
    const Ref<scene::Node>& Target() const { return _targetTransform; }

private:
    void _calculateLocalOffsets();
    Task<> _follow(CancelToken token);

    Ref<scene::Node> _objectTransform;
    Ref<scene::Node> _targetTransform;
    Vec3 _localPositionOffset;
    Quat _localRotationOffset;
    std::optional<CancelSource> _cancel;
};

}  // namespace atrium::objects
