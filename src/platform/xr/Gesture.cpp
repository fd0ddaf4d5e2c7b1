/*
 * Turns hand joints into curls and pinch strengths, builds a hand's joints from given curls, and
 * tests a hand against a gesture. Measuring and building share the same bend per knuckle, so a
 * hand posed with a curl of 0.5 measures 0.5 again. Both rely on a finger's joints being numbered
 * in a row from metacarpal to tip. Curls are worked out from the joints at each test, but pinches
 * are read as stored in the hand, so they must be filled in before matching.
 */
#include "platform/xr/Gesture.h"

#include <algorithm>

namespace atrium::xr {
namespace {

/// The bend of each knuckle in a fist, in degrees.
constexpr float kFingerBend = 80, kThumbBend = 45;
/// The gaps between two tips at which a pinch begins and is complete.
constexpr float kPinchOpen = 0.05f, kPinchClosed = 0.015f;
constexpr float kJointRadius = 0.009f;

/// A finger of a right hand, seen from its palm.
struct FingerBuild {
    Vec3 root;
    float splay;
    // Lengths from the metacarpal outwards. The thumb has one bone fewer, which leaves its last
    // entry 0.
    std::array<float, 4> bones;
};
// The rows follow the order of Finger, whose number is the index.
constexpr FingerBuild kFingers[kFingerCount] = {
    {{-0.022f, -0.008f, -0.035f}, -40, {0.04f, 0.033f, 0.026f}},
    {{-0.016f, 0, -0.03f}, -6, {0.064f, 0.039f, 0.024f, 0.022f}},
    {{-0.002f, 0, -0.03f}, 0, {0.063f, 0.043f, 0.028f, 0.024f}},
    {{0.011f, 0, -0.03f}, 6, {0.058f, 0.039f, 0.026f, 0.023f}},
    {{0.022f, 0, -0.03f}, 13, {0.052f, 0.031f, 0.02f, 0.021f}},
};
constexpr Vec3 kWrist{0, 0, -0.055f};

float BendOf(Finger finger) {
    return finger == Finger::Thumb ? kThumbBend : kFingerBend;
}

// toHead need not have unit length, as only its angle is used. Anywhere never gets here, because
// Matches settles it first.
Vec3 WantedDirection(Gesture::Facing facing, Vec3 toHead) {
    switch (facing) {
        case Gesture::Facing::Up: return kUp;
        case Gesture::Facing::Down: return -kUp;
        case Gesture::Facing::AwayFromHead: return -toHead;
        default: return toHead;
    }
}

}  // namespace

float CurlOf(const HandState& hand, Finger finger) {
    // The tip is left out, since it only continues the last bone. Five joints thus have three
    // knuckles, and a full curl is 3 * 80 = 240 degrees.
    int first = int(MetacarpalOf(finger)), knuckles = int(TipOf(finger)) - first - 1;
    float bend = 0;
    for (int joint = first; joint < first + knuckles; ++joint) {
        bend += Angle(hand.joints[joint].pose.Forward(), hand.joints[joint + 1].pose.Forward());
    }
    return Clamp01(bend / (float(knuckles) * BendOf(finger)));
}

void MeasurePinches(HandState& hand) {
    const JointState& thumb = hand[Joint::ThumbTip];
    for (int finger = int(Finger::Index); finger < kFingerCount; ++finger) {
        const JointState& tip = hand[TipOf(Finger(finger))];
        float gap = Distance(tip.pose.position, thumb.pose.position);
        // The range runs backwards, so a smaller gap is a stronger pinch: 0.05 gives 0, 0.0325
        // gives 0.5 and 0.015 gives 1. A tip that is not valid gives 0, whatever its position
        // says.
        hand.pinches[finger] = thumb.isValid && tip.isValid ? InverseLerp(kPinchOpen, kPinchClosed, gap) : 0;
    }
}

HandState PosedHand(Side side, const Pose& palm, const std::array<float, kFingerCount>& curls) {
    float mirror = side == Side::Left ? -1 : 1;
    HandState hand{.isTracked = true};
    hand[Joint::Palm] = {true, palm, kJointRadius};
    hand[Joint::Wrist] = {true, palm * Pose{kWrist}, kJointRadius};
    for (int index = 0; index < kFingerCount; ++index) {
        auto finger = Finger(index);
        const FingerBuild& build = kFingers[index];
        int first = int(MetacarpalOf(finger)), tip = int(TipOf(finger));
        // The table holds a right hand. For a left one both the sideways offset and the splay
        // change sign, so the index finger's -6 degrees become 6.
        Pose pose = palm * Pose{build.root * Vec3(mirror, 1, 1), Euler(0, build.splay * mirror, 0)};
        for (int joint = first; joint < tip; ++joint) {
            hand.joints[joint] = {true, pose, kJointRadius};
            // The bend turns the next joint, after the step along the bone. The tip gets none,
            // which matches the knuckles that CurlOf counts.
            float bend = joint + 1 < tip ? curls[index] * BendOf(finger) : 0;
            pose = pose * Pose{kForward * build.bones[joint - first], Euler(bend, 0, 0)};
        }
        hand.joints[tip] = {true, pose, kJointRadius};
    }
    // Has to follow the loop, as it measures between finished tips.
    MeasurePinches(hand);
    return hand;
}

bool Gesture::Matches(const HandState& hand, const Pose& head) const {
    auto holds = [&](const Condition& condition) {
        // A finger number out of range fails the condition before it can index the joints.
        if (int(condition.finger) < 0 || int(condition.finger) >= kFingerCount) return false;
        float value =
            condition.measure == Measure::Curl ? CurlOf(hand, condition.finger) : hand.Pinch(condition.finger);
        return value >= condition.min && value <= condition.max;
    };
    // With no conditions this passes for any tracked hand, so a gesture can consist of the palm's
    // facing alone.
    if (!hand.isTracked || !std::ranges::all_of(conditions, holds)) return false;

    const Pose& pose = hand[Joint::Palm].pose;
    // The palm looks along its own downward axis. The limit is an angle to either side of the
    // wanted direction.
    return palm == Facing::Anywhere ||
           Angle(pose.rotation * -kUp, WantedDirection(palm, head.position - pose.position)) <= palmTolerance;
}

Gesture Gesture::Pinch(Finger finger) {
    // The upper limit stays 1. With strengths from MeasurePinches, 0.8 means a gap of 0.022 or
    // less.
    return {"Pinch", {{finger, Measure::Pinch, 0.8f}}};
}

Gesture Gesture::Fist() {
    using enum Finger;
    // The thumb and little finger are not asked about, so they may be in any position.
    return {"Fist", {{Index, Measure::Curl, 0.55f}, {Middle, Measure::Curl, 0.55f}, {Ring, Measure::Curl, 0.55f}}};
}

Gesture Gesture::Point() {
    using enum Finger;
    // The index finger may bend by up to 0.25 * 240 = 60 degrees in all and still count as
    // pointing.
    return {"Point", {{Index, Measure::Curl, 0, 0.25f}, {Middle, Measure::Curl, 0.55f}, {Ring, Measure::Curl, 0.55f}}};
}

}  // namespace atrium::xr
