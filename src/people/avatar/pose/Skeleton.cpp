#include "people/avatar/pose/Skeleton.h"

namespace atrium::avatar {

namespace {

constexpr int kThumbBase = 2, kIndexBase = 6, kFingerJoints = 5;
constexpr float kFingerCurlDegrees = 72, kThumbCurlDegrees = 35, kFingerSpacing = 0.019f;
constexpr float kFingerLengths[] = {0.075f, 0.082f, 0.076f, 0.06f};

}  // namespace

int ParentOfHandJoint(int joint) {
    const bool isBase = joint <= kThumbBase || (joint >= kIndexBase && (joint - kIndexBase) % kFingerJoints == 0);
    return isBase ? 0 : joint - 1;
}

HandPose CurledHand(xr::Side side, float thumb, float index, float others) {
    const float outwards = side == xr::Side::Right ? 1 : -1;
    HandPose hand;
    hand[1].position = {0, 0, 0.045f};
    hand[kThumbBase] = {{-0.018f * outwards, -0.006f, 0.02f}, Euler(15, -42 * outwards, 55 * outwards)};
    for (int i = kThumbBase + 1; i < kIndexBase; ++i)
        hand[i] = {{0, 0, 0.025f}, Euler(thumb * kThumbCurlDegrees, 0, 0)};
    for (int finger = 0; finger < 4; ++finger) {
        const int base = kIndexBase + finger * kFingerJoints;
        const float across = (finger - 1.5f) * outwards;
        const Quat bend = Euler((finger == 0 ? index : others) * kFingerCurlDegrees, 0, 0);
        hand[base] = {{across * kFingerSpacing * 0.7f, 0, 0.025f}, Euler(0, across * 6, 0)};
        hand[base + 1] = {{0, 0, 0.056f}, bend};
        for (int i = 2; i < kFingerJoints; ++i) hand[base + i] = {{0, 0, kFingerLengths[finger] / 3}, bend};
    }
    return hand;
}

}  // namespace atrium::avatar
