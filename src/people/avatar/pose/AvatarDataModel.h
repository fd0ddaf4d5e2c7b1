#pragma once

#include <vector>

#include "people/avatar/pose/FaceSlots.h"
#include "platform/base/Bytes.h"
#include "platform/base/Math.h"

namespace atrium::avatar {

inline constexpr int kBodyJoints = 6, kHandJoints = 26;

/// The hand joints whose local position a pose sets: the wrist and the base and first joint of each long finger. The
/// others keep their authored positions, since the stream carries only an angle for them.
constexpr bool IsPositionedHandJoint(int i) {
    switch (i) {
        case 0:
        case 6:
        case 7:
        case 11:
        case 12:
        case 16:
        case 17:
        case 21:
        case 22: return true;
        default: return false;
    }
}

struct JointPose {
    Vec3 Position;
    Quat Rotation;
    /// Whether the last write sent it, or the last read carried it.
    bool Updated = false;

    JointPose() = default;
    JointPose(Vec3 position, Quat rotation) : Position(position), Rotation(rotation), Updated(true) {}
    JointPose(const Pose& pose) : JointPose(pose.position, pose.rotation) {}
    Pose AsPose() const { return {Position, Rotation}; }
};

/// Which hand joints of a model may be marked `Updated`, as a reader that keeps the model knows: a bit for each joint.
struct MarkedJoints {
    uint32_t handLeft = ~0u, handRight = ~0u;
};

/// An avatar's pose at one instant. The rig is in the world; every joint is given against its parent.
struct AvatarDataModel {
    JointPose rig;
    /// The skeleton's root first, the head last.
    std::vector<JointPose> body;
    bool handLeftTracked = false;
    /// The wrist, the palm, then each finger from its base, thumb first. An older rig's hands have 24 joints.
    std::vector<JointPose> handLeft;
    bool handRightTracked = false;
    std::vector<JointPose> handRight;
    /// In the order of `FaceSlot`, from 0 to 100.
    std::vector<float> faceWeights;

    /// A model with a body of six joints, 31 face weights and, when asked, two hands of 26.
    static AvatarDataModel Sized(bool withHands = false);
    AvatarDataModel Clone() const { return *this; }

    /// Appends the quantised form: all of it, or only the joints and weights that differ from `previousDataModel`.
    /// Marks the joints that it sent.
    void Write(Bytes& stream, bool calculateDelta, const AvatarDataModel& previousDataModel);
    void Write(Bytes& stream) { Write(stream, false, *this); }
    /// Applies what one model's bytes carry on top of `currentModel`. A form that ends early or holds a number that
    /// is not finite changes nothing and gives false.
    static bool Read(ByteView stream, AvatarDataModel& currentModel);
    /// The same, for a reader that keeps which hand joints of `currentModel` are marked: a joint that the form does
    /// not carry, and that was not marked, is not even looked at. On the way out, `marked` holds the wrist and each
    /// joint that the form carried of a hand that it tracks.
    static bool Read(ByteView stream, AvatarDataModel& currentModel, MarkedJoints& marked);

    static bool IsEqualQuaternion(Quat a, Quat b, float tolerance);
    static bool IsEqualVector3(Vec3 a, Vec3 b, float tolerance);
};

}  // namespace atrium::avatar
