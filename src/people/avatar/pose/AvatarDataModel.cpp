#include "people/avatar/pose/AvatarDataModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace atrium::avatar {

namespace {

constexpr uint8_t kLeftTracked = 2, kRightTracked = 4;
/// These hand joints travel as a pose; the others are hinges, and travel as one angle.
constexpr uint32_t kFullJoints = 0x6318CC;
constexpr float kFingerScale = 800, kHingeScale = 120.f / 180, kWeightOffset = 100;
constexpr float kRotationTolerance = 1e-4f, kWeightTolerance = 0.01f;

template <class T>
constexpr float kRotationScale = std::is_integral_v<T> ? float(std::numeric_limits<T>::max()) : 1;

template <class T>
void PutScaled(Bytes& out, float value) {
    using Limits = std::numeric_limits<T>;
    Put(out, T(std::isnan(value) ? 0 : std::clamp(value, float(Limits::lowest()), float(Limits::max()))));
}

template <class T>
float TakeFinite(ByteView& in) {
    const float value = Take<T>(in);
    if (!std::isfinite(value)) throw ValueError("The pose data is not finite");
    return value;
}

template <class T>
void PutPosition(Bytes& out, Vec3 v, float scale = 1) {
    for (float part : {v.x, v.y, v.z}) PutScaled<T>(out, part * scale);
}

template <class T>
Vec3 TakePosition(ByteView& in, float scale = 1) {
    return Vec3{TakeFinite<T>(in), TakeFinite<T>(in), TakeFinite<T>(in)} / scale;
}

template <class T>
void PutRotation(Bytes& out, Quat q) {
    for (float part : {q.x, q.y, q.z, q.w}) PutScaled<T>(out, part * kRotationScale<T>);
}

template <class T>
Quat TakeRotation(ByteView& in) {
    const Vec3 axis = TakePosition<T>(in, kRotationScale<T>);
    return Quat(TakeFinite<T>(in) / kRotationScale<T>, axis.x, axis.y, axis.z);
}

/// A bit for each joint after the first that has turned.
template <size_t N>
uint32_t TurnedJoints(const std::array<Pose, N>& joints, const std::array<Pose, N>* previous) {
    uint32_t mask = 0;
    for (size_t i = 1; i < N; ++i) {
        for (int part = 0; part < 4; ++part) {
            if (!previous || std::abs(joints[i].rotation[part] - (*previous)[i].rotation[part]) >= kRotationTolerance)
                mask |= 1u << i;
        }
    }
    return mask;
}

void PutHand(Bytes& out, const HandPose& hand, const HandPose* previous) {
    PutPosition<float>(out, hand[0].position);
    PutRotation<float>(out, hand[0].rotation);
    const uint32_t mask = TurnedJoints(hand, previous);
    Put(out, mask);
    for (int i = 1; i < kHandJoints; ++i) {
        if (!(mask >> i & 1)) continue;
        if (kFullJoints >> i & 1) {
            PutPosition<int8_t>(out, hand[i].position, kFingerScale);
            PutRotation<int8_t>(out, hand[i].rotation);
        } else {
            PutScaled<int8_t>(out, DeltaAngle(0, ToEuler(hand[i].rotation).x) * kHingeScale);
        }
    }
}

void TakeHand(ByteView& in, HandPose& hand) {
    hand[0] = {TakePosition<float>(in), TakeRotation<float>(in)};
    const auto mask = Take<uint32_t>(in);
    for (int i = 1; i < kHandJoints; ++i) {
        if (!(mask >> i & 1)) continue;
        if (kFullJoints >> i & 1) {
            hand[i] = {TakePosition<int8_t>(in, kFingerScale), TakeRotation<int8_t>(in)};
        } else {
            hand[i].rotation = Euler(Take<int8_t>(in) / kHingeScale, 0, 0);
        }
    }
}

void TakeModel(ByteView in, AvatarDataModel& model) {
    const auto flags = Take<uint8_t>(in);
    model.handLeftTracked = flags & kLeftTracked;
    model.handRightTracked = flags & kRightTracked;
    for (Pose* pose : {&model.rig, &model.body[0]}) *pose = {TakePosition<float>(in), TakeRotation<int16_t>(in)};
    model.body[1].position = TakePosition<float>(in);
    const auto bodyMask = Take<uint8_t>(in);
    for (int i = 1; i < kBodyJoints; ++i) {
        if (bodyMask >> i & 1) model.body[i].rotation = TakeRotation<int16_t>(in);
    }
    const auto faceMask = Take<uint32_t>(in);
    for (int i = 0; i < kFaceWeights; ++i) {
        if (faceMask >> i & 1) model.faceWeights[i] = Take<uint8_t>(in) - kWeightOffset;
    }
    if (model.handRightTracked) TakeHand(in, model.handRight);
    if (model.handLeftTracked) TakeHand(in, model.handLeft);
}

Pose Blend(const Pose& from, const Pose& to, float t) {
    return {Lerp(from.position, to.position, t), Slerp(Normalized(from.rotation), Normalized(to.rotation), t)};
}

}  // namespace

void AvatarDataModel::Write(Bytes& out, const AvatarDataModel* previous) const {
    Put(out, uint8_t((handLeftTracked ? kLeftTracked : 0) | (handRightTracked ? kRightTracked : 0)));
    for (const Pose& pose : {rig, body[0]}) {
        PutPosition<float>(out, pose.position);
        PutRotation<int16_t>(out, pose.rotation);
    }
    PutPosition<float>(out, body[1].position);
    const uint32_t bodyMask = TurnedJoints(body, previous ? &previous->body : nullptr);
    Put(out, uint8_t(bodyMask));
    for (int i = 1; i < kBodyJoints; ++i) {
        if (bodyMask >> i & 1) PutRotation<int16_t>(out, body[i].rotation);
    }

    uint32_t faceMask = 0;
    for (int i = 0; i < kFaceWeights; ++i) {
        if (!previous || std::abs(faceWeights[i] - previous->faceWeights[i]) > kWeightTolerance) faceMask |= 1u << i;
    }
    Put(out, faceMask);
    for (int i = 0; i < kFaceWeights; ++i) {
        if (faceMask >> i & 1) PutScaled<uint8_t>(out, faceWeights[i] + kWeightOffset);
    }

    // A hand that was not tracked was not sent, so it is no base for a delta.
    if (handRightTracked)
        PutHand(out, handRight, previous && previous->handRightTracked ? &previous->handRight : nullptr);
    if (handLeftTracked) PutHand(out, handLeft, previous && previous->handLeftTracked ? &previous->handLeft : nullptr);
}

bool AvatarDataModel::Read(ByteView bytes) {
    AvatarDataModel result = *this;
    try {
        TakeModel(bytes, result);
    } catch (const ValueError&) {
        return false;
    }
    *this = result;
    return true;
}

AvatarDataModel AvatarDataModel::Interpolate(const AvatarDataModel& from, const AvatarDataModel& to, float t) {
    AvatarDataModel result = to;
    result.rig = Blend(from.rig, to.rig, t);
    for (int i = 0; i < kBodyJoints; ++i) result.body[i] = Blend(from.body[i], to.body[i], t);
    if (from.handLeftTracked) result.handLeft[0] = Blend(from.handLeft[0], to.handLeft[0], t);
    if (from.handRightTracked) result.handRight[0] = Blend(from.handRight[0], to.handRight[0], t);
    return result;
}

}  // namespace atrium::avatar
