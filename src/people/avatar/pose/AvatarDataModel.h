#pragma once

#include <array>
#include <bit>
#include <cstring>

#include "people/avatar/pose/FaceSlots.h"
#include "platform/base/Bytes.h"
#include "platform/base/Math.h"
#include "platform/base/Value.h"

namespace atrium::avatar {

inline constexpr int kBodyJoints = 6, kHandJoints = 26;

/// The wrist, against the avatar's root; the palm; then each finger from its base, thumb first.
using HandPose = std::array<Pose, kHandJoints>;

/// An avatar's pose at one instant.
struct AvatarDataModel {
    /// In the world. Joints are given against their parents.
    Pose rig;
    std::array<Pose, kBodyJoints> body;
    bool handLeftTracked = false, handRightTracked = false;
    HandPose handLeft, handRight;
    /// From 0 to 100.
    std::array<float, kFaceWeights> faceWeights = {};

    /// Appends the quantised form: all of it, or only what differs from `previous`.
    void Write(Bytes& out, const AvatarDataModel* previous = nullptr) const;
    /// Applies what the bytes carry. False, with nothing changed, when they end early or are not finite.
    bool Read(ByteView bytes);
    /// Fingers and face are the target's.
    static AvatarDataModel Interpolate(const AvatarDataModel& from, const AvatarDataModel& to, float t);
};

static_assert(std::endian::native == std::endian::little);

template <class T>
void Put(Bytes& out, T value) {
    const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// Takes a number off the front. Throws `ValueError` past the end.
template <class T>
T Take(ByteView& in) {
    if (in.size() < sizeof(T)) throw ValueError("The pose data ends early");
    T value;
    std::memcpy(&value, in.data(), sizeof(T));
    in = in.subspan(sizeof(T));
    return value;
}

}  // namespace atrium::avatar
