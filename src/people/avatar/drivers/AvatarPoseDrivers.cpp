#include "people/avatar/drivers/AvatarPoseDrivers.h"

#include <bit>
#include <optional>

#include "people/avatar/pose/AvatarEntity.h"

namespace atrium::avatar {

namespace {

constexpr float kZero = 1e-10f;

/// Whether the joint was given this very pose last time.
bool Kept(std::span<const JointPose> driven, const JointPose& given, size_t i) {
    if (i >= driven.size()) return false;
    const JointPose& last = driven[i];
    return last.Updated && last.Position == given.Position && last.Rotation == given.Rotation;
}

/// Each change of a joint touches all below it, so a joint that stays as it is is left alone; one that was given the
/// same pose before is not even looked at.
void Place(scene::Node& joint, std::optional<Vec3> position, const JointPose& given, std::span<JointPose> driven,
           int i) {
    if (size_t(i) < driven.size()) {
        if (Kept(driven, given, size_t(i))) return;
        JointPose& last = driven[size_t(i)];
        last = given;
        last.Updated = true;
    }
    const Pose pose{position.value_or(joint.LocalPosition()), Normalized(given.Rotation)};
    if (pose.position != joint.LocalPosition() || pose.rotation != joint.LocalRotation()) joint.SetLocalPose(pose);
}

}  // namespace

void UpdateBodyTransformsJob::Execute(int i, scene::Node& joint) const {
    const bool moves = SquaredLength(poses[i].Position) >= kZero;
    Place(joint, moves ? std::optional(poses[i].Position) : std::nullopt, poses[i], driven, i);
}

void UpdateHandTransformsJob::Execute(int i, scene::Node& joint) const {
    if (i == 0 && !updateRootPose) return;
    Place(joint, IsPositionedHandJoint(i) ? std::optional(poses[i].Position) : std::nullopt, poses[i], driven, i);
}

void AvatarPoseDriverBody::DrivePose(const AvatarDataModel& model) {
    if (joints.empty()) return;
    const UpdateBodyTransformsJob job{model.body, _driven};
    // Most joints keep their pose from one frame to the next: those are passed over before their node is looked at.
    for (size_t i = 0; i < joints.size() && i < model.body.size(); ++i) {
        if (!Kept(_driven, model.body[i], i) && joints[i]) job.Execute(int(i), *joints[i]);
    }
}

void AvatarPoseDriverHands::OnCreate() {
    _entity = GetNode().GetInParents<AvatarEntity>(scene::Search::All);
}

void AvatarPoseDriverHands::DrivePose(const AvatarDataModel& model) {
    if (joints.empty() || !joints[0]) return;
    const bool isLeft = hand == Handedness::Left;
    const bool tracked = isLeft ? model.handLeftTracked : model.handRightTracked;
    const std::vector<JointPose>& poses = isLeft ? model.handLeft : model.handRight;
    scene::Node& root = *joints[0];
    if (tracked) {
        if (SquaredLength(root.LocalScale()) < kZero) root.SetLocalScale(Vec3(1));
        const UpdateHandTransformsJob job{poses, updateRootPose, _driven};
        for (size_t i = 0; i < joints.size() && i < poses.size(); ++i) {
            if (!Kept(_driven, poses[i], i) && joints[i]) job.Execute(int(i), *joints[i]);
        }
        return;
    }
    const bool ownsItsHands =
        _entity && (_entity->AvatarType == AvatarTypeEnum::Local || _entity->AvatarType == AvatarTypeEnum::Editor);
    if (!ownsItsHands && SquaredLength(GetNode().LocalPosition()) >= 1e-4f) return;
    if (SquaredLength(root.LocalScale()) >= kZero) root.SetLocalScale(Vec3(0));
}

scene::Node* AvatarPoseDriverHands::_wrist() const {
    if (joints.empty()) return nullptr;
    // As the entity sets it up, the wrist is the driver's own node, which lives as long as the driver does: that
    // spares a look at the reference in each frame.
    if (joints[0].Key() == &GetNode()) return &GetNode();
    return joints[0].Get();
}

void AvatarPoseDriverHands::DriveChanged(const AvatarDataModel& model, PoseChanges changes) {
    const bool isLeft = hand == Handedness::Left;
    const std::vector<JointPose>& poses = isLeft ? model.handLeft : model.handRight;
    // A hidden hand, or one that must be shown again, takes the whole way.
    const uint32_t changed = changes.Hand(hand) | 1;
    scene::Node* wrist = _wrist();
    if (changed == PoseChanges::kAll || !(isLeft ? model.handLeftTracked : model.handRightTracked) || poses.empty() ||
        !wrist || SquaredLength(wrist->LocalScale()) < kZero)
        return DrivePose(model);
    const UpdateHandTransformsJob job{poses, updateRootPose, _driven};
    for (uint32_t left = changed; left; left &= left - 1) {
        const auto i = size_t(std::countr_zero(left));
        if (i >= joints.size() || i >= poses.size()) break;
        if (Kept(_driven, poses[i], i)) continue;
        if (i == 0) {
            job.Execute(0, *wrist);
        } else if (joints[i]) {
            job.Execute(int(i), *joints[i]);
        }
    }
}

}  // namespace atrium::avatar
