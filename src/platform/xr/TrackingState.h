#pragma once

#include <array>
#include <cstdint>

#include "platform/base/Math.h"

// What a headset reports each frame. Poses are in the play area's space, whose origin is on the floor.
namespace atrium::xr {

enum class Side { Left, Right };
inline constexpr std::array kSides{Side::Left, Side::Right};

constexpr Side Opposite(Side side) {
    return side == Side::Left ? Side::Right : Side::Left;
}

/// One `T` for the left and one for the right.
template <class T>
struct PerSide {
    T left{};
    T right{};

    T& operator[](Side side) { return side == Side::Left ? left : right; }
    const T& operator[](Side side) const { return side == Side::Left ? left : right; }
};

/// `Primary` is A or X, `Secondary` B or Y. The thumb rest can only be touched.
enum class Button { Primary, Secondary, Stick, Menu, Trigger, Grip, ThumbRest };

struct ButtonSet {
    uint32_t bits = 0;

    bool Has(Button button) const { return bits >> int(button) & 1; }
    void Set(Button button, bool on) { bits = (bits & ~(1u << int(button))) | uint32_t(on) << int(button); }
};

/// The pull from which the trigger and the grip count as pressed.
inline constexpr float kPressThreshold = 0.5f;

struct ControllerState {
    bool isConnected = false;
    bool isTracked = false;
    /// In the middle of the fist.
    Pose gripPose;
    /// Its forward is where the controller points.
    Pose aimPose;
    ButtonSet pressed;
    ButtonSet touched;
    float trigger = 0;
    float triggerCurl = 0;
    float grip = 0;
    Vec2 stick;
    /// From 0 to 1; negative when unknown.
    float battery = -1;
};

enum class Finger { Thumb, Index, Middle, Ring, Little };
inline constexpr int kFingerCount = 5;

// clang-format off
enum class Joint {
    Palm, Wrist,
    ThumbMetacarpal, ThumbProximal, ThumbDistal, ThumbTip,
    IndexMetacarpal, IndexProximal, IndexIntermediate, IndexDistal, IndexTip,
    MiddleMetacarpal, MiddleProximal, MiddleIntermediate, MiddleDistal, MiddleTip,
    RingMetacarpal, RingProximal, RingIntermediate, RingDistal, RingTip,
    LittleMetacarpal, LittleProximal, LittleIntermediate, LittleDistal, LittleTip,
};
// clang-format on
inline constexpr int kJointCount = 26;

constexpr Joint TipOf(Finger finger) {
    return Joint(int(Joint::ThumbTip) + 5 * int(finger));
}
constexpr Joint MetacarpalOf(Finger finger) {
    return finger == Finger::Thumb ? Joint::ThumbMetacarpal : Joint(int(TipOf(finger)) - 4);
}

/// Forward runs along the bone towards the finger's tip; up leaves the back of the hand.
struct JointState {
    bool isValid = false;
    Pose pose;
    float radius = 0;
};

struct HandState {
    bool isTracked = false;
    std::array<JointState, kJointCount> joints;
    /// How firmly each finger meets the thumb, from 0 to 1. The thumb's own is 0.
    std::array<float, kFingerCount> pinches{};

    const JointState& operator[](Joint joint) const { return joints[size_t(joint)]; }
    JointState& operator[](Joint joint) { return joints[size_t(joint)]; }
    float Pinch(Finger finger) const { return pinches[size_t(finger)]; }
};

struct EyeState {
    Pose pose;
    /// The tangents of the angles to the picture's edges; left and down are negative.
    float left = -1, right = 1, down = -1, up = 1;
};

struct TrackingState {
    bool isHeadTracked = false;
    bool isWorn = false;
    bool isFocused = false;
    /// Goes up by one whenever the user recentres the play area.
    int recenterCount = 0;
    Pose head;
    PerSide<EyeState> eyes;
    PerSide<ControllerState> controllers;
    PerSide<HandState> hands;
};

}  // namespace atrium::xr
