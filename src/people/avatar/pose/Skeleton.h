#pragma once

#include <array>
#include <string>

#include "people/avatar/pose/AvatarDataModel.h"
#include "platform/scene/Node.h"
#include "platform/xr/TrackingState.h"

namespace atrium::avatar {

class AvatarEntity;

inline constexpr const char* kBodyJointNames[kBodyJoints] = {"root_JNT",     "body_JNT", "chest_JNT",
                                                             "neckBase_JNT", "neck_JNT", "head_JNT"};
inline constexpr int kChestJoint = 2, kNeckJoint = 4, kHeadJoint = 5;
/// Each body joint up to the neck stands this far above the one before it; the head sits on the neck.
inline constexpr float kJointSpacing = 0.1f;
inline constexpr float kBodyJointHeights[kBodyJoints] = {0, kJointSpacing, kJointSpacing, 0.2f, 0.106f, 0};
/// Between the eyes, as seen from the head joint.
inline constexpr Vec3 kEyesInHead{0, 0.09f, 0.1f};
/// The mouth, as seen from the head joint.
inline constexpr Vec3 kMouthInHead{0, 0.045f, 0.1f};
/// Puts the eyes where the headset is, with the neck where the rig expects it.
inline constexpr Vec3 kHeadInNeck{0, 0.0844234f - kEyesInHead.y, 0.08f - kEyesInHead.z};
inline constexpr int kIndexTip = 10;

using HandPose = std::array<Pose, kHandJoints>;

int ParentOfHandJoint(int joint);
/// "hands:b_l_index1" and the like; the fingertips end in "_ignore".
std::string HandJointName(xr::Side side, int joint);
/// A hand that points along z with its palm down. Each curl runs from 0 (straight) to 1.
HandPose CurledHand(xr::Side side, float thumb = 0, float index = 0, float others = 0);

/// The six body joints below `root`, and a hand of 26 joints on each side, given to the entity.
void BuildSkeleton(scene::Node& root, AvatarEntity& entity);

}  // namespace atrium::avatar
