#pragma once

#include "people/avatar/pose/AvatarDataModel.h"
#include "people/avatar/providers/AvatarPoseProviderBase.h"
#include "platform/scene/Node.h"

namespace atrium::avatar {

class AvatarEntity;

/// Puts a pose on the skeleton.
class IAvatarDrivePose {
public:
    virtual ~IAvatarDrivePose() = default;
    virtual void DrivePose(const AvatarDataModel& model) = 0;
};

/// Puts the face weights of a pose on a mesh.
class IAvatarBlendShapeDriver {
public:
    virtual ~IAvatarBlendShapeDriver() = default;
    virtual void SetBlendShapeValues(const AvatarDataModel& model) = 0;
};

/// What of a model may differ from the one that the skeleton was last given: for each hand, bit i stands for joint i.
/// The rig, the body and the wrists are always looked at; a joint whose bit is clear keeps its pose without a look.
struct PoseChanges {
    static constexpr uint32_t kAll = ~0u;
    uint32_t handLeft = kAll, handRight = kAll;
    /// Whether the model is a new blend of the same two frames as the last one: then only the rig, the body and the
    /// wrists may have moved, and the face weights and what is tracked are as they were.
    bool onlyBlendMoved = false;
    uint32_t Hand(Handedness side) const { return side == Handedness::Left ? handLeft : handRight; }
    bool IsAll() const { return handLeft == kAll && handRight == kAll; }
};

class AvatarPoseDriverBase : public scene::Component, public IAvatarDrivePose {
public:
    /// As `DrivePose`, passing over what `changes` says is as it was.
    virtual void DriveChanged(const AvatarDataModel& model, PoseChanges) { DrivePose(model); }
};

/// Nothing creates it.
class AvatarPoseDriverBlendShapes : public AvatarPoseDriverBase {
public:
    void DrivePose(const AvatarDataModel&) override {}
};

class AvatarPoseDriverSkeleton : public AvatarPoseDriverBase {
public:
    std::vector<Ref<scene::Node>> joints;

    void SetJoints(std::vector<Ref<scene::Node>> newJoints) {
        joints = std::move(newJoints);
        _driven.assign(joints.size(), {});
    }
    void DrivePose(const AvatarDataModel&) override {}

protected:
    /// What each joint was last given; `Updated` while it is known. It spares the joints that keep their pose.
    std::vector<JointPose> _driven;
};

/// Each body joint takes its pose's rotation, and its position unless that is zero.
struct UpdateBodyTransformsJob {
    std::span<const JointPose> poses;
    /// Optional: what each joint was last given, kept up to date.
    std::span<JointPose> driven;
    void Execute(int i, scene::Node& joint) const;
};

/// The wrist, and the bases of the four fingers, take their positions; every joint takes its rotation.
struct UpdateHandTransformsJob {
    std::span<const JointPose> poses;
    bool updateRootPose = true;
    std::span<JointPose> driven;
    void Execute(int i, scene::Node& joint) const;
};

class AvatarPoseDriverBody : public AvatarPoseDriverSkeleton {
public:
    void DrivePose(const AvatarDataModel& model) override;
};

/// Shows the hand while it is tracked; hides it by a zero scale otherwise, unless it is another user's hand that
/// stands away from its parent, which keeps its last pose.
class AvatarPoseDriverHands : public AvatarPoseDriverSkeleton {
public:
    bool updateRootPose = true;
    Handedness hand = Handedness::Left;

    void DrivePose(const AvatarDataModel& model) override;
    void DriveChanged(const AvatarDataModel& model, PoseChanges changes) override;

private:
    void OnCreate() override;
    scene::Node* _wrist() const;

    Ref<AvatarEntity> _entity;
};

}  // namespace atrium::avatar
