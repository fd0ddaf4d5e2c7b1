#pragma once

#include "people/avatar/pose/AvatarDataModel.h"
#include "platform/xr/TrackingState.h"

namespace atrium::avatar {

inline constexpr const char* kBodyJointNames[kBodyJoints] = {"root_JNT",     "body_JNT", "chest_JNT",
                                                             "neckBase_JNT", "neck_JNT", "head_JNT"};
inline constexpr int kChestJoint = 2, kHeadJoint = 5;
/// Each body joint stands this far above the one before it.
inline constexpr float kJointSpacing = 0.1f;
/// Between the eyes, as seen from the head joint.
inline constexpr Vec3 kEyesInHead{0, 0.09f, 0.1f};
/// The mouth, as seen from the head joint.
inline constexpr Vec3 kMouthInHead{0, 0.045f, 0.1f};

int ParentOfHandJoint(int joint);
/// A hand that points along z with its palm down. Each curl runs from 0 (straight) to 1.
HandPose CurledHand(xr::Side side, float thumb = 0, float index = 0, float others = 0);

}  // namespace atrium::avatar
