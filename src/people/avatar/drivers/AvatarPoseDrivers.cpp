#include "people/avatar/drivers/AvatarPoseDrivers.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "people/avatar/pose/AvatarEntity.h"

namespace atrium::avatar {

namespace {

constexpr float kZero = 1e-10f;

/// Whether the joint was given this very pose last time.
bool Kept(std::span<const DrivenJoint> driven, const JointPose& given, size_t i) {
    if (i >= driven.size()) return false;
    const JointPose& last = driven[i].given;
    return last.Updated && last.Position == given.Position && last.Rotation == given.Rotation;
}

/// Each change of a joint touches all below it, so a joint that stays as it is is left alone; one that was given the
/// same pose before is not even looked at.
void Place(scene::Node& joint, std::optional<Vec3> position, const JointPose& given, std::span<DrivenJoint> driven,
           int i) {
    if (size_t(i) < driven.size()) {
        if (Kept(driven, given, size_t(i))) return;
        JointPose& last = driven[size_t(i)].given;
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

void AvatarPoseDriverBody::DriveChanged(const AvatarDataModel& model, PoseChanges changes) {
    if (changes.body == PoseChanges::kAll || model.body.size() > 32) return DrivePose(model);
    const UpdateBodyTransformsJob job{model.body, _driven};
    for (uint32_t left = changes.body; left; left &= left - 1) {
        const auto i = size_t(std::countr_zero(left));
        if (i >= _driven.size() || i >= model.body.size()) break;
        if (Kept(_driven, model.body[i], i)) continue;
        if (scene::Node* joint = _joint(i)) job.Execute(int(i), *joint);
    }
}

void AvatarPoseDriverBase::OnCreate() {
    _entity = GetNode().GetInParents<AvatarEntity>(scene::Search::All);
    _live = true;
    if (_entity) _entity->_listDrivers();
}

void AvatarPoseDriverBase::OnDestroy() {
    _live = false;
    if (_entity) _entity->_forgetDriver(*this);
}

void AvatarPoseDriverSkeleton::SetJoints(std::vector<Ref<scene::Node>> newJoints) {
    joints = std::move(newJoints);
    if (joints.size() <= _nearby.size()) {
        _spilled.clear();
        _driven = _nearby.first(joints.size());
        std::ranges::fill(_driven, DrivenJoint{});
    } else {
        _spilled.assign(joints.size(), {});
        _driven = _spilled;
    }
    for (const Ref<scene::Node>& joint : joints) {
        if (!joint) continue;
        const auto watches = joint->GetAll<AvatarJointWatch>();
        const auto mine = std::ranges::find_if(watches, [&](const auto& watch) { return watch->driver == this; });
        if (mine == watches.end()) {
            // Its creation, now or once the joint is first active, gives the joint's pointer.
            joint->Add<AvatarJointWatch>([&](AvatarJointWatch& watch) { watch.driver = this; });
        } else if ((*mine)->IsWatching()) {
            _watched(*joint, true);
        }
    }
}

void AvatarPoseDriverSkeleton::_watched(const scene::Node& node, bool alive) {
    for (size_t i = 0; i < joints.size() && i < _driven.size(); ++i) {
        if (joints[i].Key() == &node) _driven[i].node = alive ? const_cast<scene::Node*>(&node) : nullptr;
    }
}

void AvatarJointWatch::OnCreate() {
    _watching = true;
    if (driver) driver->_watched(GetNode(), true);
}

void AvatarJointWatch::OnDestroy() {
    // Before the node goes: the driver reaches it through its reference from now on, which reads as empty.
    _watching = false;
    if (driver) driver->_watched(GetNode(), false);
}

void AvatarPoseDriverBody::DrivePose(const AvatarDataModel& model) {
    const UpdateBodyTransformsJob job{model.body, _driven};
    // Most joints keep their pose from one frame to the next: those are passed over before their node is looked at.
    for (size_t i = 0; i < _driven.size() && i < model.body.size(); ++i) {
        if (Kept(_driven, model.body[i], i)) continue;
        if (scene::Node* joint = _joint(i)) job.Execute(int(i), *joint);
    }
}

void AvatarPoseDriverHands::DrivePose(const AvatarDataModel& model) {
    scene::Node* wrist = _driven.empty() ? nullptr : _joint(0);
    if (!wrist) return;
    const bool isLeft = hand == Handedness::Left;
    const bool tracked = isLeft ? model.handLeftTracked : model.handRightTracked;
    const std::vector<JointPose>& poses = isLeft ? model.handLeft : model.handRight;
    scene::Node& root = *wrist;
    if (tracked) {
        if (!root.HasUnitScale() && SquaredLength(root.LocalScale()) < kZero) root.SetLocalScale(Vec3(1));
        const UpdateHandTransformsJob job{poses, updateRootPose, _driven};
        for (size_t i = 0; i < _driven.size() && i < poses.size(); ++i) {
            if (Kept(_driven, poses[i], i)) continue;
            if (scene::Node* joint = _joint(i)) job.Execute(int(i), *joint);
        }
        return;
    }
    const bool ownsItsHands =
        _entity && (_entity->AvatarType == AvatarTypeEnum::Local || _entity->AvatarType == AvatarTypeEnum::Editor);
    if (!ownsItsHands && SquaredLength(GetNode().LocalPosition()) >= 1e-4f) return;
    if (SquaredLength(root.LocalScale()) >= kZero) root.SetLocalScale(Vec3(0));
}

void AvatarPoseDriverHands::DriveChanged(const AvatarDataModel& model, PoseChanges changes) {
    const bool isLeft = hand == Handedness::Left;
    const std::vector<JointPose>& poses = isLeft ? model.handLeft : model.handRight;
    // Only the blend may move the wrist between two frames; a new frame looks at it in any case.
    const uint32_t changed = changes.Hand(hand) | (changes.onlyBlendMoved ? 0 : 1);
    if (!changed) return;
    // A hidden hand, or one that must be shown again, takes the whole way.
    scene::Node* wrist = _driven.empty() ? nullptr : _joint(0);
    if (changed == PoseChanges::kAll || !(isLeft ? model.handLeftTracked : model.handRightTracked) || poses.empty() ||
        !wrist || (!wrist->HasUnitScale() && SquaredLength(wrist->LocalScale()) < kZero))
        return DrivePose(model);
    const UpdateHandTransformsJob job{poses, updateRootPose, _driven};
    for (uint32_t left = changed; left; left &= left - 1) {
        const auto i = size_t(std::countr_zero(left));
        if (i >= _driven.size() || i >= poses.size()) break;
        if (Kept(_driven, poses[i], i)) continue;
        if (scene::Node* joint = i == 0 ? wrist : _joint(i)) job.Execute(int(i), *joint);
    }
}

}  // namespace atrium::avatar
