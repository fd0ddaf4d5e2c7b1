#pragma once

#include <array>
#include <memory>

#include "people/avatar/providers/AvatarPoseProviderBase.h"
#include "world/interaction/grab/GrabAttach.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/poses/HandPoseDefinition.h"

namespace atrium::avatar {

/// Poses a hand that holds a controller: the wrist follows the controller, and the fingers take the poses of a
/// definition, chosen and blended by what they touch and press. A grabbing hand takes the grab pose.
class AvatarHandPoseProviderController : public AvatarHandPoseProviderBase {
public:
    using FingerPose = interaction::FingerPose;
    using Definition = std::shared_ptr<const interaction::HandPoseDefinition>;

    /// Of the wrist from the controller, for hands of 26 joints. The definition's offsets replace them.
    Vec3 positionOffset{0.04f, 0.045f, -0.108f};
    Vec3 rotationOffset{8, 2.4f, 277.1f};
    /// The definition in use this frame.
    Definition currentDefinition;

    void UpdatePose(std::vector<JointPose>& joints) override;
    /// Every finger at its rest pose of a definition, at once.
    void SetRestPoses(std::vector<JointPose>& joints, const interaction::HandPoseDefinition& definition);

private:
    using Finger = std::array<int, 3>;
    enum class Apply { Set, Smooth };

    bool _loadDefinitions(std::vector<JointPose>& joints);
    bool _isTwentySixJoints(const std::vector<JointPose>& joints) const { return joints.size() >= 25; }
    float _sign(const std::vector<JointPose>& joints) const { return _isTwentySixJoints(joints) && _isLeft() ? -1 : 1; }
    Quat _rootRotation(const std::vector<JointPose>& joints, const FingerPose& pose) const;
    void _apply(std::vector<JointPose>& joints, const Finger& finger, const FingerPose& pose, Apply how) const;
    void _blend(std::vector<JointPose>& joints, const Finger& finger, const FingerPose& a, const FingerPose& b,
                float weight) const;
    FingerPose _stickBlend(const interaction::HandPoseDefinition& d, Vec2 stick) const;
    void _followController(std::vector<JointPose>& joints, const interaction::XRInput::ControllerState& state);

    Definition _definition, _defaultGrabDefinition, _customGrabDefinition, _overrideGrabDefinition;
    bool _isOverrideDynamic = false;
    Finger _thumbJoints{20, 21, 22}, _indexJoints{3, 4, 5}, _middleJoints{7, 8, 9}, _ringJoints{16, 17, 18},
        _pinkyJoints{12, 13, 14};
    FingerPose _currentThumbPose;
    interaction::XRInput::Controller _controller = interaction::XRInput::Controller::LController;
    bool _isGrabbing = false;
};

}  // namespace atrium::avatar
