#pragma once

#include <array>

#include "people/avatar/providers/AvatarPoseProviderBase.h"

namespace atrium::avatar {

/// Copies optical hand tracking: each tracked joint, against the joint it hangs from.
class AvatarHandPoseProviderXRHands : public AvatarHandPoseProviderBase {
public:
    /// The target has an older rig's 24 joints. Found again in every tracked frame.
    bool oculusHand = true;

    void UpdatePose(std::vector<JointPose>& joints) override;
    /// From the hand tracking, once the headset's state of the frame is in.
    void UpdatedHands();

private:
    /// Joint of the 26-joint layout to joint of an older rig's 24; the metacarpals of the four fingers have none.
    static constexpr std::array<int, kHandJoints> _fingerMap{0, 1, 20, 21, 22, 23, -1, 3,  4,  5,  6,  -1, 7,
                                                             8, 9, 10, -1, 16, 17, 18, 19, -1, 12, 13, 14, 15};

    void OnEnable() override;
    void OnDisable() override;
    void _computeLocalPoses();

    /// One for each of the 26 joints; the wrist's in the play area, the others against their parents.
    std::vector<Pose> _jointLocalPoses;
    Pose _rootPose;
};

}  // namespace atrium::avatar
