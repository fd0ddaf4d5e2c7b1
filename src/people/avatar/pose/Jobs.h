#pragma once

#include "people/avatar/pose/AvatarDataModel.h"

// Blends of two poses by data-parallel jobs. The pose stream blends on the main thread instead, so nothing runs
// these yet.
namespace atrium::avatar {

/// Each joint between its old and new pose.
struct JointPoseLerpJob {
    std::span<const JointPose> oldFrame, newFrame;
    float interpolate = 0;
    std::span<JointPose> interpolatedFrame;

    void Execute(int i) const {
        interpolatedFrame[i] = {Lerp(oldFrame[i].Position, newFrame[i].Position, interpolate),
                                Slerp(oldFrame[i].Rotation, newFrame[i].Rotation, interpolate)};
    }
};

/// Each body joint of the interpolated model towards the new model's, over as many joints as the old model has.
struct FrameBlendJob {
    const AvatarDataModel* oldFrame = nullptr;
    const AvatarDataModel* newFrame = nullptr;
    float interpolate = 0;
    AvatarDataModel* interpolatedFrame = nullptr;

    void Execute(int i) const {
        if (size_t(i) >= oldFrame->body.size() || size_t(i) >= interpolatedFrame->body.size()) return;
        JointPose& joint = interpolatedFrame->body[size_t(i)];
        const JointPose& target = newFrame->body[size_t(i)];
        joint = {Lerp(joint.Position, target.Position, interpolate),
                 Slerp(joint.Rotation, target.Rotation, interpolate)};
    }
};

}  // namespace atrium::avatar
