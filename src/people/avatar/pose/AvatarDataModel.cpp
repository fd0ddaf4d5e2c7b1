#include "people/avatar/pose/AvatarDataModel.h"

#include <algorithm>

#include "people/avatar/pose/BinaryExtensions.h"

namespace atrium::avatar {

namespace {

using W = BinaryWriterExtensions;
using R = BinaryReaderExtensions;

constexpr uint8_t kLeftTracked = 2, kRightTracked = 4;
/// The metacarpal and proximal joints travel as a pose; the others are hinges, and travel as one angle.
constexpr uint32_t kFullJoints = 0x6318CC;
constexpr int kLastTestedFullJoint = 22;
/// An older rig's hands, which bend about z rather than x.
constexpr int kFewestJointsBendingAboutX = 25;
constexpr float kFingerScale = 800, kHingeScale = 120, kWeightOffset = 100;
constexpr float kRotationTolerance = 1e-4f, kWeightTolerance = 0.01f;

bool IsFullJoint(int i) {
    return i <= kLastTestedFullJoint && (kFullJoints >> i & 1);
}

/// A bit for each joint after the first that is to be sent.
uint32_t JointsToSend(const std::vector<JointPose>& joints, bool calculateDelta,
                      const std::vector<JointPose>* previous) {
    uint32_t mask = 0;
    for (size_t i = 1; i < joints.size() && i < 32; ++i) {
        const bool send = !calculateDelta || (previous && i < previous->size() &&
                                              !AvatarDataModel::IsEqualQuaternion(
                                                  joints[i].Rotation, (*previous)[i].Rotation, kRotationTolerance));
        if (send) mask |= 1u << i;
    }
    return mask;
}

Vec3 HingeAxis(size_t jointCount) {
    return jointCount < kFewestJointsBendingAboutX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
}

/// How far a joint turns about its hinge, from -180 to 180 degrees. An Euler angle would fold a bend of more than 90
/// degrees back.
float TwistDegrees(Quat rotation, Vec3 axis) {
    return DeltaAngle(0, 2 * glm::degrees(std::atan2(Dot(Vec3(rotation.x, rotation.y, rotation.z), axis), rotation.w)));
}

float HingeAngle(Quat rotation, size_t jointCount) {
    const float angle = TwistDegrees(rotation, HingeAxis(jointCount));
    return std::isfinite(angle) ? angle / 180 * kHingeScale : 0;
}

/// The joint turned to that angle about its hinge, and otherwise as it was.
Quat WithHingeAngle(Quat rotation, Vec3 axis, float degrees) {
    const Quat swing = Normalized(rotation) * Inverse(AngleAxis(TwistDegrees(Normalized(rotation), axis), axis));
    return swing * AngleAxis(degrees, axis);
}

void WriteHand(Bytes& out, std::vector<JointPose>& hand, bool calculateDelta, const std::vector<JointPose>* previous) {
    W::Write(out, hand[0].Position);
    W::Write(out, hand[0].Rotation);
    const uint32_t mask = JointsToSend(hand, calculateDelta, previous);
    W::Put(out, int32_t(mask));
    for (size_t i = 1; i < hand.size(); ++i) {
        hand[i].Updated = mask >> i & 1;
        if (!hand[i].Updated) continue;
        if (IsFullJoint(int(i))) {
            W::Write(out, hand[i].Position, kFingerScale);
            W::Write<int8_t>(out, hand[i].Rotation);
        } else {
            W::PutScaled<int8_t>(out, HingeAngle(hand[i].Rotation, hand.size()));
        }
    }
}

template <class T>
void Resize(std::vector<T>& items, size_t size) {
    if (items.empty()) items.resize(size);
}

/// The bits of a hand's joints.
uint32_t JointBits(size_t count) {
    return count >= 32 ? ~0u : (1u << count) - 1;
}

/// Runs twice: once to check every number, and then, with `apply`, to change the model. Only the joints that it
/// carries, and those that `marked` names, are marked anew; `marked` then names the wrist and those it carried.
template <bool apply>
void ReadHand(ByteView& in, std::vector<JointPose>& hand, uint32_t& marked) {
    const Vec3 wristPosition = R::ReadVector3(in);
    const Quat wristRotation = R::ReadQuaternion(in);
    if constexpr (apply) {
        Resize(hand, kHandJoints);
        hand[0] = {wristPosition, wristRotation};
    }
    const auto mask = uint32_t(R::Take<int32_t>(in));
    const uint32_t looked = mask | marked;
    for (size_t i = 1; i < kHandJoints; ++i) {
        const bool present = mask >> i & 1;
        // Joints beyond a shorter hand are read past.
        JointPose* joint = apply && i < hand.size() && (looked >> i & 1) ? &hand[i] : nullptr;
        if (joint) joint->Updated = present;
        if (!present) continue;
        if (IsFullJoint(int(i))) {
            const Vec3 position = R::ReadVector3(in, kFingerScale);
            const Quat rotation = R::ReadQuaternion<int8_t>(in);
            if (joint) *joint = {position, rotation};
        } else {
            const float degrees = R::Take<int8_t>(in) / kHingeScale * 180;
            if (!joint) continue;
            joint->Rotation = WithHingeAngle(joint->Rotation, HingeAxis(hand.size()), degrees);
        }
    }
    if constexpr (apply) {
        // A hand longer than the form's keeps the marks of the joints that it does not reach.
        constexpr uint32_t kReached = (1u << kHandJoints) - 1;
        marked = hand.size() > 32 ? ~0u : ((marked & ~kReached) | ((mask | 1u) & kReached)) & JointBits(hand.size());
    }
}

template <bool apply>
void ReadModel(ByteView in, AvatarDataModel& model, MarkedJoints& marked) {
    const auto flags = R::Take<uint8_t>(in);
    const bool left = flags & kLeftTracked, right = flags & kRightTracked;
    if constexpr (apply) {
        model.handLeftTracked = left;
        model.handRightTracked = right;
        Resize(model.body, kBodyJoints);
        Resize(model.faceWeights, kFaceWeights);
        Resize(model.handLeft, kHandJoints);
        Resize(model.handRight, kHandJoints);
    }
    JointPose rig, root;
    rig.Position = R::ReadVector3(in);
    rig.Rotation = R::ReadQuaternion<int16_t>(in);
    root.Position = R::ReadVector3(in);
    root.Rotation = R::ReadQuaternion<int16_t>(in);
    const Vec3 bodyPosition = R::ReadVector3(in);
    if constexpr (apply) {
        model.rig = {rig.Position, rig.Rotation};
        model.body[0] = {root.Position, root.Rotation};
        model.body[1].Position = bodyPosition;
    }
    const auto bodyMask = R::Take<uint8_t>(in);
    for (size_t i = 1; i < kBodyJoints; ++i) {
        const bool present = bodyMask >> i & 1;
        const Quat rotation = present ? R::ReadQuaternion<int16_t>(in) : Quat();
        if constexpr (apply) {
            if (i >= model.body.size()) continue;
            model.body[i].Updated = present;
            if (present) model.body[i].Rotation = rotation;
        }
    }
    const auto faceMask = R::Take<uint32_t>(in);
    for (size_t i = 0; i < kFaceWeights; ++i) {
        if (!(faceMask >> i & 1)) continue;
        const float weight = R::Take<uint8_t>(in) - kWeightOffset;
        if constexpr (apply) {
            if (i < model.faceWeights.size()) model.faceWeights[i] = weight;
        }
    }
    if (right) ReadHand<apply>(in, model.handRight, marked.handRight);
    if (left) ReadHand<apply>(in, model.handLeft, marked.handLeft);
}

}  // namespace

AvatarDataModel AvatarDataModel::Sized(bool withHands) {
    AvatarDataModel model;
    model.body.resize(kBodyJoints);
    model.faceWeights.resize(kFaceWeights);
    if (withHands) {
        model.handLeft.resize(kHandJoints);
        model.handRight.resize(kHandJoints);
    }
    return model;
}

void AvatarDataModel::Write(Bytes& out, bool calculateDelta, const AvatarDataModel& previous) {
    W::Put(out, uint8_t((handLeftTracked ? kLeftTracked : 0) | (handRightTracked ? kRightTracked : 0)));
    W::Write(out, rig.Position);
    W::Write<int16_t>(out, rig.Rotation);
    W::Write(out, body[0].Position);
    W::Write<int16_t>(out, body[0].Rotation);
    W::Write(out, body[1].Position);
    const uint32_t bodyMask = JointsToSend(body, calculateDelta, &previous.body) & 0x3E;
    W::Put(out, uint8_t(bodyMask));
    for (size_t i = 1; i < body.size(); ++i) {
        body[i].Updated = bodyMask >> i & 1;
        if (body[i].Updated) W::Write<int16_t>(out, body[i].Rotation);
    }

    uint32_t faceMask = 0;
    for (size_t i = 0; i < faceWeights.size() && i < size_t(kFaceWeights); ++i) {
        const bool send = !calculateDelta || (i < previous.faceWeights.size() &&
                                              std::abs(faceWeights[i] - previous.faceWeights[i]) > kWeightTolerance);
        if (send) faceMask |= 1u << i;
    }
    W::Put(out, faceMask);
    for (size_t i = 0; i < size_t(kFaceWeights); ++i) {
        if (faceMask >> i & 1)
            W::PutScaled<uint8_t>(out, (std::isnan(faceWeights[i]) ? 0 : faceWeights[i]) + kWeightOffset);
    }

    // A hand that was not tracked was not sent, so its joints are no base for a delta: a newcomer would never get them.
    if (handRightTracked) WriteHand(out, handRight, calculateDelta && previous.handRightTracked, &previous.handRight);
    if (handLeftTracked) WriteHand(out, handLeft, calculateDelta && previous.handLeftTracked, &previous.handLeft);
}

bool AvatarDataModel::Read(ByteView stream, AvatarDataModel& model) {
    MarkedJoints unknown;
    return Read(stream, model, unknown);
}

bool AvatarDataModel::Read(ByteView stream, AvatarDataModel& model, MarkedJoints& marked) {
    try {
        // The check changes neither the model nor the marks.
        ReadModel<false>(stream, model, marked);
    } catch (const ValueError&) {
        return false;
    }
    ReadModel<true>(stream, model, marked);
    return true;
}

bool AvatarDataModel::IsEqualQuaternion(Quat a, Quat b, float tolerance) {
    for (int i = 0; i < 4; ++i) {
        if (!(std::abs(a[i] - b[i]) < tolerance)) return false;
    }
    return true;
}

bool AvatarDataModel::IsEqualVector3(Vec3 a, Vec3 b, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::abs(a[i] - b[i]) < tolerance)) return false;
    }
    return true;
}

}  // namespace atrium::avatar
