#pragma once

#include <array>
#include <span>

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

/// What of a model may differ from the one that the skeleton was last given: for the body and for each hand, bit i
/// stands for joint i. The rig is always looked at, and so are the wrists unless only the blend moved; a joint whose
/// bit is clear keeps its pose without a look.
struct PoseChanges {
    static constexpr uint32_t kAll = ~0u;
    uint32_t handLeft = kAll, handRight = kAll;
    /// Whether the model is a new blend of the same two frames as the last one: then only the rig, the body and the
    /// wrists may have moved, and the face weights and what is tracked are as they were.
    bool onlyBlendMoved = false;
    uint32_t body = kAll;
    /// Whether the hands stay as they are, shown or hidden, whatever the model says: for an avatar that nobody here
    /// sees, whose hands are driven whole once it is seen again.
    bool handsStill = false;
    uint32_t Hand(Handedness side) const { return side == Handedness::Left ? handLeft : handRight; }
    bool IsAll() const { return handLeft == kAll && handRight == kAll && body == kAll; }
};

/// A driver of the avatar above it, which the entity drives for as long as the driver is alive.
class AvatarPoseDriverBase : public scene::Component, public IAvatarDrivePose {
public:
    /// As `DrivePose`, passing over what `changes` says is as it was.
    virtual void DriveChanged(const AvatarDataModel& model, PoseChanges) { DrivePose(model); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<AvatarEntity> _entity;

private:
    friend class AvatarEntity;
    /// Between its creation and its end: while it is, the entity may hold it by a plain pointer, since the end
    /// tells the entity first.
    bool _live = false;
};

/// Nothing creates it.
class AvatarPoseDriverBlendShapes : public AvatarPoseDriverBase {
public:
    void DrivePose(const AvatarDataModel&) override {}
};

/// What driving reads of one joint, side by side.
struct DrivenJoint {
    /// What the joint was last given; `Updated` while it is known. It spares the joints that keep their pose.
    JointPose given;
    /// The joint while its watch vouches for it; null otherwise, when it is reached through its reference.
    scene::Node* node = nullptr;
};

class AvatarPoseDriverSkeleton : public AvatarPoseDriverBase {
public:
    std::vector<Ref<scene::Node>> joints;

    /// Puts a watch on each joint, so that driving it needs no look at its reference.
    void SetJoints(std::vector<Ref<scene::Node>> newJoints);
    void DrivePose(const AvatarDataModel&) override {}
    /// Joint `i` for a hint to the memory alone: perhaps gone.
    const scene::Node* JointToAskFor(size_t i) const { return i < _driven.size() ? _driven[i].node : nullptr; }
    /// Asks for what a move of each joint reads, all at once.
    void AskForJoints() const {
        for (const DrivenJoint& joint : _driven) {
            if (joint.node) joint.node->AskForMove();
        }
    }

protected:
    /// `nearby` lies within the driver, beside what it reads in every frame: a skeleton that fits is kept there.
    void _keepNearby(std::span<DrivenJoint> nearby) { _nearby = nearby; }

    /// Joint `i`, or null once it is gone.
    scene::Node* _joint(size_t i) const { return _driven[i].node ? _driven[i].node : joints[i].Get(); }

private:
    friend class AvatarJointWatch;
    void _watched(const scene::Node& node, bool alive);

    std::span<DrivenJoint> _nearby;
    /// For a skeleton that does not fit nearby.
    std::vector<DrivenJoint> _spilled;

protected:
    /// One for each joint. Last, so that it lies beside the fields of the driver that follow, and beside what is
    /// nearby.
    std::span<DrivenJoint> _driven;
};

/// Sits on a joint of a skeleton driver, and tells the driver when the joint comes to life and when it ends, so that
/// the driver may hold the joint by a plain pointer in between. A copy watches for no one.
class AvatarJointWatch : public scene::Component {
public:
    Ref<AvatarPoseDriverSkeleton> driver;
    bool IsWatching() const { return _watching; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool _watching = false;
};

/// Each body joint takes its pose's rotation, and its position unless that is zero.
struct UpdateBodyTransformsJob {
    std::span<const JointPose> poses;
    /// Optional: what each joint was last given, kept up to date.
    std::span<DrivenJoint> driven;
    void Execute(int i, scene::Node& joint) const;
};

/// The wrist, and the bases of the four fingers, take their positions; every joint takes its rotation.
struct UpdateHandTransformsJob {
    std::span<const JointPose> poses;
    bool updateRootPose = true;
    std::span<DrivenJoint> driven;
    void Execute(int i, scene::Node& joint) const;
};

class AvatarPoseDriverBody : public AvatarPoseDriverSkeleton {
public:
    AvatarPoseDriverBody() { _keepNearby(_nearbyJoints); }

    void DrivePose(const AvatarDataModel& model) override;
    void DriveChanged(const AvatarDataModel& model, PoseChanges changes) override;

private:
    std::array<DrivenJoint, kBodyJoints> _nearbyJoints;
};

/// Shows the hand while it is tracked; hides it by a zero scale otherwise, unless it is another user's hand that
/// stands away from its parent, which keeps its last pose.
class AvatarPoseDriverHands : public AvatarPoseDriverSkeleton {
public:
    bool updateRootPose = true;
    Handedness hand = Handedness::Left;

    AvatarPoseDriverHands() { _keepNearby(_nearbyJoints); }

    void DrivePose(const AvatarDataModel& model) override;
    void DriveChanged(const AvatarDataModel& model, PoseChanges changes) override;

private:
    /// Right after what is read of the driver in every frame, the wrist first.
    std::array<DrivenJoint, kHandJoints> _nearbyJoints;
};

}  // namespace atrium::avatar
